// Small rules shared by the screens, the host and the computer players.
#include "core/rules.h"

#include <algorithm>

#include "core/abilities.h"
#include "core/capacity.h"
#include "core/combat.h"
#include "core/create.h"
#include "core/paths.h"
#include "core/province.h"
#include "core/queries.h"
#include "core/records.h"
#include "core/rnd.h"
#include "core/runtime.h"
#include "core/services.h"
#include "core/spells.h"
#include "core/squads.h"
#include "core/tables.h"
#include "core/textutil.h"

// The smallest i >= 0 with i x i >= n (10000 when none below 10000).
int32_t intsqrt(int32_t n) {
  for (int32_t i = n >= 625 ? 25 : 0; i < 10000; i++)
    if (i * i >= n) return i;
  return 10000;
}

// Holds the squad's (squad < 0: the commander's own) battle position inside
// the deployment area its size leaves.
void enfpos(int32_t cnr, int32_t squad) {
  fatalif(cnr < 0 || cnr >= maxcoms || squad >= 5, "enfpos");
  com_t& c = com[cnr];
  int32_t s = 2;
  if (squad >= 0 && c.squads[squad] != -1)
    s = std::max(2, intsqrt(sumsquadsize(c.squads[squad]) / 6 + 1));
  const int32_t lo = s / 2 - 9, hi = 10 - s / 2;
  auto clamp8 = [&](uint8_t& v) {
    v = static_cast<uint8_t>(static_cast<int8_t>(std::clamp<int32_t>(static_cast<int8_t>(v), lo, hi)));
  };
  if (squad < 0) {
    clamp8(c.cxpos);
    clamp8(c.cypos);
  } else {
    clamp8(c.sqx[squad]);
    clamp8(c.sqy[squad]);
  }
}

// ---- squads ----------------------------------------------------------------------

int32_t defsqord = 0, defsqtarg = 0, defsqx = 0, defsqy = 0;
mapmovecheck_t mapmovecheck = nullptr;
leadershipcap_t leadershipcap = nullptr;

// A new squad in commander cnr's first free slot, with the army screen's
// default settings: its number, and *created the slot; when no slot or
// number is free, the first squad's number and *created -1.
static int32_t newcomsquad(int32_t cnr, int32_t* created) {
  com_t& c = com[cnr];
  *created = -1;
  int32_t slot = -1;
  for (int32_t i = 0; i < 5 && slot < 0; i++)
    if (c.squads[i] == -1) slot = i;
  const int32_t n = slot >= 0 ? newsquadnr(unit[c.unr].owner) : -1;
  if (n < 0) return c.squads[0];
  c.squads[slot] = static_cast<int16_t>(n);
  c.sqord[slot] = static_cast<uint8_t>(defsqord);
  c.sqtarg[slot] = static_cast<uint8_t>(defsqtarg);
  c.sqx[slot] = static_cast<uint8_t>(defsqx);
  c.sqy[slot] = static_cast<uint8_t>(defsqy);
  *created = slot;
  return n;
}

// 1 when commander cnr has room for one more unit of unit unr's kind
// (undead, magic being or ordinary).
static int32_t hasroom(int32_t cnr, int32_t unr) {
  const unit_t& x = unit[unr];
  fatalif(x.type < 0 || x.type >= maxmonsters, "addtosquad: bad type");
  int32_t undead = 0, magic = 0, capundead = 0, capmagic = 0;
  const int32_t ordinary = comunits(cnr, &undead, &magic);
  const int32_t cap =
      leadershipcap ? leadershipcap(cnr, &capundead, &capmagic) : maxcomunits(cnr, &capundead, &capmagic);
  const uint32_t f2 = monster[x.type].flags2;
  if (f2 & mf2_undeadleader) return undead < capundead;
  if (f2 & mf2_magicbeing) return magic < capmagic;
  return ordinary < cap;
}

