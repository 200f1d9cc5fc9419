// Commander capacity, item slots, sea and land rules, the calendar, counters
// over the world's records and the kingdom value.
#include "core/capacity.h"

#include "core/abilities.h"
#include "core/combat.h"
#include "core/numeric.h"
#include "core/paths.h"
#include "core/province.h"
#include "core/queries.h"
#include "core/records.h"
#include "core/rules.h"
#include "core/runtime.h"
#include "core/spells.h"
#include "core/tables.h"

int32_t turnnbr = 0;

// Nation features read here.
constexpr int32_t feat_seasacred = 54, feat_fortkind = 58;

// Monster row mnr; fatal msg outside the table.
static const monster_t& mon(int32_t mnr, const char* msg) {
  fatalif(mnr < 0 || mnr >= maxmonsters, msg);
  return monster[mnr];
}

// ---- commanders ------------------------------------------------------------

// The undead or magic leadership of a type: the first grade bit set from
// poor upwards (flags2 bits first, first << 1, ... for five grades).
static int32_t grade(uint32_t flags2, uint32_t poor) {
  static const int32_t caps[5] = {10, 25, 50, 75, 125};
  for (int32_t g = 0; g < 5; g++)
    if (flags2 & (poor << g)) return caps[g];
  return 0;
}

// The ordinary leadership of commander cnr before items and afflictions:
// its grade, fire path, experience (steps of the grade's size) and hero
// ability.
static int64_t plainleadership(int32_t cnr, const unit_t& u, uint32_t f2) {
  const com_t& c = com[cnr];
  int64_t n = 25, s = 20;
  if (f2 & mf2_poorleader) n = 10, s = 10;
  if (f2 & mf2_goodleader) n += 25, s = 30;
  if (f2 & mf2_expertleader) n += 50, s = 40;
  if (f2 & mf2_superiorleader) n += 100, s = 40;
  n += 5 * getpathlevel(cnr, 0);
  if (u.xp > 14) n += s / 2;
  if (u.xp > 49) n += s;
  if (u.xp > 99) n += s;
  if (u.xp > 199) n += s;
  if (u.xp > 399) n += s;
  if (c.heroab == 5) n += c.hlvl / 4;
  if (c.heroab == 100) n += c.hlvl / 2;
  return n;
}

// Commander cnr's cap of ordinary units; *undead and *magic (may be null)
// get the caps of undead and magic beings. Fatal for a bad commander.
int32_t maxcomunits(int32_t cnr, int32_t* undead, int32_t* magic) {
  fatalif(cnr < 0 || cnr >= maxcoms, "maxcomunits: bad cnr");
  const int32_t unr = com[cnr].unr;
  fatalif(unr < 0 || unr >= maxunits, "maxcomunits: bad unr");
  const unit_t& u = unit[unr];
  const monster_t& m = mon(u.type, "maxcomunits: bad mnr");
  const com_t& c = com[cnr];
  const uint32_t f2 = m.flags2;

  int64_t n = plainleadership(cnr, u, f2);
  int64_t un = grade(f2, mf2_poorundeadleader);
  if (c.heroab == 102) un += c.hlvl / 2;
  const int32_t magicgrade = grade(f2, mf2_poormagicleader);
  int64_t mg = magicgrade;

  if (iscaster(cnr)) {
    int32_t p[10];
    for (int32_t i = 0; i < 10; i++) p[i] = getpathlevel(cnr, i);
    un += 5 * p[7] + 20 * p[5] + 10 * p[9];
    mg += 5 * (p[0] + p[1] + p[2] + p[3] + p[6] + p[7]) + 10 * p[4];
  }
  if (f2 & mf2_noleader) {
    n = 0;
    un = 0;
    if (magicgrade != 10 && magicgrade != 25) mg = 0;
  }
  n += getitemfx(cnr, ab_leader, 1);
  un += getitemfx(cnr, ab_undeadleader, 1);
  mg += getitemfx(cnr, ab_magicleader, 1);
  if (u.aff & ua_mute) n = (n + 3) / 4;
  if (u.aff & ua_feeble) {
    n /= 4;
    un /= 4;
    mg /= 4;
  }
  if (undead) *undead = clamp32(un);
  if (magic) *magic = clamp32(mg);
  return clamp32(n);
}

