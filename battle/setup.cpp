// Battle set-up: units and sides, the province defence, the field, squads,
// placement, item spells and the temporary units of one battle.
#include "battle/setup.h"

#include <algorithm>
#include <cstring>
#include <strings.h>

#include "core/abilities.h"
#include "core/battlefx.h"
#include "core/combat.h"
#include "core/create.h"
#include "core/paths.h"
#include "core/province.h"
#include "core/queries.h"
#include "core/records.h"
#include "core/rnd.h"
#include "core/roster.h"
#include "core/rules.h"
#include "core/runtime.h"
#include "core/spells.h"
#include "core/squads.h"
#include "core/tables.h"
#include "tablerows.h"

#include "battle/command.h"
#include "battle/communion.h"
#include "battle/damage.h"
#include "battle/driver.h"
#include "battle/effects.h"
#include "battle/grid.h"
#include "battle/missiles.h"
#include "battle/morale.h"
#include "battle/spellcast.h"
#include "battle/spellchoice.h"
#include "battle/spellscore.h"
#include "battle/state.h"
#include "battle/view.h"


// Monster types of the automatic defence and the arena.
static constexpr int32_t mon_mechanicalman = 532, mon_seatroll = 564, mon_seaserpent = 565;
static constexpr int32_t mon_lobster = 642, mon_gladiator = 11, mon_gladiator2 = 12;

// Kills a unit outside the battle's display.
void battlekill(int32_t unr) {
  const int32_t s = showbattle;
  showbattle = 0;
  killunit(unr);
  showbattle = s;
}

// The battle's state for the land and sides; the owner's province defence
// when it defends outside a castle battle; the field's size and weather.
void initbtl(int32_t lnr, int32_t defender, int32_t attacker, int32_t castlemode,
             int32_t laststanddef, int32_t laststandatt) {
  unitkiller = battlekill;
  resetbattleunits();
  if (dbglevel >= 1) dbgprint("initbattle lnr%d (check=%d)\n", lnr, static_cast<int32_t>(battlechecksum()));
  fatalif(lnr < 0 || lnr >= maxlands, "initbtl: bad lnr");
  btlattacker = attacker;
  laststand_def = laststanddef;
  laststand_att = laststandatt;
  btlland = lnr;
  btldefender = defender;
  cleardelayedsounds();
  highestbtlshape = -1;
  lastplacedsquad = -1;
  blastland = -1;
  btlround = 0;
  showbattle = 0;
  avengerstrikes[0] = avengerstrikes[1] = 0;
  btltick = 0;
  btlspeed = 100;
  const int32_t owner = land[lnr].owner;
  if (owner < indepknr && owner == defender && castlemode != 1) autodefence(lnr);
  battlemsg("%s", "");
  clearspellaicache();
  sizebattlefield(castlemode);
  if (dbglevel >= 2) dbgprint2("initbattleEND lnr%d (check=%d)\n", lnr, static_cast<int32_t>(battlechecksum()));
}

// The field's size by the units in the land, the fort of a castle battle,
// the rout bookkeeping, the towers and squares emptied, the deployment lines
// and the weather (snow or rain by the land's scales and Perpetual Storm).
void sizebattlefield(int32_t castlemode) {
  btlfort = castlemode == 1 ? land[btlland].fort : 0;
  const int32_t n = nbrofunits(btlland, -1);
  if (btlland == 0 && btlfort == 0 && n < 250) {
    bgw = 25;
    bgh = 20;
  } else if (n < 1701) {
    bgw = 60;
    bgh = 30;
  } else {
    bgw = std::min(60 + (n - 1700) / 110, bgcols);
    bgh = std::min(30 + (n - 1645) / 110, 198);
    dbgprint("Battlefield enlarged to %d %d (%d units)\n", bgw, bgh, n);
  }
  highestfounditem = -1;
  brokencount[0] = brokencount[1] = 0;
  routedside = -1;
  cleartowers();
  deployleft = bgw / 5 + 2;
  deployright = bgw - deployleft;
  std::memset(bgobst, 0, sizeof bgobst);
  std::memset(bg, 0xff, sizeof bg);  // every slot -1
  resetbattleleaves();

  const int32_t cold = land[btlland].scales[scale_cold], death = land[btlland].scales[scale_death];
  btlsnow = btlrain = 0;
  btlwater = (landgeo[btlland].terrain & ter_sea) ? 1 : 0;
  if (findench(ench_perpetualstorm, -1, -1) >= 0 && rnd(100) < 50) {
    if (cold >= 1) btlsnow = 1;
    else if (cold == -1 || cold == 0) btlrain = 1;
  }
  if (cold > 0 && !btlwater && rnd(100) < 15 * cold) btlsnow = 1;
  if (!btlsnow && !btlwater && (cold == -1 || cold == 0) && rnd(100) < 5 - 5 * death) btlrain = 1;
}

