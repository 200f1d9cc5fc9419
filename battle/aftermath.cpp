// The end of a battle and the random pickers of commanders and units.
#include "battle/aftermath.h"

#include "core/abilities.h"
#include "core/battlefx.h"
#include "core/msg.h"
#include "core/paths.h"
#include "core/queries.h"
#include "core/records.h"
#include "core/rnd.h"
#include "core/runtime.h"
#include "core/squads.h"
#include "core/tables.h"
#include "tablerows.h"

#include "battle/afflictions.h"
#include "battle/damage.h"
#include "battle/driver.h"
#include "battle/grid.h"
#include "battle/melee.h"
#include "battle/morale.h"
#include "battle/noncombat.h"
#include "battle/setup.h"
#include "battle/sprites.h"
#include "battle/state.h"
#include "battle/unitfx.h"

namespace {
// Counts the candidates, draws one and finds it again.
template <class P>
int32_t pickone(int32_t n, P pred, const char* err) {
  int32_t count = 0;
  for (int32_t i = 0; i <= n; i++)
    if (pred(i)) count++;
  if (count == 0) return -1;
  int32_t k = rnd(count);
  for (int32_t i = 0; i <= n; i++)
    if (pred(i) && k-- == 0) return i;
  fatal(err);
  return -1;
}

// 1 when commander c has a living unit in the land and takes part in battle
// (a noncombatant only with takenon set).
int32_t comhere(int32_t c, int32_t lnr, int32_t takenon) {
  const int32_t u = com[c].unr;
  if (u < 0 || u > highestunit || unit[u].hp < 1 || unit[u].lnr != lnr) return 0;
  return takenon || !noncombatant(u);
}
}  // namespace

// The random pickers: one rnd over the units or commanders that qualify,
// -1 when none does.
int32_t randcom(int32_t lnr, int32_t owner, int32_t takenon) {
  fatalif(lnr < 0 || lnr >= maxlands, "randcom: bad lnr");
  return pickone(
      highestcom,
      [&](int32_t c) { return comhere(c, lnr, takenon) && (owner < 0 || unit[com[c].unr].owner == owner); },
      "randomcom: error");
}

int32_t randenmcom(int32_t lnr, int32_t owner, int32_t takenon) {
  fatalif(lnr < 0 || lnr >= maxlands, "randenmcom: bad lnr");
  return pickone(
      highestcom, [&](int32_t c) { return comhere(c, lnr, takenon) && unit[com[c].unr].owner != owner; },
      "randenmcom: error");
}

int32_t randenmunit(int32_t lnr, int32_t owner) {
  fatalif(lnr < 0 || lnr >= maxlands, "randenmunit: bad lnr");
  return pickone(
      highestunit,
      [&](int32_t u) { return unit[u].hp > 0 && unit[u].lnr == lnr && unit[u].owner != owner; },
      "randenunit: error");
}

int32_t randomunit(int32_t lnr, int32_t owner) {
  fatalif(lnr < 0 || lnr >= maxlands, "randomunit: bad lnr");
  return pickone(
      highestunit,
      [&](int32_t u) { return unit[u].hp > 0 && unit[u].lnr == lnr && (owner == -1 || unit[u].owner == owner); },
      "randomunit: error");
}