// All units in the commander's squads, of the three kinds.
int32_t totcomunits(int32_t cnr) {
  int32_t undead = 0, magic = 0;
  const int32_t n = comunits(cnr, &undead, &magic);
  return n + undead + magic;
}

// 1 when the commander has reached all three caps, or for cnr < 0.
int32_t comisfull(int32_t cnr) {
  if (cnr < 0) return 1;
  int32_t cu = 0, cm = 0, mu = 0, mm = 0;
  const int32_t cn = comunits(cnr, &cu, &cm);
  const int32_t mn = maxcomunits(cnr, &mu, &mm);
  return cn >= mn && cu >= mu && cm >= mm;
}

// Squad slots in use; 0 for a bad commander or one without unit.
int32_t nbrofsquads(int32_t cnr) {
  if (cnr < 0 || cnr >= maxcoms || com[cnr].unr < 0) return 0;
  int32_t n = 0;
  for (int32_t s = 0; s < 5; s++)
    if (com[cnr].squads[s] != -1) n++;
  return n;
}

// 1 when the commander has a living unit that is not feeble minded and a
// level in one of paths first..last.
static int32_t haspath(int32_t cnr, int32_t first, int32_t last) {
  if (cnr < 0 || cnr >= maxcoms) return 0;
  const int32_t unr = com[cnr].unr;
  if (unr < 0 || unr >= maxunits) return 0;
  const unit_t& u = unit[unr];
  if (u.hp < 1 || (u.aff & ua_feeble)) return 0;
  for (int32_t p = first; p <= last; p++)
    if (getpathlevel(cnr, p) > 0) return 1;
  return 0;
}

// The caster kinds by path range: any, 0..7, holy, unholy (1 or 0).
int32_t iscaster(int32_t cnr) { return haspath(cnr, 0, 9); }
int32_t ismage(int32_t cnr) { return haspath(cnr, 0, 7); }
int32_t ispriest(int32_t cnr) { return haspath(cnr, 8, 8); }
int32_t isunholy(int32_t cnr) { return haspath(cnr, 9, 9); }

// 1 for a holy type, a priest or unholy priest commander or a prophet.
int32_t issacred(int32_t unr) {
  fatalif(unr < 0 || unr >= maxunits, "issacred: bad unr");
  const unit_t& u = unit[unr];
  if (mon(u.type, "issacred: bad mnr").flags & mf_holy) return 1;
  const int32_t c = unit2com(unr);
  if (c < 0) return 0;
  return ispriest(c) || isunholy(c) || (u.ben & ub_prophet) != 0;
}

// 0 for an aquatic type without the go-on-land ability, else 1.
int32_t maygoonland(int32_t unr) {
  fatalif(unr < 0 || unr >= maxunits, "maygoonland: bad unr");
  const monster_t& m = mon(unit[unr].type, "maygoonland: bad mnr");
  if ((m.flags & mf_aquatic) && getunitfx(unr, ab_goonland, 0) == 0) return 0;
  return 1;
}

// 1 when the unit may enter a sea land: amphibious or aquatic, water
// breathing, Thetis in force, or sacred in its own sea-sacred Vyrlance.
int32_t canenterwater(int32_t unr) {
  fatalif(unr < 0 || unr >= maxunits, "canenterwater: bad unr");
  const unit_t& u = unit[unr];
  const monster_t& m = mon(u.type, "canenterwater: bad mnr");
  if (m.flags & (mf_amphibian | mf_aquatic | mf_pooramphibian)) return 1;
  if (getunitfx(unr, ab_waterbreathing, 0) > 0) return 1;
  if (findench(ench_thetis, -1, -1) >= 0) return 1;
  if (u.lnr < 0 || u.lnr >= maxlands) return 0;
  const land_t& l = land[u.lnr];
  return l.vyrowner == u.owner && l.vyrstrength > 0 && issacred(unr) &&
         getfeat(u.owner, feat_seasacred) > 0;
}