// 1 when kingdom p's special theme has this name.
static int32_t hastheme(int32_t p, const char* name) {
  if (p < 0 || p >= maxvyr) return 0;
  const int32_t t = vyr[p].specvyr;
  if (t < 0 || t >= maxspecvyr || specvyr[t].name == nullptr) return 0;
  return strcasecmp(specvyr[t].name, name) == 0;
}

// The commander's unit made temporary, in the land, with full hit points.
static void tempcom(int32_t c, int32_t lnr) {
  if (c < 0) return;
  const int32_t u = com[c].unr;
  fatalif(u < 0 || u >= maxunits, "autodefence: bad unr");
  unit[u].tmp = 1;
  unit[u].lnr = static_cast<int16_t>(lnr);
  unit[u].hp = static_cast<int16_t>(getmaxhp(u));
  rosteradd(u);
}

namespace {
// The province defence of a nation: a first commander with troops of two
// kinds, and a second one with its own two, each with its multiplier in
// tenths of the land's defence (0 none; -1 no such type).
struct defrow {
  int32_t c1, u1, f1, u1b, f1b;
  int32_t c2, u2, f2, u2b, f2b;
};
}  // namespace

// The nation's defence row, by its theme where the theme changes it.
static defrow defencerow(int32_t p) {
  switch (p) {
    case 0:
      // The rule's "Human Blood" is the theme row named "Blood of Humans".
      if (hastheme(p, specvyr[SPV_BLOOD_OF_HUMANS].name)) return {992, 984, 10, -1, 0, 992, 987, 10, -1, 0};
      return {119, 372, 10, -1, 0, 119, 81, 10, -1, 0};
    case 1: return {102, 111, 10, -1, 0, 102, 107, 20, 208, 10};
    case 2: return {683, 30, 20, 50, 10, 683, 684, 10, -1, 0};
    case 3: return {54, 30, 10, 50, 10, 60, 31, 10, -1, 0};
    case 4:
      if (hastheme(p, "Black Forest")) return {240, 1015, 10, -1, 0, 1016, 1014, 10, -1, 0};
      return {240, 417, 10, -1, 0, 115, 73, 10, -1, 0};
    case 5: return {163, 168, 20, -1, 0, 169, 171, 10, -1, 0};
    case 6: return {13, 199, 10, 50, 10, 46, 24, 10, -1, 0};
    case 7: return {204, 130, 10, -1, 0, -1, 128, 10, -1, 0};
    case 8:
      if (getfeat(p, feat_ashenempire) > 0) return {198, 197, 10, -1, 0, 190, 192, 10, -1, 0};
      if (getfeat(p, feat_soulgate) > 0) return {676, 674, 10, -1, 0, 681, 672, 10, -1, 0};
      return {671, 662, 10, -1, 0, 671, 663, 10, -1, 0};
    case 9: return {148, 221, 10, -1, 0, 148, 218, 10, -1, 0};
    case 10:
      if (hastheme(p, "New Era")) return {699, 227, 20, 228, 10, 701, 229, 10, -1, 0};
      if (hastheme(p, "Carrion Woods")) return {314, 227, 10, 313, 10, 714, 229, 10, -1, 0};
      return {232, 227, 20, 239, 10, 231, 229, 10, -1, 0};
    case 11: return {422, 143, 10, -1, 0, 263, 145, 10, -1, 0};
    case 12: return {437, 277, 10, -1, 0, 274, 300, 5, -1, 0};
    case 13: return {445, 337, 10, 335, 10, 445, 336, 10, -1, 0};
    case 14: return {730, 720, 10, 722, 10, 731, 723, 10, 720, 10};
    case 15: return {805, 795, 10, -1, 0, 792, 794, 10, 797, 10};
    case 16: return {881, 878, 20, -1, 0, 892, 878, 30, -1, 0};
    // Commanders and militia for no nation of its own.
    default: return {34, 30, 20, -1, 0, -1, 31, 20, -1, 0};
  }
}

