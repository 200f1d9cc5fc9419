// The computer player's army organisation: dissolving armies, battle
// scripts and settings, filling commanders with free units, sorting them
// into squads by kind and a random formation.
#include "host/ai.h"

#include <algorithm>
#include <vector>

#include "core/abilities.h"
#include "core/capacity.h"
#include "core/combat.h"
#include "core/create.h"
#include "core/paths.h"
#include "core/records.h"
#include "core/rnd.h"
#include "core/rules.h"
#include "core/runtime.h"
#include "core/squads.h"
#include "core/tables.h"
#include "host/aitasks.h"
#include "host/income.h"

// Squad slots by kind of unit.
constexpr int32_t sq_slow = 0, sq_archers = 1, sq_flyers = 2, sq_mindless = 3, sq_fast = 4;
// A missile weapon of this range or more makes an archer.
constexpr int32_t archerrange = 20;
// Action points below this make a slow unit.
constexpr int32_t slowap = 17;
// Draws of a squad number that differs from the commander's others.
constexpr int32_t freshtries = 10;

// Monster rows with a script of their own.
constexpr int32_t mon_virtue = 215, mon_greatsage = 226, mon_frostfather = 267, mon_masterdruid = 268;
// Script entries.
constexpr int16_t scr_free = 0, scr_end = -1, scr_shape = -2;
// Type hit points from which a commander fights up front.
constexpr int32_t bighp = 45;

// Battle orders of the third and fifth squads, with their target kind.
constexpr uint8_t flyersorder = cs_randomfire, fastorder = cs_attack;

// Chance in percent that a land's armies are dissolved.
constexpr int32_t dissolvechance = 20;

// The commander's own unit; fatal what when the link is out of range.
static int32_t comunit(int32_t cnr, const char* what) {
  fatalif(cnr < 0 || cnr >= maxcoms, what);
  const int32_t u = com[cnr].unr;
  fatalif(u < 0 || u >= maxunits, what);
  return u;
}

// 1 when some living unit carries squad number snr.
static int32_t squadalive(int32_t snr) {
  if (snr < 0) return 0;
  int32_t found = 0;
  eachsquadunit(snr, [&](int32_t u) { return found = unit[u].hp > 0; });
  return found;
}

// The squad slot a unit belongs in by its kind.
static int32_t squadkind(int32_t u) {
  const int32_t w = getrangedweapon(u, 0);
  if (w > 0 && w < maxweapons && weapon[w].range >= archerrange) return sq_archers;
  if (monster[unit[u].type].flags & mf_flying) return sq_flyers;
  if (getmaxmorale(u) == mor_mindless) return sq_mindless;
  if (getmaxap(u, 1) < slowap) return sq_slow;
  return sq_fast;
}

// A new squad number for owner that none of the commander's slots holds
// yet (a number no unit carries may have been given to another slot); -1
// after freshtries draws.
static int32_t freshsquad(const com_t& c, int32_t owner) {
  for (int32_t i = 0; i < freshtries; i++) {
    const int32_t n = newsquadnr(owner);
    if (n < 0) return -1;
    int32_t taken = 0;
    for (int16_t s : c.squads) taken |= s == n;
    if (!taken) return n;
  }
  dbgprint("*** Warning: splitsquads: no fresh squad number\n");
  return -1;
}