// 1 when commander c has a living unit, order code order, owner knr (-1
// any) and land lnr (-1 any).
static int32_t hascomorder(int32_t c, int32_t knr, int32_t lnr, int32_t order) {
  const int32_t unr = com[c].unr;
  if (unr < 0 || unr >= maxunits) return 0;
  const unit_t& u = unit[unr];
  return u.hp >= 1 && com[c].ordercode == order && (knr == -1 || u.owner == knr) &&
         (lnr == -1 || u.lnr == lnr);
}

// The first such commander, -1 none; nbrofcomorder counts them.
int32_t findcomorder(int32_t knr, int32_t lnr, int32_t order) {
  for (int32_t c = 0; c <= highestcom && c < maxcoms; c++)
    if (hascomorder(c, knr, lnr, order)) return c;
  return -1;
}

int32_t nbrofcomorder(int32_t knr, int32_t lnr, int32_t order) {
  int32_t n = 0;
  for (int32_t c = 0; c <= highestcom && c < maxcoms; c++)
    if (hascomorder(c, knr, lnr, order)) n++;
  return n;
}

// The owner of the commander's unit; -1 for a bad commander or none.
int32_t comowner(int32_t cnr) {
  if (cnr < 0 || cnr >= maxcoms) return -1;
  const int32_t unr = com[cnr].unr;
  if (unr < 0 || unr >= maxunits) return -1;
  return unit[unr].owner;
}

// ---- item slots ------------------------------------------------------------------

// The type's slot mask: its item-slots ability, else the default mask of a
// no-item, mounted or ordinary type.
uint32_t itemslotmask(int32_t mnr) {
  const monster_t& m = mon(mnr, "itemslotmask: bad mnr");
  const int32_t mask = getmonfx(mnr, ab_itemslots, -1);
  if (mask >= 1) return static_cast<uint32_t>(mask);
  if (m.flags & mf_noitem) return 0x3000;
  if (m.flags & mf_mounted) return 0x3486;
  return 0x3c86;
}

// The kind of mask bit b (1..17).
static int32_t bitkind(int32_t b) {
  if (b <= 6) return slot_hand;
  if (b <= 9) return slot_head;
  if (b == 10) return slot_body;
  if (b == 11) return slot_feet;
  return slot_misc;
}

// Kind of the type's n-th slot in mask bit order; 0 past the last.
int32_t slottype(int32_t mnr, int32_t n) {
  if (mnr < 0 || n < 0) return 0;
  const uint32_t mask = itemslotmask(mnr);
  int32_t k = 0;
  for (int32_t b = 1; b <= 17; b++)
    if (mask & (1u << b)) {
      if (k == n) return bitkind(b);
      k++;
    }
  return 0;
}

// slottype, with the first hand slot gone after a lost arm and the first
// head slot gone after a lost head (0).
int32_t unitslottype(int32_t unr, int32_t n) {
  fatalif(unr < 0 || unr >= maxunits, "unitslottype: bad unr");
  const unit_t& u = unit[unr];
  const int32_t kind = slottype(u.type, n);
  if (kind == slot_hand && (u.aff & ua_lostarm)) {
    for (int32_t i = 0; i < n; i++)
      if (slottype(u.type, i) == slot_hand) return kind;
    return 0;
  }
  if (kind == slot_head && (u.aff & ua_losthead)) {
    for (int32_t i = 0; i < n; i++)
      if (slottype(u.type, i) == slot_head) return kind;
    return 0;
  }
  return kind;
}

// How many of the type's slots are of that kind.
int32_t nbrofslots(int32_t mnr, int32_t kind) {
  int32_t count = 0;
  for (int32_t n = 0; n < comslots; n++)
    if (slottype(mnr, n) == kind) count++;
  return count;
}