// The nation's own defence features replace the row's commanders, troops
// and multipliers.
static void ownfeatures(int32_t p, defrow* r) {
  const int32_t defcom1 = getfeat(p, feat_defcom1);
  if (defcom1 > 0) {
    r->c1 = defcom1;
    r->u1 = getfeat(p, feat_defunit1);
    dbgprint("Special defence, defcom1 %d\n", defcom1);
    r->f1 = r->f2 = 20;
    r->f1b = r->f2b = 0;
    r->c2 = r->u2 = -1;
  }
  const int32_t defmult1 = getfeat(p, feat_defmult1);
  if (defmult1 > 0) r->f1 = defmult1 / 10 * 10;
  const int32_t defcom2 = getfeat(p, feat_defcom2);
  if (defcom2 > 0) {
    r->c2 = defcom2;
    r->u2 = getfeat(p, feat_defunit2);
  }
  const int32_t defmult2 = getfeat(p, feat_defmult2);
  if (defmult2 > 0) r->f2 = defmult2 / 10 * 10;
}

// The owner's global enchantments add defenders when the land has a
// defence: Mechanical Militia, Guardians of the Deep at sea, and Fata
// Morgana's phantasms for c, the commander made last.
static void enchanteddefence(int32_t lnr, int32_t p, int32_t d, int32_t c) {
  if (findench(ench_mechanicalmilitia, -1, p) >= 0 && d > 0) {
    c = newcom(mon_mechanicalman, p);
    if (c >= 0) {
      tempcom(c, lnr);
      nt2c(c, mon_mechanicalman, 5);
      nt2c(c, mon_mechanicalman, 5);
    }
  }
  if (findench(ench_guardiansofthedeep, -1, p) >= 0 && (landgeo[lnr].terrain & ter_sea) && d > 0) {
    c = newcom(mon_seatroll, p);
    if (c >= 0) {
      tempcom(c, lnr);
      nt2c(c, mon_seaserpent, roll(4) - 1);
      nt2c(c, mon_lobster, roll(7) - 1);
      nt2c(c, MON_KRAKEN, roll(5) - 1);
      nt2c(c, mon_seatroll, roll(6) - 1);
    }
  }
  if (findench(ench_fatamorgana, -1, p) >= 0 && d > 0) {
    nt2c(c, mon_phantasmalwarrior, 15);
    nt2c(c, mon_phantasmalwarrior, 15);
    if (rnd(100) < 25) nt2c(c, mon_phantasmalwolf, roll(3));
  }
}

// The province's defenders for its owner by its defence value: the nation's
// row, its own features, the two commanders and the enchanted extras.
void autodefence(int32_t lnr) {
  fatalif(lnr < 0 || lnr >= maxlands, "autodefence: bad lnr");
  const int32_t p = land[lnr].owner;
  const int32_t d = land[lnr].defence;
  dbgprint("Creating auto defence for lnr%d p%d def%d\n", lnr, p, d);
  defrow r = defencerow(p);
  ownfeatures(p, &r);
  int32_t c = -1;
  if (d > 0) {
    c = newcom(r.c1, p);
    if (c >= 0) {
      tempcom(c, lnr);
      nt2c(c, r.u1, d * r.f1 / 10);
      if (r.f1b > 0) nt2c(c, r.u1b, d * r.f1b / 10);
    }
  }
  // From a defence of 20 on: the second commander (or the first when there
  // is none) with the second troops.
  if (d > 19) {
    if (r.c2 >= 0) c = newcom(r.c2, p);
    if (c >= 0 && r.u2 >= 0) {
      tempcom(c, lnr);
      nt2c(c, r.u2, (d - 19) * r.f2 / 10);
      if (r.f2b > 0) nt2c(c, r.u2b, (d - 19) * r.f2b / 10);
    }
  }
  enchanteddefence(lnr, p, d, c);
}