// Sorts the living units of the commander's squads into five squads by
// kind; squads 2..5 are created when missing, squad 1 never. Fatal
// "splitsquads: bad cnr".
void splitsquads(int32_t cnr) {
  const int32_t cu = comunit(cnr, "splitsquads: bad cnr");
  com_t& c = com[cnr];
  int32_t any = 0;
  for (int16_t s : c.squads) any |= s != -1;
  if (!any) return;

  // The members first: moving them changes the lists being walked.
  std::vector<int32_t> members;
  for (int32_t i = 0; i < 5; i++) {
    const int32_t n = c.squads[i];
    int32_t seen = n < 0;
    for (int32_t j = 0; j < i && !seen; j++) seen = c.squads[j] == n;
    if (seen) continue;
    eachsquadunit(n, [&](int32_t u) {
      if (unit[u].hp > 0) members.push_back(u);
      return 0;
    });
  }

  // A slot repeating an earlier one (a new first squad may take the number
  // of an emptied slot) gets a number of its own.
  for (int32_t i = sq_archers; i < 5; i++)
    for (int32_t j = 0; j < i; j++)
      if (c.squads[i] != -1 && c.squads[i] == c.squads[j]) c.squads[i] = -1;
  for (int32_t i = sq_archers; i < 5; i++)
    if (c.squads[i] == -1) c.squads[i] = static_cast<int16_t>(freshsquad(c, unit[cu].owner));

  for (int32_t u : members) setsnr(u, c.squads[squadkind(u)]);
  if (!squadalive(c.squads[sq_mindless]))
    for (int32_t u : members)
      if (getunitfx(u, ab_poisoncloud, 1) > 0) setsnr(u, c.squads[sq_mindless]);

  for (int16_t& s : c.squads)
    if (!squadalive(s)) s = -1;
}

// Kinds of commander the sweeps of ai_armies take in turn.
enum class sweepkind { noncaster, priest, mage, caster };

// Whether each commander casts and whether it is a priest or unholy priest,
// found on first use: from the battle settings on, ai_armies changes
// neither (filling moves only free units and squad slots).
class comkinds {
 public:
  // 1 when commander c casts.
  int32_t caster(int32_t c) {
    if (!castknown[c]) {
      cast[c] = iscaster(c) != 0;
      castknown[c] = 1;
    }
    return cast[c];
  }
  // 1 when commander c is of the sweep's kind.
  int32_t of(int32_t c, sweepkind k) {
    const int32_t casts = caster(c);
    if (!priestknown[c]) {
      priest[c] = ispriest(c) || isunholy(c);
      priestknown[c] = 1;
    }
    switch (k) {
      case sweepkind::noncaster: return !casts;
      case sweepkind::priest: return priest[c];
      case sweepkind::mage: return casts && !priest[c];
      case sweepkind::caster: return casts;
    }
    return 0;
  }

 private:
  std::vector<uint8_t> castknown = std::vector<uint8_t>(maxcoms, 0);
  std::vector<uint8_t> priestknown = std::vector<uint8_t>(maxcoms, 0);
  std::vector<uint8_t> cast = std::vector<uint8_t>(maxcoms, 0);
  std::vector<uint8_t> priest = std::vector<uint8_t>(maxcoms, 0);
};

// iscaster, or the kinds' answer when ai_armies passes them.
static int32_t casts(int32_t cnr, comkinds* kinds) { return kinds ? kinds->caster(cnr) : iscaster(cnr); }

