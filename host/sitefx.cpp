// The Vyrlance effects and site effects phases and the land effect routine.
#include "host/sitefx.h"

#include <algorithm>

#include "battle/afflictions.h"
#include "battle/damage.h"
#include "battle/effects.h"
#include "core/combat.h"
#include "core/create.h"
#include "core/general.h"
#include "core/msg.h"
#include "core/paths.h"
#include "core/records.h"
#include "core/rnd.h"
#include "core/runtime.h"
#include "core/tables.h"
#include "host/income.h"
#include "host/phases.h"
#include "host/room.h"

namespace {

constexpr int32_t maxunrest = 500;
constexpr int32_t scalemin = -3, scalemax = 3;
constexpr int32_t spawnroom = 1000;   // units that must fit for full spawns
constexpr int32_t holydamage = 10;    // the holy strikes' harm
constexpr int32_t capitalghosts = 90; // chance of a legionary in the god's capital
constexpr int32_t fortghosts = 66;    // in another fort
// These rows are switch cases, not chances. They sit well above the small rows that rnd(v) opens,
// so a fort or capital roll can pick its own troops by overwriting r.
constexpr int32_t legionrow = 90;     // r of the legionaries: 90..95
constexpr int32_t fortspectres = 20;  // r of the fort's spectres: 20..22
constexpr int32_t tribunerow = 40;
constexpr uint32_t swampfeverimmune = mf_swampsurvival | mf_coldblood | mf_inanimate;
constexpr uint32_t holyundeadflags = ef_onlyundead | ef_mrneg | ef_an;
constexpr uint32_t holyfireflags = ef_mrneg | ef_an | ef_undeaddemon;

// The clamp runs in 64 bits, so a difference such as unrest - value is bounded before it is
// narrowed.
int32_t held(int64_t v, int64_t lo, int64_t hi) { return (int32_t)std::clamp(v, lo, hi); }

// 1 for a sea land.
int32_t issea(int32_t lnr) { return (landgeo[lnr].terrain & ter_sea) != 0; }

// A monster of type m for knr in the land.
void monsterin(int32_t m, int32_t knr, int32_t lnr) {
  // Each popgang in these helpers and in spectres is followed by econunits.touch for the same
  // land; keep the two together when adding a spawn.
  popgang(m, -1, 1, knr, lnr);
  econunits.touch(lnr);
}

// A commander of type c for knr in the land.
void commanderin(int32_t c, int32_t knr, int32_t lnr) {
  popgang(-1, c, 0, knr, lnr);
  econunits.touch(lnr);
}

// One corpse of the land used (the first counter when it has any): 1, or 0
// when there is none.
int32_t usecorpse(land_t& l) {
  // A call that succeeds spends the corpse, so callers put it last in their conditions: a failed
  // roll or a sea land must not cost one.
  if (l.corpses > 0) {
    l.corpses--;
    return 1;
  }
  if (l.corpses2 > 0) {
    l.corpses2--;
    return 1;
  }
  return 0;
}

// The ghost legion of a god's own land.
void ghostlegion(int32_t knr, int32_t lnr, int32_t room) {
  land_t& l = land[lnr];
  const int32_t v = l.vyrstrength;
  // With v 5, a temple and richness 2 this is 2 + 2 + 8 = 12 spawn rolls. Without room the legion
  // shrinks to a single roll rather than none.
  int32_t n = v / 2 + 2 + (l.temple ? 4 * gameinfo.richness : 0);
  if (!room) n = 1;
  const int32_t sea = issea(lnr);
  const int32_t capital = knr >= 0 && knr < maxkingdoms && kingdom[knr].capital == lnr;
  for (int32_t i = 0; i < n; i++) {
    int32_t r = rnd(v);
    // A capital that also has a fort gets a second chance when the first roll fails: 90 percent,
    // then 66 percent of the remaining 10, about 97 percent in all. Otherwise r keeps the row
    // drawn from the land's strength.
    if (capital && rnd(100) < capitalghosts)
      r = legionrow + rnd(6);
    else if (l.fort > 0 && rnd(100) < fortghosts)
      r = legionrow + rnd(6);
    // Strength decides which rows can come up: v 3 reaches only rows 0 to 2, while the default row
    // needs a strength of at least 12 unless a legion row was drawn.
    switch (r) {
      case 0:
        // The percentage is rolled before the sea test, so a sea land uses the same number of
        // random draws as dry land. Swapping the two would shift every later draw.
        if (rnd(100) < 50 && !sea) monsterin(mon_ghoul, knr, lnr);
        break;
      case 1:
      case 3:
        monsterin(mon_soulless, knr, lnr);
        break;
      case 2: case 4: case 6: case 7: case 9: case 10:
        monsterin(mon_longdead + rnd(6), knr, lnr);
        if (rnd(100) < 3) commanderin(mon_moundking190, knr, lnr);
        break;
      case 5:
      case 8:
        if (rnd(100) < 50 && !sea) monsterin(mon_longdeadhorseman, knr, lnr);
        if (rnd(100) < 1) commanderin(mon_moundking188, knr, lnr);
        break;
      case legionrow:
      case legionrow + 1:
        monsterin(mon_longdeadvelite, knr, lnr);
        break;
      case legionrow + 2: case legionrow + 3: case legionrow + 4:
        monsterin(mon_longdeadlegionnaire, knr, lnr);
        if (rnd(100) < 1) commanderin(mon_censor, knr, lnr);
        break;
      default:
        if (rnd(100) < 50 && !sea) monsterin(mon_knightofsepulchre, knr, lnr);
        break;
    }
  }
}

// The spectres of a god's fort in its own Vyrlance.
void spectres(int32_t knr, int32_t lnr, int32_t room) {
  land_t& l = land[lnr];
  const int32_t v = l.vyrstrength;
  const int32_t attempts = 2 * gameinfo.richness;
  // Chance in twenty that an attempt succeeds: v 5 gives 10, so half of them, and from v 15 on
  // none fails. Without room it is 1 in 20.
  const int32_t c = room ? v + 5 : 1;
  for (int32_t i = 0; i < attempts; i++) {
    // Without a temple r stays 0, so the land can yield only spirits paid for with corpses.
    int32_t r = 0;
    if (l.temple) {
      r = rnd(std::min(v, 5));
      // Later rolls override earlier ones: a fort replaces the ordinary row 0 to 4 three times in
      // four, and the tribune, tried last, replaces either.
      if (l.fort > 0 && rnd(100) < 75) r = fortspectres + rnd(3);
      if (v >= 2 && rnd(100) < 5) r = tribunerow;
    }
    if (rnd(20) >= c) continue;
    switch (r) {
      case 0:
        if (usecorpse(l)) monsterin(mon_dispossessedspirit, knr, lnr);
        break;
      case 1:
        monsterin(mon_shadow, knr, lnr);
        break;
      case 2:
        monsterin(rnd(100) < 20 ? mon_shadebeast : mon_shade, knr, lnr);
        break;
      case 3:
        if (l.population > 0) {
          monsterin(mon_apparition, knr, lnr);
          // The apparition costs ten people. The floor keeps a population of 7 from wrapping round
          // in the unsigned field.
          l.population = (uint16_t)std::max(0, l.population - 10);
        }
        break;
      case 4:
        monsterin(rnd(100) < 5 ? mon_wailinglady : mon_ghost, knr, lnr);
        break;
      case fortspectres:
      case fortspectres + 1:
        if (rnd(100) < 20) monsterin(mon_spectralstandard, knr, lnr);
        // Called directly because monsterin makes only one; the size of this gang comes from
        // openroll.
        popgang(mon_spectrallegionnaire, -1, openroll(6), knr, lnr);
        econunits.touch(lnr);
        break;
      case fortspectres + 2:
        monsterin(mon_spectralvelite, knr, lnr);
        break;
      case tribunerow:
        commanderin(mon_shadowtribune, knr, lnr);
        break;
      default:
        break;
    }
  }
}

// The creatures of a god's forest.
void forestspawns(int32_t knr, int32_t lnr) {
  land_t& l = land[lnr];
  const int32_t v = l.vyrstrength, death = l.scales[scale_death], drain = l.scales[scale_drain];
  const int32_t sea = issea(lnr), forest = (landgeo[lnr].terrain & ter_forest) != 0;
  // With v 6 and death 2 the chance is 4 in 10. The mandragora's share is 1 percent at neutral
  // scales, 7 percent with both at -3, and nothing once drain and death add up to 1 or more.
  if (rnd(10) < v - death && !sea && usecorpse(l))
    monsterin(rnd(100) < 1 - drain - death ? mon_mandragora : mon_manikin, knr, lnr);
  if (rnd(12) < v - 2 * death && forest && !sea) {
    int32_t m = forestmonster(knr, lnr, 2 - drain - death);
    // Manikins and mandragoras are swapped for carrion beast 715 or 716, so within this routine
    // those two types come only from the step above, which spends a corpse.
    if (m == mon_manikin || m == mon_mandragora) m = mon_carrionbeast715 + rnd(2);
    monsterin(m, knr, lnr);
  }
  if (rnd(100) < v - death && forest && !sea && l.temple)
    monsterin(mon_sagittariancarcass, knr, lnr);
}

// Each unit in the land: with chance percent the afflictions bit is set.
void afflictall(int32_t lnr, int32_t chance, uint32_t bit) {
  econunits.each(lnr, [&](int32_t u) {
    if (rnd(100) < chance) unit[u].aff |= bit;
  });
}

// The holy strikes on the land's units of the flagged types; the owner of
// the last one struck is told.
void holystrike(int32_t lnr, int32_t chance, uint32_t types, uint32_t flags, const char* text) {
  int32_t last = -1;
  econunits.each(lnr, [&](int32_t u) {
    // The type is tested first, so units of other types use no random draw.
    if (!(monster[unit[u].type].flags & types) || rnd(100) >= chance) return;
    // The owner is noted before the hit lands. Only one nation gets the message, even when units
    // of several were struck.
    last = unit[u].owner;
    hitunit(-1, u, holydamage, eff_damage, (int32_t)flags, 1, path_holy);
  });
  if (last >= 0 && last < maxplayers) t2msg(newmsg(-1, last, msg_land, lnr), text, land[lnr].name);
}

}  // namespace