// n temporary units in a new battle squad the commander leads (its first
// squad when all five slots are taken): the squad, -1 when none was made.
int32_t nt2c(int32_t cnr, int32_t type, int32_t n) {
  if (cnr < 0 || n <= 0 || type < 0) return -1;
  fatalif(cnr >= maxcoms, "nt2c: bad cnr");
  const int32_t cu = com[cnr].unr;
  fatalif(cu < 0 || cu >= maxunits, "nt2c: bad unr");
  const int32_t owner = unit[cu].owner, lnr = unit[cu].lnr;
  int32_t s = newsquadnr(battlesquadside);
  if (lnr < 0 || lnr >= maxlands || s < 0) return -1;
  int32_t slot = -1;
  for (int32_t i = 0; i < 5 && slot < 0; i++)
    if (com[cnr].squads[i] == -1) slot = i;
  if (slot >= 0) com[cnr].squads[slot] = static_cast<int16_t>(s);
  else s = com[cnr].squads[0];
  newtempunits(type, owner, n, lnr, s);
  return s;
}

// count new units in the land and squad, temporary ones with full hit
// points: the last, -1 none.
static int32_t makeunits(int32_t type, int32_t owner, int32_t count, int32_t lnr, int32_t squad,
                         int32_t temp) {
  int32_t last = -1;
  for (int32_t i = 0; i < count; i++) {
    const int32_t u = newunit(type, owner);
    if (u < 0) break;
    unit[u].lnr = static_cast<int16_t>(lnr);
    unit[u].home = static_cast<int16_t>(lnr);
    setsnr(u, squad);
    if (temp) {
      unit[u].tmp = 1;
      unit[u].hp = static_cast<int16_t>(getmaxhp(u));
    }
    rosteradd(u);
    last = u;
  }
  return last;
}

int32_t newtempunits(int32_t type, int32_t owner, int32_t count, int32_t lnr, int32_t squad) {
  return makeunits(type, owner, count, lnr, squad, 1);
}

// count new units in the land, each joining the squad through the rules of
// the commander leading it: the last, -1 none.
int32_t newunitstosquad(int32_t type, int32_t owner, int32_t count, int32_t lnr, int32_t squad) {
  int32_t last = -1;
  const int32_t c = findsquadcom(squad);
  for (int32_t i = 0; i < count; i++) {
    const int32_t u = newunit(type, owner);
    if (u < 0) break;
    unit[u].lnr = static_cast<int16_t>(lnr);
    unit[u].home = static_cast<int16_t>(lnr);
    rosteradd(u);
    if (c >= 0) addtosquad(u, c, squad, 1);
    last = u;
  }
  return last;
}

// The type's level in exactly that path from the magic skill table.
int32_t getmagicskill2(int32_t type, int32_t path) {
  for (int32_t i = 0; i < maxmagicskills && magicskill[i].mnr >= 0; i++)
    if (magicskill[i].mnr == type && magicskill[i].path == path) return magicskill[i].level;
  return 0;
}

// The new unit of a summon or temporary commander put on the field; 1, or
// 0 when no squad number was left (the unit is discarded).
static int32_t fieldunit(int32_t u, int32_t x, int32_t y, int32_t squad) {
  unit[u].tmp = 1;
  unit[u].lnr = static_cast<int16_t>(btlland);
  rosteradd(u);
  unit[u].ap = static_cast<int16_t>(getmaxap(u, 1) / 2);
  if (squad == -1) {
    squad = newsquadnr(battlesquadside);
    if (squad < 0) {
      unit[u].hp = 0;
      unit[u].lnr = -1;
      return 0;
    }
  }
  setsnr(u, squad);
  placeanywhere(u, x, y);
  return 1;
}

// A summon near (x, y): the unit, or -1.
int32_t newtempunit(int32_t type, int32_t x, int32_t y, int32_t owner, int32_t squad) {
  fatalif(type < 0 || type >= maxmonsters, "newtempunit: bad mnr");
  const int32_t u = newunit(type, owner);
  if (u < 0) return -1;
  return fieldunit(u, x, y, squad) ? u : -1;
}

// A temporary commander near (x, y): the commander, or -1 (nothing kept).
int32_t ntc(int32_t type, int32_t x, int32_t y, int32_t owner) {
  const int32_t c = newcom(type, owner);
  if (c < 0) return -1;
  const int32_t u = com[c].unr;
  fatalif(u < 0 || u >= maxunits, "ntc: bad u");
  if (!fieldunit(u, x, y, -1)) {
    clearcom(c);
    unit[u].cnr = -1;
    return -1;
  }
  return c;
}