// Clears the script and sets own and squad battle settings by the
// commander's kind; kinds as for casts. Fatal "scpo: bad unr".
static void battlesettings(int32_t cnr, comkinds* kinds) {
  const int32_t u = comunit(cnr, "scpo: bad unr");
  com_t& c = com[cnr];
  const int32_t t = unit[u].type;
  fatalif(t < 0 || t >= maxmonsters, "scpo: bad unr");
  const monster_t& m = monster[t];
  for (int16_t& s : c.script) s = scr_end;
  c.sqord[2] = flyersorder;
  c.sqtarg[2] = tk_rearmost;
  c.sqord[4] = fastorder;
  c.sqtarg[4] = tk_rearmost;

  const int32_t caster = casts(cnr, kinds);
  const int32_t immobile = (m.flags & mf_immobile) != 0;
  auto own = [&](int32_t ord, int32_t targ) {
    c.cord = static_cast<uint8_t>(ord);
    c.ctarg = static_cast<uint8_t>(targ);
  };
  if (caster && immobile) {
    c.cord = cs_cast;
  } else if (t == mon_greatsage || t == mon_frostfather || t == mon_masterdruid) {
    c.script[0] = scr_free;
    c.script[1] = scr_shape;
    own(cs_attackquiet, tk_rearmost);
  } else if (t == mon_virtue) {
    c.script[0] = c.script[1] = c.script[2] = scr_free;
    own(cs_attackquiet, tk_rearmost);
  } else if (m.hp >= bighp && (m.flags & mf_flying)) {
    c.script[0] = scr_free;
    if (caster) c.script[1] = scr_free;
    own(cs_attackquiet, tk_rearmost);
  } else if (m.hp >= bighp && caster && !immobile) {
    c.script[0] = c.script[1] = scr_free;
    own(cs_attack, tk_any);
  } else if (!caster && getrangedweapon(u, 0) > 0) {
    own(cs_fire, tk_closest);
  } else if (!caster && getunitfx(u, ab_assassin, 1) <= 0 && getmaxap(u, 1) < 20 &&
             (getmaxhp(u) >= 20 || getprot(u) >= 15)) {
    c.script[0] = scr_free;
    own(cs_attack, tk_any);
  } else {
    own(cs_stay, tk_any);
  }
}

// Clears the script and sets own and squad battle settings by the
// commander's kind. Fatal "scpo: bad unr".
void scpo(int32_t cnr) { battlesettings(cnr, nullptr); }

// The memory of fc and cfc: the last type refused, -1 none.
struct refusedtype {
  int32_t t = -1;
};

// Offers the free units of the commander's land to its first squad; with
// seaclasses set only those that agree with the commander on entering and
// leaving the sea. what names the caller for the fatal check.
static void fillcom(int32_t cnr, int32_t seaclasses, const char* what) {
  const int32_t cu = comunit(cnr, what);
  const unit_t& cun = unit[cu];
  if (cun.home == home_merc) return;
  fatalif(cun.type < 0 || cun.type >= maxmonsters, what);
  if (monster[cun.type].flags & mf_immobile) return;
  const int32_t lnr = cun.lnr, owner = cun.owner;
  const int32_t cwater = seaclasses ? canenterwater(cu) : 0, cland = seaclasses ? maygoonland(cu) : 0;
  heldcensusopening open(cnr);  // only this commander's slots change here
  refusedtype mem;
  int32_t full = 0;
  if (lnr >= 0 && lnr < maxlands)
    econunits.each(lnr, [&](int32_t u) {
      const unit_t& x = unit[u];
      if (x.owner != owner || x.snr != -1 || x.cnr >= 0) return;
      if (x.type == mem.t || (monster[x.type].flags & mf_immobile)) return;
      if (!seaclasses && getunitfx(u, ab_homeregen, 1) > 0) return;
      if (seaclasses && (canenterwater(u) != cwater || maygoonland(u) != cland)) {
        mem.t = x.type;
        return;
      }
      if (full) return;
      if (addtosquad(u, cnr, com[cnr].squads[0], 1)) return;
      mem.t = x.type;
      // A full commander refuses every later unit; with a first squad set
      // the refusals draw nothing, so the walk may end.
      full = com[cnr].squads[0] >= 0 && aicomisfull(cnr);
    });
  splitsquads(cnr);
}

// Fills the commander with the free units of its land and sorts them.
// Fatal "fc: bad unr".
void fc(int32_t cnr) { fillcom(cnr, 0, "fc: bad unr"); }

// As fc, only with units that agree with the commander on the sea.
// Fatal "cfc: bad unr".
void cfc(int32_t cnr) { fillcom(cnr, 1, "cfc: bad unr"); }

// Sets the squad's offsets and clamps it.
static void place(com_t& c, int32_t cnr, int32_t squad, int32_t x, int32_t y) {
  c.sqx[squad] = static_cast<uint8_t>(static_cast<int8_t>(x));
  c.sqy[squad] = static_cast<uint8_t>(static_cast<int8_t>(y));
  enfpos(cnr, squad);
}