int32_t forestmonster(int32_t knr, int32_t lnr, int32_t chance) {
  (void)knr;
  (void)lnr;
  static const int32_t greater[5] = {mon_mandragora, mon_carrionbeast718, mon_minotaurmanikin,
                                     mon_carrionbeast1006, mon_sagittariancarcass};
  static const int32_t lesser[6] = {mon_manikin,         mon_satyrmanikin,     mon_harpymanikin,
                                    mon_carrionbeast715, mon_carrionbeast716, mon_carrionbeast717};
  // A chance of 0 or less, which high drain and death scales can produce, always leads to the
  // lesser list.
  if (rnd(100) < chance) return greater[rnd(5)];
  return lesser[rnd(6)];
}

void dofeat(int32_t knr, int32_t lnr, int32_t kind, int32_t value) {
  fatalif(lnr < 0 || lnr >= maxlands, "dofeat: bad lnr");
  land_t& l = land[lnr];
  const int32_t v = l.vyrstrength;
  const int32_t god = knr >= 0;  // a theme's effect: the kinds tied to its god may act
  // The god test matters: a site passes knr -1, which would otherwise match a land whose vyrowner
  // is -1.
  const int32_t inown = god && l.vyrowner == knr;
  switch (kind) {
    case lf_morale:
      dbgprint2("  changing morale in lnr %d\n", lnr);
      // A positive value calms the land and a negative one stirs it up: unrest 20 with value 30
      // becomes 0, with value -30 it becomes 50.
      l.unrest = (int16_t)held((int64_t)l.unrest - value, 0, maxunrest);
      break;
    case lf_disease:
      dbgprint2("  disease in lnr %d\n", lnr);
      afflictall(lnr, value, ua_diseased);
      break;
    case lf_horrormark:
      dbgprint2("  horror marking in lnr %d\n", lnr);
      afflictall(lnr, value, ua_horrormark);
      break;
    case lf_decscale:
    case lf_incscale:
      // Here value is the index of a scale, 0 to 5, not an amount. The scale moves by one step,
      // half the time, and stops at -3 or 3.
      if (rnd(100) >= 50 || value < 0 || value >= 6) break;
      dbgprint2(kind == lf_decscale ? "  decscale in lnr %d\n" : "  incscale in lnr %d\n", lnr);
      if (kind == lf_decscale)
        l.scales[value] = (int8_t)std::max(scalemin, l.scales[value] - 1);
      else
        l.scales[value] = (int8_t)std::min(scalemax, l.scales[value] + 1);
      break;
    case lf_deathtoll:
      if (inown && v >= 1) {
        // The value is a percentage per point of strength: 1000 people, v 5 and value 2 lose 100.
        // The clamp keeps the loss between nothing and the whole population.
        const int64_t loss = std::clamp<int64_t>((int64_t)l.population * v * value / 100, 0, l.population);
        l.population = (uint16_t)(l.population - loss);
        // The dead become corpses, capped at what the 16-bit counter holds.
        l.corpses = (int16_t)held(l.corpses + loss, -32768, 32767);
      }
      break;
    case lf_ghostlegion:
      // Room is asked once, before the first spawn, and the answer holds for the whole batch.
      if (inown && l.owner == knr) ghostlegion(knr, lnr, roomforunits(spawnroom));
      break;
    case lf_spectres:
      // Spectres follow whoever holds the fort, not the land's owner as the ghost legion does.
      if (inown && l.fortholder == knr && v >= 1) spectres(knr, lnr, roomforunits(spawnroom));
      break;
    case lf_swampfever:
      if (!inown || v < 1) break;
      econunits.each(lnr, [&](int32_t u) {
        // The risk grows with strength: v 6 gives 6 in 75, or 8 percent, for each unit that is not
        // immune.
        if (!(monster[unit[u].type].flags & swampfeverimmune) && rnd(75) < v)
          unit[u].aff |= ua_diseased;
      });
      break;
    case lf_undeadkill:
      dbgprint2("  undead kill in lnr %d\n", lnr);
      holystrike(lnr, value, mf_undead, holyundeadflags,
                 "Your undead troops in %s are being killed by a holy force native to this "
                 "province.");
      break;
    case lf_holyfire:
      dbgprint2("  demon/undead kill in lnr %d\n", lnr);
      holystrike(lnr, value, mf_undead | mf_demon, holyfireflags,
                 "Your undead and demonic troops in %s are being struck by holy fire.");
      break;
    case lf_forest:
      if (inown && l.owner == knr) forestspawns(knr, lnr);
      break;
    case lf_healing:
      dbgprint2("  healing in lnr %d\n", lnr);
      econunits.each(lnr, [&](int32_t u) {
        if (!(unit[u].aff & ua_starving) && rnd(100) < value) cureoneaffliction(u);
      });
      break;
    case lf_curse:
      dbgprint2("  cursing in lnr %d\n", lnr);
      afflictall(lnr, value, ua_cursed);
      break;
    default:
      break;
  }
}