// The item in the commander's n-th filled slot of that kind, 0 none.
int32_t comslotitem(int32_t cnr, int32_t kind, int32_t n) {
  fatalif(cnr < 0 || cnr >= maxcoms, "comslotitem: bad cnr");
  const int32_t unr = com[cnr].unr;
  if (unr < 0) return 0;
  int32_t k = 0;
  for (int32_t s = 0; s < comslots; s++) {
    if (slottype(unit[unr].type, s) != kind || com[cnr].items[s] == 0) continue;
    if (k == n) return com[cnr].items[s];
    k++;
  }
  return 0;
}

// 1 when the commander carries item inr.
int32_t hasitem(int32_t cnr, int32_t inr) {
  fatalif(cnr < 0 || cnr >= maxcoms, "hasitem: bad cnr");
  for (int32_t s = 0; s < comslots; s++)
    if (com[cnr].items[s] == inr) return 1;
  return 0;
}

// ---- kingdoms --------------------------------------------------------------------

// The research cost ladder, its index held to the last entry.
static int32_t rcost(int32_t i) {
  constexpr int32_t last = int32_t(sizeof researchcost / sizeof researchcost[0]) - 1;
  if (i > last) i = last;
  if (i < 0) i = 0;
  return researchcost[i];
}

// Research points knr has spent and holds in the seven schools.
int32_t totresearch(int32_t knr) {
  fatalif(knr < 0 || knr >= maxkingdoms, "grs: bad p");
  int64_t sum = 0;
  for (int32_t s = 0; s < 7; s++) {
    const int32_t reached = research[knr].rlevel[s];
    for (int32_t l = 1; l <= 10 && l <= reached; l++) sum += rcost(gameinfo.researchdiff + l);
    sum += research[knr].rpoints[s];
  }
  return clamp32(sum);
}

// The Vyrlance score: strength + 10 for each land in knr's Vyrlance.
int32_t vyrscore(int32_t knr) {
  int32_t sum = 0;
  for (int32_t l = 1; l <= highestland && l < maxlands; l++)
    if (land[l].vyrowner == knr && land[l].vyrstrength > 0) sum += land[l].vyrstrength + 10;
  return sum;
}

// Lands whose fort knr holds.
int32_t nbroflands(int32_t knr) {
  int32_t n = 0;
  for (int32_t l = 1; l <= highestland && l < maxlands; l++)
    if (land[l].fortholder == knr) n++;
  return n;
}

// Victory points of knr's lands (-1 all lands).
int32_t getvp(int32_t knr) {
  int32_t n = 0;
  for (int32_t l = 1; l <= highestland && l < maxlands; l++)
    if (knr == -1 || land[l].owner == knr) n += land[l].victorypoints & 7;
  return n;
}

// 1 for the sea nations.
int32_t isseanation(int32_t nation) { return nation == 1 || nation == 13 || nation == 17; }

// 1 when nation may build fort fnr: a buildable fort of its sea or land
// kind and of its own special kind.
int32_t fortallowed(int32_t nation, int32_t fnr) {
  fatalif(fnr < 0 || fnr >= maxforts, "fortallowed: bad fort");
  const fort_t& f = fort[fnr];
  if (f.points >= 999) return 0;
  const int32_t sea = isseanation(nation);
  if ((f.flags & 0x1) && sea) return 0;
  if ((f.flags & 0x2) && !sea) return 0;
  const int32_t special = getfeat(nation, feat_fortkind) != 0;
  return special == ((f.flags & 0x4) != 0);
}

// Month 0..11 of the current turn (0 before turn 1) and its season 0..3.
int32_t getmonth() { return turnnbr < 1 ? 0 : turnnbr % 12; }
int32_t getseason() { return getmonth() / 3; }

// Gems committed to one path by an order; path outside 0..7 is fatal with msg.
static void addgems(int64_t gems[8], int32_t path, int32_t n, const char* msg) {
  if (n == 0) return;
  fatalif(path < 0 || path > 7, msg);
  gems[path] += n;
}

namespace {
// What kdv counts over the kingdom's living commanders: the gold worth of
// building orders (v), gems carried and committed by orders, the best
// alchemy and the gold sacrificed.
struct comworth {
  int64_t v;
  int64_t gems[8];
  int32_t alchemy;
  int64_t sacrifice;
};
}  // namespace