// The side's loose units of the battle land join one new battle squad.
void cms(int32_t side) {
  const int32_t s = newsquadnr(battlesquadside);
  fatalif(s < 0, "cms failed");
  for (int32_t u = 0; u <= highestunit; u++) {
    unit_t& v = unit[u];
    if (v.owner == side && v.lnr == btlland && v.hp > 0 && v.snr == -1 && unit2com(u) < 0)
      setsnr(u, s);
  }
}

// Each commander's carried blood slaves (not at sea) become a squad guarding
// it.
void css(int32_t side) {
  fatalif(side < 0 || side >= maxkingdoms, "css: bad player");
  if (landgeo[btlland].terrain & ter_sea) return;
  for (int32_t c = 0; c <= highestcom; c++) {
    const int32_t cu = com[c].unr;
    if (cu < 0 || cu > highestunit) continue;
    if (unit[cu].owner != side || unit[cu].lnr != btlland || unit[cu].hp < 1) continue;
    const int32_t n = com[c].gems[path_blood];
    if (n <= 0) continue;
    const int32_t s = newsquadnr(battlesquadside);
    if (s < 0) continue;
    newunits(MON_BLOOD_SLAVE, side, n, btlland, s);
    com[c].gems[path_blood] = 0;
    setsquadorder(s, bo_guard, cu, -1, -1);
  }
}

// A spell by name, -1 when the table has none (logged).
static int32_t findspell(const char* name) {
  for (int32_t i = 0; i < maxspells && spell[i].name; i++) {
    if (strcasecmp(spell[i].name, "end") == 0) break;
    if (strcasecmp(spell[i].name, name) == 0) return i;
  }
  dbgprint("*** Warning: no spell %s\n", name);
  return -1;
}

// The spell Nethgul's item casts this time.
static const char* nethgulspell() {
  if (rnd(100) < 10) return "Enslave Mind";
  if (rnd(100) < 20) return "Horror Mark";
  if (rnd(100) < 5) return "Blink";
  if (rnd(100) < 15) return "Body Ethereal";
  if (rnd(100) < 20) return "Soul Slay";
  if (rnd(100) < 20) return "Paralyze";
  return "Mind Burn";
}

// One automatic cast of spell sp by commander c: aimed spells go where the
// spell choice scores them best, others at the caster's own square.
static void autocast(int32_t c, int32_t sp, int32_t perturn, const char* itemname) {
  if (sp < 0 || sp >= maxspells) return;
  const int32_t u = com[c].unr;
  int32_t x = unit[u].x, y = unit[u].y;
  const int32_t e = spell[sp].effect;
  if (e == eff_damage || e == eff_fatigue || e == eff_drain || e == eff_enchant || e == eff_afflict ||
      e == eff_enchant2 || e == eff_enslave) {
    const int32_t score = evalspell(c, sp, 1, btlround, 0, &x, &y);
    if (score <= 0 || x <= 0 || y <= 0) return;
    if (perturn && itemname) {
      battlemsg("%s casts %s", itemname, spell[sp].name);
      drawbattle();
    }
  }
  castspell(c, sp, 0, x, y, cast_itemauto, showbattle);
}

// The side's commanders' automatic spells: at set-up (mode 0) the Lord of
// the Plague Wind's Storm, items casting once and a unit's own start spell;
// every turn (mode 1) the items of ability 133, as often as its value says.
void itemautospells(int32_t side, int32_t mode) {
  for (int32_t c = 0; c <= highestcom; c++) {
    const int32_t u = com[c].unr;
    if (u < 0 || u > highestunit) continue;
    if (unit[u].owner != side || unit[u].lnr != btlland || unit[u].hp < 1) continue;
    if (unit[u].type == MON_LORD_OF_THE_PLAGUE_WIND && mode == 0) {
      const int32_t sp = findspell("Storm");
      if (sp >= 0) castspell(c, sp, 0, unit[u].x, unit[u].y, cast_itemauto, showbattle);
    }
    for (int32_t a = 0; a < 8; a++) {
      const int32_t it = com[c].items[a];
      if (it <= 0 || it >= maxitems || item[it].spell == nullptr || item[it].spell[0] == 0) continue;
      int32_t times;
      if (item[it].speck[0] == ab_turnspell) times = mode == 1 ? item[it].specv[0] : 0;
      else times = mode == 0 ? 1 : 0;
      for (int32_t k = 0; k < times; k++) {
        if (unit[u].hp < 1) break;
        dbgprint("item %s casting autospell %s (cr%d)\n", item[it].name, item[it].spell, mode);
        const char* name = item[it].spell;
        if (strcasecmp(name, "Nethgul") == 0) {
          name = nethgulspell();
          dbgprint("Autospell is %s\n", name);
        }
        autocast(c, findspell(name), mode == 1, item[it].name);
      }
    }
    if (mode == 0 && unit[u].hp > 0) {
      const int32_t sp = getunitfx(u, ab_startspell, 0);
      if (sp > 0 && sp < maxspells) autocast(c, sp, 0, nullptr);
    }
  }
}