// The Vyrlance effects phase: every land's unrest, corpses and people, and
// the theme of the god whose Vyrlance holds it.
void host_vyrlancefx() {
  dbgprint2("host: vyrlancefx\n");
  // Must outlive the loop, since the effects walk and touch the per-land index through econunits.
  const landunitsscope index;
  for (int32_t lnr = 1; lnr <= highestland && lnr < maxlands; lnr++) {
    land_t& l = land[lnr];
    const int32_t v = l.vyrstrength, d = l.vyrowner;
    l.corpses = (int16_t)std::max<int32_t>(l.corpses, 0);
    l.corpses2 = (int16_t)std::max<int32_t>(l.corpses2, 0);
    int32_t unrest = l.unrest - rnd(3);
    // Foreign Vyrlance adds half its strength rounded up: v 5 adds 3, against the 0 to 2 that
    // rnd(3) takes off.
    if (l.owner != d && v > 0) unrest += (v + 1) / 2;
    unrest = std::clamp(unrest, 0, maxunrest);
    // Unrest may not exceed the number of people, so an empty land has none. The population used
    // is the one before this turn's Death change.
    l.unrest = (int16_t)std::min<int32_t>(unrest, l.population);
    // Decay comes before the theme, so corpses a death toll adds below are not reduced until the
    // next run. Whole-number division turns 10 into 6 and 1 into 0.
    l.corpses = (int16_t)(l.corpses * 2 / 3);
    l.corpses2 = (int16_t)(l.corpses2 * 2 / 3);
    const int64_t death = l.scales[scale_death];
    const int64_t pop = l.population;
    int64_t change = 0;
    // Division cuts toward zero, so 500 is added or subtracted by sign to round to the nearest:
    // 1500 gives 2 and -1500 gives -2. A positive scale shrinks the population, a negative one
    // makes it grow.
    if (death > 0) change = (death * pop * deathdeath + 500) / 1000;
    if (death < 0) change = (death * pop * deathdeath - 500) / 1000;
    l.population = (uint16_t)held(pop - change, 0, 65535);
    if (d < 0 || d >= maxvyr || v <= 0) continue;
    const int32_t sd = vyr[d].specvyr;
    fatalif(sd < 0 || sd >= maxspecvyr, "host_vyrlancefx: bad sd");
    // The list ends at its first zero kind or after 18 entries. Entries run in order, each seeing
    // the corpses, people and scales the one before left.
    for (int32_t i = 0; i < 18 && specvyr[sd].featk[i] != 0; i++)
      dofeat(d, lnr, specvyr[sd].featk[i], specvyr[sd].featv[i]);
  }
}

// The site effects phase: every kind of every site of every land.
void host_featfx() {
  dbgprint2("host: featfx (highestland %d)\n", highestland);
  const landunitsscope index;
  for (int32_t lnr = 1; lnr <= highestland && lnr < maxlands; lnr++)
    for (int32_t s = 0; s < landsites && land[lnr].sites[s] >= 1; s++) {
      const int32_t row = land[lnr].sites[s];
      // Only the upper bound needs a test, because the loop already stops at the first site below
      // 1.
      fatalif(row >= maxsites, "host_featfx: bad site");
      for (int32_t k = 0; k < 5 && site[row].featk[k] >= 1; k++)
        dofeat(-1, lnr, site[row].featk[k], site[row].featv[k]);
    }
}