// Moves unit unr into squad snr of commander cnr (-1 a new squad): 1
// joined; else 0 and the unit back in its old squad, or in none with
// dropoff or for a mercenary commander.
int32_t addtosquad(int32_t unr, int32_t cnr, int32_t snr, int32_t dropoff) {
  fatalif(unr < 0 || unr >= maxunits, "addtosquad: bad unr");
  fatalif(cnr >= maxcoms, "addtosquad: bad cnr");
  const int16_t oldsnr = unit[unr].snr;
  setsnr(unr, -1);
  if (cnr < 0) return 0;
  com_t& c = com[cnr];
  fatalif(c.unr < 0 || c.unr >= maxunits, "addtosquad: bad u");

  int32_t created = -1;
  if (snr == -1) snr = newcomsquad(cnr, &created);

  int32_t joined = 0, keepnone = 0;
  int32_t inlist = 0;
  for (int32_t i = 0; i < 5; i++)
    if (snr != -1 && c.squads[i] == snr) inlist = 1;
  if (inlist) {
    if (unit[c.unr].home == home_merc)
      keepnone = 1;
    else
      joined = hasroom(cnr, unr);
  }

  if (joined) {
    setsnr(unr, snr);
    // A unit without stealth turns a sneak (2) into a move (1); a move the
    // army can no longer make is cancelled.
    if (c.ordercode == 2 && getstealth(unr) < 1) c.ordercode = 1;
    if ((c.ordercode == 1 || c.ordercode == 2) && mapmovecheck && !mapmovecheck(cnr, c.hosta1))
      c.ordercode = 0;
    return 1;
  }
  if (created >= 0) c.squads[created] = -1;
  setsnr(unr, (dropoff || keepnone) ? -1 : oldsnr);
  return 0;
}

// ---- mercenaries -----------------------------------------------------------------

// 1 when band slot band may be hired in lnr (at sea only a band that can
// enter water); a band whose commander died is cleared.
int32_t mercok(int32_t band, int32_t lnr) {
  fatalif(band < 0 || band >= maxmercs, "mercok: bad band");
  fatalif(lnr < 0 || lnr >= maxlands, "mercok: bad lnr");
  merc_t& m = merc[band];
  const int32_t c = m.mcnr;
  if (c < 0) return 0;
  fatalif(c >= maxcoms, "mercok: bad cnr");
  const int32_t u = com[c].unr;
  fatalif(u >= maxunits, "mercok: bad u");
  if (u < 0 || unit[u].hp < 1) {
    dbgprint("*** Warning: merc commander dead\n");
    m.mcnr = -1;
    return 0;
  }
  if (landgeo[lnr].terrain & ter_sea) return canenterwater(u) ? 1 : 0;
  return 1;
}

// ---- forging and empowering -------------------------------------------------------

int32_t forgecost1 = 0, forgecost2 = 0;

constexpr int32_t school_construction = 3;

// 1 when the commander can forge item inr; -1 paths or research short, -2
// unique and in play, -3 gems short. forgecost1/2 get the gem costs.
int32_t canforge(int32_t cnr, int32_t inr) {
  fatalif(cnr < 0 || cnr >= maxcoms, "canforge: bad cnr");
  fatalif(inr < 1 || inr >= maxitems, "canforge: bad item");
  const int32_t k = comowner(cnr);
  fatalif(k < 0 || k >= maxkingdoms, "canforge: bad owner");
  const item_t& it = item[inr];
  fatalif(it.mainpath < 0 || it.mainpath > 7 || it.secpath < -1 || it.secpath > 7,
          "canforge: bad path");
  forgecost1 = forgecost2 = 0;
  const int32_t f = findench(ench_forgeofancients, -1, k) >= 0 ? 1 : 0;
  const int32_t hassec = it.secpath >= 0;

  if (getpathlevel(cnr, it.mainpath) + f < it.mainlevel) return -1;
  if (hassec && getpathlevel(cnr, it.secpath) + f < it.seclevel) return -1;
  if (it.constlevel > research[k].rlevel[school_construction] / 2) return -1;

  int32_t c1 = itemgemcost(it.mainlevel);
  int32_t c2 = hassec ? itemgemcost(it.seclevel) : 0;
  if (f) {
    c1 /= 2;
    c2 /= 2;
  }
  const int32_t lnr = unit[com[cnr].unr].lnr;
  const int32_t b = std::min(80, getitemfx(cnr, 118, 1) + getlandfeat(lnr, feat_forgebonus, 1, 0));
  if (b > 0) {
    c1 = (100 - b) * c1 / 100;
    c2 = (100 - b) * c2 / 100;
  }
  forgecost1 = c1;
  forgecost2 = c2;

  if (it.constlevel >= 4 && itemsinplay[inr] > 0) return -2;
  if (kingdom[k].kgems[it.mainpath] < c1) return -3;
  if (hassec && kingdom[k].kgems[it.secpath] < c2) return -3;
  return 1;
}

// Gems to raise a path: 50 at level 0, else (level + 1) x 15.
int32_t empowercost(int32_t cnr, int32_t path) {
  fatalif(cnr < 0 || cnr >= maxcoms, "empowercost: bad cnr");
  fatalif(path < 0 || path > 9, "empowercost: bad path");
  const int32_t l = com[cnr].paths[path];
  return l == 0 ? 50 : (l + 1) * 15;
}

// ---- research -----------------------------------------------------------------------

constexpr int32_t schools = 7;
constexpr int32_t order_research = 4;