// Squads for loose units and blood slaves, placement, the two set-up turns
// and the set-up item spells.
void setupbtl(int32_t lnr, int32_t defender, int32_t attacker) {
  fatalif(lnr < 0 || lnr >= maxlands, "setupbtl: bad lnr");
  cms(defender);
  cms(attacker);
  css(defender);
  css(attacker);
  autoplacement(defender, lnr, 1);
  autoplacement(attacker, lnr, 0);
  newround(attacker, 1, 0);
  newround(defender, 1, 0);
  itemautospells(defender, 0);
  itemautospells(attacker, 0);
  if (dbglevel >= 1) dbgprint("setupsquads end (check=%d)\n", static_cast<int32_t>(battlechecksum()));
}

// 1 when v is a living blood slave of the caster's owner in the battle land
// within 8 squares of the caster.
static bool slaveinreach(const unit_t& v, const unit_t& caster) {
  return v.type == MON_BLOOD_SLAVE && v.hp > 0 && v.owner == caster.owner && v.lnr == btlland &&
         std::abs(v.x - caster.x) <= 8 && std::abs(v.y - caster.y) <= 8;
}

// The blood slaves in the caster's reach.
int32_t nofslaves(int32_t cnr) {
  fatalif(cnr < 0 || cnr >= maxcoms, "nofslaves: bad cnr");
  const int32_t cu = com[cnr].unr;
  fatalif(cu < 0 || cu >= maxunits, "nofslaves: bad u");
  int32_t n = 0;
  for (int32_t u = 0; u <= highestunit; u++) {
    const unit_t& v = unit[u];
    if (slaveinreach(v, unit[cu])) n++;
  }
  return n;
}

// Up to n of the blood slaves in reach killed: the number that died.
int32_t killslaves(int32_t cnr, int32_t n) {
  fatalif(cnr < 0 || cnr >= maxcoms, "killslaves: bad cnr");
  const int32_t cu = com[cnr].unr;
  fatalif(cu < 0 || cu >= maxunits, "killslaves: bad u");
  int32_t killed = 0;
  for (int32_t u = 0; u <= highestunit && killed < n; u++) {
    const unit_t& v = unit[u];
    if (slaveinreach(v, unit[cu])) killed += damage(u, 9999, 0);
  }
  return killed;
}

// Clears one temporary unit and the commander record it carries; it leaves
// its squad, so no dead record stays in a commander's squad.
static void removetemp(int32_t u) {
  const int32_t c = unit[u].cnr;
  if (c >= 0 && c < maxcoms && com[c].unr == u) clearcom(c);
  unit[u].tmp = 0;
  unit[u].hp = -1;
  unit[u].lnr = -1;
  unit[u].cnr = -1;
  setsnr(u, -1);
}

// Temporary units of the land (or of none) removed, a raised Soulless giving
// its corpse back; with arena also the gladiators.
void ratu(int32_t lnr, int32_t arena) {
  dbgprint("Remove all temp units\n");
  battle_incheck();
  fatalif(lnr < 0, "ratu: bad lnr");
  for (int32_t u = 0; u <= highestunit; u++) {
    unit_t& v = unit[u];
    if (v.tmp && (v.lnr == lnr || v.lnr == -1)) {
      const int32_t t = v.type;
      if (soullesscorpse(t) && lnr < maxlands) land[lnr].corpses++;
      removetemp(u);
    } else if (arena && (v.type == mon_gladiator || v.type == mon_gladiator2) && v.hp > 0 && (v.lnr == lnr || v.lnr == lnr_away)) {
      removetemp(u);
    }
  }
  battle_incheck();
  dbgprint("  done\n");
}