// Adds one commander's carried gems, alchemy and order costs to w.
static void addcomworth(int32_t knr, int32_t c, comworth& w) {
  const int32_t unr = com[c].unr;
  if (unr < 0 || unr >= maxunits) return;
  const unit_t& u = unit[unr];
  if (u.owner != knr || u.hp < 1) return;
  const com_t& cm = com[c];
  for (int32_t g = 0; g < 8; g++) w.gems[g] += cm.gems[g];
  const int32_t a = getitemfx(c, ab_alchemy, 1);
  if (a > w.alchemy) w.alchemy = a;
  if (u.lnr >= 1 && u.lnr < maxlands - 1) {
    switch (cm.ordercode) {
      case 18: w.v += knr == 6 ? 100 : 200; break;
      case 19: w.v += (knr == 10 || knr == 3) ? 100 : 200; break;
      case 20:
        fatalif(cm.hosta1 < 1 || cm.hosta1 >= maxforts, "kdv: bad fort");
        w.v += 150 * int64_t(fort[cm.hosta1].cost);
        break;
      default: break;
    }
  }
  switch (cm.ordercode) {
    case 9: case 60: {
      fatalif(cm.hosta1 < 0 || cm.hosta1 >= maxspells, "kdv: bad spell");
      const int32_t path = spell[cm.hosta1].path[0];
      fatalif(path > 7, "kv_c: bad mt0");
      if (path >= 0) w.gems[path] += cm.hosta2;
      break;
    }
    case 5:
      fatalif(cm.hosta1 < 0 || cm.hosta1 > 7, "kv_t: bad mt0");
      w.gems[cm.hosta1] += empowercost(c, cm.hosta1);
      break;
    case 11:
      fatalif(cm.hosta1 < 0 || cm.hosta1 >= maxitems, "kdv: bad item");
      addgems(w.gems, item[cm.hosta1].mainpath, cm.hosta2, "kv_m: bad mt0");
      addgems(w.gems, item[cm.hosta1].secpath, cm.hosta3, "kv_m: bad mt0");
      break;
    case 33:
      w.sacrifice += cm.hosta1;
      break;
    default:
      break;
  }
}

// Gold worth of knr's lands: recruitment queued where it holds the fort,
// then the defences of the lands it owns.
static int64_t landworth(int32_t knr) {
  int64_t v = 0;
  for (int32_t l = 1; l <= highestland && l < maxlands; l++) {
    const land_t& ld = land[l];
    if (ld.fortholder != knr) continue;
    if (ld.qcom > 0) v += int64_t(ld.qcom) * mon(ld.qcomtype, "kdv: bad m").gcost;
    for (int32_t q = 0; q < ld.qlen && q < queuelen; q++) v += mon(ld.queue[q], "kdv: bad m").gcost;
  }
  for (int32_t l = 1; l <= highestland && l < maxlands; l++) {
    const int32_t d = land[l].defence;
    if (land[l].owner == knr && d > 0) v += int64_t(d) * (d + 1) / 2;
  }
  return v;
}

// Kingdom value: gold and bids, building orders, queued recruits and
// defences, then gems at their worth raised by alchemy, and sacrifices.
int32_t kdv(int32_t knr) {
  fatalif(knr < 0 || knr >= maxkingdoms, "kdv: bad player");
  const kingdom_t& k = kingdom[knr];
  comworth w{};
  w.v = k.gold;
  for (int32_t i = 0; i < maxmercs; i++) w.v += k.mercbid[i];
  for (int32_t g = 0; g < 8; g++) w.gems[g] = k.kgems[g];
  for (int32_t c = 0; c <= highestcom && c < maxcoms; c++) addcomworth(knr, c, w);

  int64_t v = w.v + landworth(knr);
  static const int32_t gemworth[8] = {15, 4, 4, 10, 8, 4, 4, 0};
  int64_t gv = 0;
  for (int32_t g = 0; g < 8; g++) gv += w.gems[g] * gemworth[g];
  gv += gv * (50 + w.alchemy) / 100;
  v += gv;
  v += 10 * w.sacrifice;
  return clamp32(v);
}
