// The computer player's driver: the pass list, the task rule and the tests
// the passes share.
#include "host/ai.h"

#include <cstdarg>
#include <cstdio>

#include "battle/strength.h"
#include "core/capacity.h"
#include "core/ordercodes.h"
#include "core/runtime.h"
#include "core/squads.h"
#include "core/tables.h"
#include "host/income.h"
#include "host/orders.h"
#include "host/pathfind.h"
#include "host/progress.h"

int32_t aigood[maxcoms];
int32_t airesearchbonus = 0;
int32_t airesbonus = 0;
void (*ai_grouphook)(int32_t knr, int32_t group) = nullptr;

namespace {

// The god may move once one of these research levels is reached.
struct godschool_t {
  int32_t school;  // research school
  int32_t level;
};
constexpr int32_t sch_conjuration = 0, sch_alteration = 1, sch_evocation = 2;
constexpr int32_t sch_construction = 3, sch_enchantment = 4, sch_thaumaturgy = 5;
constexpr godschool_t godschools[] = {
    {sch_alteration, 2},   {sch_evocation, 3},    {sch_enchantment, 2},
    {sch_thaumaturgy, 3},  {sch_construction, 9}, {sch_conjuration, 5},
};
// The god's army strength below which it stays home.
constexpr int32_t godminstr = 100;
// The nation whose god never leaves.
constexpr int32_t knr_undead = 8;

// Ends a group of passes: the progress screen, and the benchmark's hook.
void endgroup(int32_t knr, int32_t group, int32_t refresh) {
  if (refresh) refreshwaitscreen();
  if (ai_grouphook) ai_grouphook(knr, group);
}

}  // namespace

// Gives a commander a task by the task rule; 1 given, 0 kept.
int32_t ai_settask(int32_t cnr, int32_t v, const aitask_t& t, int32_t level, const char* fmt, ...) {
  fatalif(cnr < 0 || cnr >= maxcoms, "ai_settask: bad cnr");
  if (v <= aigood[cnr]) return 0;
  if (!rho(cnr)) return 0;
  com_t& c = com[cnr];
  c.ordercode = static_cast<int8_t>(t.code);
  c.hosta1 = static_cast<int16_t>(t.a1);
  c.hosta2 = static_cast<int16_t>(t.a2);
  c.hosta3 = static_cast<int16_t>(t.a3);
  const int32_t owner = unit[c.unr].owner;
  if (owner >= 0 && owner < maxkingdoms) {
    kingdom_t& k = kingdom[owner];
    k.gold -= t.gold;
    for (int32_t p = 0; p < 8; p++) k.kgems[p] = static_cast<int16_t>(k.kgems[p] - t.gems[p]);
  }
  aigood[cnr] = v;
  if (dbglevel >= level && fmt) {
    char buf[1000];
    va_list ap;
    va_start(ap, fmt);
    vsnprintf(buf, sizeof buf, fmt, ap);
    va_end(ap);
    if (level <= 1)
      dbgprint("%s", buf);
    else
      dbgprint2("%s", buf);
  }
  return 1;
}

void ai_cleargood() {
  for (int32_t c = 0; c <= highestcom && c < maxcoms; c++) aigood[c] = 0;
}

// A fort holder below 0 or of the special sides is nobody's ally.
int32_t ai_hostileland(int32_t knr, int32_t lnr) {
  fatalif(lnr < 0 || lnr >= maxlands, "ai_hostileland: bad lnr");
  const int32_t h = land[lnr].fortholder;
  if (h == knr) return 0;
  if (h < 0 || h >= maxplayers) return 1;
  return knr >= 0 && knr < maxplayers && warmatrix[knr][h] > 0;
}

int32_t ai_canenter(int32_t lnr, uint32_t mb) {
  fatalif(lnr < 0 || lnr >= maxlands, "ai_canenter: bad lnr");
  if (landgeo[lnr].terrain & ter_sea) return (mb & mb_sea) != 0;
  return (mb & mb_land) != 0;
}

// Free: it has a unit, builds no fort, is not immobile, and is not the god
// unless the god is strong and its nation has the research to leave.
int32_t ai_comfree(int32_t cnr) {
  if (cnr < 0 || cnr >= maxcoms) return 0;
  const int32_t unr = com[cnr].unr;
  if (unr < 0 || unr >= maxunits) return 0;
  if (com[cnr].ordercode == oc_buildfort) return 0;
  const int32_t mnr = unit[unr].type;
  fatalif(mnr < 0 || mnr >= maxmonsters, "ai_comfree: bad type");
  if (monster[mnr].flags & mf_immobile) return 0;
  const int32_t owner = unit[unr].owner;
  if (owner < 0 || owner >= maxkingdoms || kingdom[owner].king_cnr != cnr) return 1;
  if (aicomstr(cnr) < godminstr || owner == knr_undead) return 0;
  for (const godschool_t& g : godschools)
    if (research[owner].rlevel[g.school] >= g.level) return 1;
  return 0;
}

// One computer turn: the passes in their groups, each group ending with a
// refresh of the progress screen. The squad index and the per-land unit
// index are on throughout.
void ai_turn(int32_t knr) {
  fatalif(knr < 0 || knr >= maxplayers, "ai_turn: bad knr");
  dbgprint2("-- AI running %s (turn %d) --\n", nation[knr].name, turnnbr);
  refreshwaitscreen();
  ai_cleargood();
  sqindexscope squads;
  landunitsscope lands;
  aicachescope armies;

  ai_levelbonus(knr);
  ai_diplomacy(knr);
  ai_items(knr);
  armies.startleaders();
  ai_depositgems(knr);
  ai_arena(knr);
  ai_prophet(knr);
  endgroup(knr, 1, 1);

  ai_armies(knr);
  armies.start();
  ai_breaksiege(knr);
  ai_stormcastle(knr);
  ai_buildlab(knr);
  ai_buildtemple(knr);
  ai_search(knr);
  ai_callgod(knr);
  ai_forge(knr);
  endgroup(knr, 2, 1);

  ai_rituals(knr);
  ai_makemonster(knr);
  ai_captureslaves(knr);
  ai_researchshares(knr);
  ai_research(knr);
  ai_bloodhunt(knr);
  ai_train(knr);
  endgroup(knr, 3, 1);

  ai_magnet(knr, kingdom[knr].aitarget[ait_first], 4);
  ai_reanimate(knr);
  endgroup(knr, 4, 1);

  ai_sneak(knr);
  endgroup(knr, 5, 1);

  ai_attack(knr);
  ai_recruitcom(knr, 1, 10);
  ai_recruitcom(knr, 0, 10);
  ai_recruit(knr, 1, 100, 7);
  ai_recruitcom(knr, 1, 0);
  ai_mercs(knr);
  ai_recruit(knr, 0, 500, 1);
  ai_recruit(knr, 1, 100, 15);
  ai_landdefence(knr);
  ai_recruit(knr, 0, 250, 3);
  ai_assassins(knr);
  endgroup(knr, 6, 1);

  ai_movetoarmies(knr);
  endgroup(knr, 7, 1);

  ai_magnet(knr, kingdom[knr].aitarget[ait_second], 7);
  endgroup(knr, 8, 1);

  ai_movetofront(knr);
  endgroup(knr, 9, 1);

  ai_randmove(knr);
  ai_preach(knr);
  ai_patrol(knr);
  ai_entersite(knr);
  ai_tax(knr);
  ai_sellgems(knr);
  endgroup(knr, 10, 0);
}