// A random formation of the five squads, then the commander's own place
// behind its first squad of foot, mindless beings or archers; kinds as for
// casts. Fatal "ai_formation: bad cnr".
static void formation(int32_t cnr, comkinds* kinds) {
  fatalif(cnr < 0 || cnr >= maxcoms, "ai_formation: bad cnr");
  com_t& c = com[cnr];
  place(c, cnr, sq_slow, 1, rnd(18) - 9);
  place(c, cnr, sq_archers, -4, rnd(14) - 7);
  place(c, cnr, sq_flyers, -8, rnd(20) - 10);
  const int32_t f = firstsquadunit(c.squads[sq_mindless]);
  if (f >= 0 && getunitfx(f, ab_poisoncloud, 1) > 0) place(c, cnr, sq_mindless, 8, rnd(20) - 10);
  else place(c, cnr, sq_mindless, 1, rnd(18) - 9);
  int32_t y5 = rnd(100) >= 50 ? rnd(3) + 8 : -8 - rnd(3);
  place(c, cnr, sq_fast, 3, y5);

  int32_t by = -1;
  if (c.unr >= 0 && casts(cnr, kinds) && c.squads[sq_archers] >= 0) by = sq_archers;
  else if (c.squads[sq_slow] >= 0) by = sq_slow;
  else if (c.squads[sq_mindless] >= 0) by = sq_mindless;
  else if (c.squads[sq_archers] >= 0) by = sq_archers;
  if (by < 0) return;
  c.cxpos = static_cast<uint8_t>(static_cast<int8_t>(static_cast<int8_t>(c.sqx[by]) - 1));
  c.cypos = c.sqy[by];
}

// A random formation of the five squads, then the commander's own place
// behind its first squad of foot, mindless beings or archers. Fatal
// "ai_formation: bad cnr".
void ai_formation(int32_t cnr) { formation(cnr, nullptr); }

// 1 when commander c of knr is of the sweep's kind and may take more units.
static int32_t mayfill(int32_t c, int32_t knr, sweepkind k, comkinds& kinds) {
  return aicomof(c, knr) && kinds.of(c, k) && ai_comfree(c) && !aicomisfull(c);
}

// Dissolves the armies of one land in five, sets every commander's battle
// settings and fills the commanders with free units.
void ai_armies(int32_t knr) {
  for (int32_t l = 1; l <= highestland && l < maxlands; l++) {
    if (land[l].owner != knr || land[l].fortholder != knr || rnd(100) >= dissolvechance) continue;
    econunits.each(l, [&](int32_t u) {
      if (unit[u].owner == knr && unit[u].home != home_merc) setsnr(u, -1);
    });
    for (int32_t c = 0; c <= highestcom && c < maxcoms; c++)
      if (aicomof(c, knr) && unit[com[c].unr].lnr == l && unit[com[c].unr].home != home_merc)
        for (int16_t& s : com[c].squads) s = -1;
  }
  comkinds kinds;
  for (int32_t c = 0; c <= highestcom && c < maxcoms; c++)
    if (aicomof(c, knr)) battlesettings(c, &kinds);

  dbgprint2("  fill up commanders\n");
  // Filling changes only the slots of the commander being filled.
  heldcensusscope held;
  for (sweepkind k : {sweepkind::noncaster, sweepkind::priest, sweepkind::mage})
    for (int32_t c = 0; c <= highestcom && c < maxcoms; c++)
      if (mayfill(c, knr, k, kinds)) cfc(c);
  for (sweepkind k : {sweepkind::noncaster, sweepkind::caster})
    for (int32_t c = std::min(highestcom, maxcoms - 1); c >= 0; c--)
      if (mayfill(c, knr, k, kinds)) {
        fc(c);
        formation(c, &kinds);
      }
}