// A unit after the battle: the battle's squads and abilities go; one that
// fought here or left the field rests, gains experience and its own state
// back; one that left either dies (an independent, or the scratch land) or
// flees the province.
static void afterunit(int32_t u) {
  unit_t& v = unit[u];
  if (v.snr >= battlesquadside * 1000 && v.snr <= battlesquadside * 1000 + 999) setsnr(u, -1);
  if (v.hp < 1) return;
  for (int32_t fx : {ab_paralysed, ab_desiccation}) {
    const int32_t cur = getslotfx(u, fx, 0, 1);
    if (cur != 0) addunitfx(u, fx, -cur, 1);
  }
  if (v.lnr != btlland && v.lnr != lnr_away) return;
  v.x = v.y = -1;
  v.fatigue = 0;
  v.mor = 0;
  v.atk = 0;
  if (monster[v.type].mor != mor_mindless) v.xp = static_cast<int16_t>(v.xp + (v.lnr == btlland ? 4 : 1));
  clearbattlefx(u);
  const int32_t c = unit2com(u);
  if (c >= 0) getiba(c);
  if (v.snr != -1 && findsquadcom(v.snr) < 0) setsnr(u, -1);
  revertshape(u);
  if (v.lnr != lnr_away) return;
  const int32_t ow = v.owner;
  if ((ow >= 0 && ow < maxkingdoms && kingdom[ow].controller == ctl_indep) || btlland < 1) {
    const int16_t found = highestfounditem;
    damage(u, 9999, 0);
    highestfounditem = found;
  } else {
    v.order = bo_fled;
    v.a1 = btlland;
    setsnr(u, -1);
    v.lnr = lnr_fleeing;
    v.x = v.y = -1;
  }
}

// Blood slaves guarding a commander return to its pocket when it stands in
// the battle land; every one of them leaves the field.
static void slaveshome() {
  for (int32_t u = 0; u <= highestunit; u++) {
    unit_t& v = unit[u];
    if (v.type != MON_BLOOD_SLAVE || v.hp < 1 || v.lnr != btlland || v.order != bo_guard) continue;
    const int32_t g = v.a1;
    if (g >= 0 && g <= highestunit && unit[g].hp > 0 && unit[g].lnr == btlland) {
      const int32_t c = unit2com(g);
      if (c >= 0 && com[c].gems[path_blood] < 127) com[c].gems[path_blood]++;
    }
    damage(u, 9999, 0);
  }
}

// Each found item goes to a random commander in the land (one of its owner
// when it has one) that can wear it, and the owner hears of it.
static void handoutitems() {
  for (int32_t i = 0; i <= highestfounditem; i++) {
    const int32_t it = founditems[i];
    if (it <= 0 || it >= maxitems) continue;
    dbgprint("Lottar ut magiskt föremål, %s\n", item[it].name);
    const int32_t c = randcom(btlland, -1, 0);
    if (c < 0) continue;
    const int32_t ow = unit[com[c].unr].owner;
    if (foundowner[i] != -1 && foundowner[i] != ow) continue;
    dbgprint("Got magic Item, %s\n", item[it].name);
    if (getitem(c, it) < 0) continue;
    dbgprint("Got message, %s\n", com[c].name);
    const int32_t m = newmsg(-1, ow, msg_com, c);
    t2msg(m, "%s has found a magic item, %s.", com[c].name, item[it].name);
  }
}

// Closing turns, then the clean-up of every unit, shapes, blood slaves,
// found items (not in a replay) and spent enchantments; btlland -1 after.
void battleaftermath() {
  for (int32_t i = 0; i < 5; i++) {
    newround(btlattacker, 0, 1);
    newround(btldefender, 0, 1);
    tickallspr();
  }
  dbgprint("- Battle Aftermath (check=%d) -\n", static_cast<int32_t>(battlechecksum()));
  showbattle = 0;
  ratu(btlland, 1);
  clearbattlespr();
  for (int32_t u = 0; u <= highestunit; u++) afterunit(u);
  for (int32_t i = 0; i <= highestbtlshape; i++) {
    const int32_t u = btlshapes[i];
    if (u < 0 || u > highestunit || unit[u].hp < 1) continue;
    shapechange(u);
    checkitemslots(u, 1);
  }
  slaveshome();
  if (!btlabortable) handoutitems();
  for (int32_t e = 0; e <= highestench && e < maxench; e++)
    if (ench[e].espell > 0 && ench[e].eturns < 1) ench[e].espell = 0;
  while (highestench >= 0 && ench[highestench].espell <= 0) highestench--;
  dbgprint("-------------------\n");
  btlland = -1;
}