// knr's research of this turn split by its shares (the rounding remainder
// to the first schools); the total for a school outside 0..6.
int32_t researchpts(int32_t knr, int32_t school) {
  fatalif(knr < 0 || knr >= maxkingdoms, "researchpts: bad player");
  int64_t total = 0;
  for (int32_t c = 0; c <= highestcom && c < maxcoms; c++) {
    const int32_t u = com[c].unr;
    if (u < 0 || u >= maxunits || unit[u].hp < 1 || unit[u].owner != knr) continue;
    if (com[c].ordercode != order_research) continue;
    total += getresearch(c, 0) + com[c].hosta2;
  }
  int64_t pts[schools] = {};
  int64_t sum = 0;
  for (int32_t s = 0; s < schools; s++) {
    const int32_t share = research[knr].rshare[s];
    if (share > 0) {
      pts[s] = share * total / 100;
      sum += pts[s];
    }
  }
  for (int32_t s = 0; s < schools && sum < total; s++)
    if (pts[s] > 0) {
      pts[s]++;
      sum++;
    }
  if (school < 0 || school >= schools) return static_cast<int32_t>(total);
  return static_cast<int32_t>(pts[school]);
}

// knr's research shares brought to a sum of 100, leaving school keep alone;
// an empty set gets 100 in a random school.
void normresearch(int32_t knr, int32_t keep) {
  fatalif(knr < 0 || knr >= maxkingdoms, "normresearch: bad player");
  int16_t* share = research[knr].rshare;
  for (;;) {
    int32_t sum = 0, largest = -1, smallest = -1;
    for (int32_t s = 0; s < schools; s++) {
      share[s] = static_cast<int16_t>(std::clamp<int32_t>(share[s], 0, 100));
      sum += share[s];
      if (s == keep) continue;
      if (largest < 0 || share[s] > share[largest]) largest = s;
      if (share[s] > 0 && (smallest < 0 || share[s] < share[smallest])) smallest = s;
    }
    if (sum == 100) return;
    if (sum == 0) {
      share[rnd(6)] = 100;
    } else if (sum > 100) {
      share[largest]--;
    } else {
      const int32_t s = smallest >= 0 ? smallest : (keep == 0 ? 1 : 0);
      share[s]++;
    }
  }
}

// ---- gems --------------------------------------------------------------------------

// Gems of paths 0..7 the commander carries, blood slaves included.
int32_t comgemsum(int32_t cnr) {
  fatalif(cnr < 0 || cnr >= maxcoms, "comgemsum: bad cnr");
  int32_t sum = 0;
  for (int32_t p = 0; p < 8; p++) sum += com[cnr].gems[p];
  return sum;
}

// ---- ritual targets ---------------------------------------------------------------

// -1, with the refusal in a message box when show is set.
static int32_t refuse(int32_t show, const char* text) {
  if (show) msgbox("%s", text);
  return -1;
}

// lnr when the commander's ritual may be aimed at it, else -1 (with the
// reason in a message box when show is set).
int32_t stc(int32_t cnr, int32_t splnr, int32_t lnr, int32_t show) {
  fatalif(cnr < 0 || cnr >= maxcoms, "stc: bad cnr");
  const int32_t u = com[cnr].unr;
  fatalif(u < 0 || u >= maxunits, "stc: bad u");
  fatalif(splnr < 0 || splnr >= maxspells, "stc: bad spell");
  if (lnr < 1 || lnr > highestland || lnr >= maxlands) return -1;
  const spell_t& sp = spell[splnr];
  const int32_t owner = unit[u].owner;
  const land_t& l = land[lnr];
  const uint32_t ter = landgeo[lnr].terrain;
  const int32_t sea = (ter & ter_sea) != 0;
  if (sea && !(sp.flags & sf_seatarget))
    return refuse(show, "You can not choose an underwater province");
  if (!sea && (sp.flags & sf_onlyunderwater))
    return refuse(show, "You can not choose a province above the surface");
  if (sp.name && mystricmp(sp.name, "Tidal Wave") == 0 && !lic(lnr))
    return refuse(show, "You must choose a coastal province");
  if ((sp.flags & sf_ownprovince) && l.owner != owner)
    return refuse(show, "You can not choose an enemy province");
  if (sp.effect == 10078 && l.vyrowner != owner)
    return refuse(show, "That province is not under your vyrlance.");
  if (sp.effect == 10080 && !(l.fort > 0 && l.fortholder == owner && l.lab))
    return refuse(show, "The destination must contain a friendly lab");
  if ((sp.effect == 10079 || sp.effect == 10094) && !(ter & ter_forest))
    return refuse(show, "That province is not a forest.");
  return lnr;
}
