// Sneaking and searching: the two strengths and the search phase.
#include "host/stealth.h"

#include <algorithm>

#include "core/abilities.h"
#include "core/combat.h"
#include "core/msg.h"
#include "core/ordercodes.h"
#include "core/queries.h"
#include "core/records.h"
#include "core/rnd.h"
#include "core/runtime.h"
#include "core/spells.h"
#include "core/tables.h"
#include "host/battles.h"
#include "host/income.h"
#include "host/movement.h"
#include "host/phases.h"

int16_t patrolfound = 0;

namespace {

// Abilities and the enchantment the strengths read.
constexpr int32_t ab_spy = 214, ab_patrol = 170;
constexpr int32_t ench_eyesofgod = 15;

constexpr int32_t uprisingspy = 20;                // a spy stirring up unrest sneaks worse
constexpr int32_t stealthyfollower = 1, follower = 100;  // what each squad unit costs a sneaker
constexpr int32_t flyerbonus = 30, patrolfx = 20;  // a patrolling unit's terms
constexpr int32_t commanderweight = 2;             // a patrolling commander's unit counts twice
constexpr int32_t militiafrom = 10, militiastep = 20;
constexpr int32_t eyesbonus = 500;
constexpr int32_t strdivisor = 20;
constexpr int32_t searchdie = 50;                  // the open roll of either side
constexpr int32_t unrestfrom = 5, unrestmost = 50;

// The commander of the unit's squad when it patrols with a search this
// turn, else -1.
int32_t patrolleader(int32_t u) {
  if (unit[u].snr < 0) return -1;
  const int32_t c = findsquadcom(unit[u].snr);
  if (c < 0 || com[c].ordercode != oc_patrol || com[c].hosta1 == newpatrol) return -1;
  return c;
}

// A battle message to knr, or a land message when no battle was fought.
void settle(int32_t m, int32_t seed, int32_t lnr) {
  if (m < 0) return;
  if (seed > 0) {
    msg[m].mvalue = static_cast<uint32_t>(seed);
    msg[m].mquality = static_cast<uint32_t>(lnr);
  } else {
    msg[m].kind = msg_land;
    msg[m].mvalue = static_cast<uint32_t>(lnr);
  }
}

}  // namespace

// Stealth and stealth items less the cost of the army beside the commander.
int32_t stealthstr(int32_t cnr) {
  fatalif(cnr < 0 || cnr >= maxcoms, "stealthstr: bad cnr");
  const int32_t cu = com[cnr].unr;
  fatalif(cu < 0 || cu >= maxunits, "stealthstr: bad unr");
  int32_t s = getstealth(cu);
  if (getitemfx(cnr, ab_spy, 0) > 0 && com[cnr].ordercode == oc_uprising) s -= uprisingspy;
  s += getitemfx(cnr, ab_stealth, 1);
  const unit_t& c = unit[cu];
  auto follows = [&](int32_t u) {
    const unit_t& x = unit[u];
    if (x.hp <= 0 || x.lnr != c.lnr || x.owner != c.owner || x.snr < 0 || findsquadcom(x.snr) != cnr) return;
    fatalif(x.type < 0 || x.type >= maxmonsters, "stealthstr: bad m");
    s -= monster[x.type].flags & mf_stealthy ? stealthyfollower : follower;
  };
  // The commander's land through the per-land index when it is on.
  if (c.lnr >= 0 && c.lnr < maxlands)
    econunits.each(c.lnr, follows);
  else
    for (int32_t u = 0; u <= highestunit && u < maxunits; u++) follows(u);
  dbgprint2("  stealth str for %s = %d\n", com[cnr].name, s);
  return s;
}

// The owner's patrols, militia and the Eyes of God, in twentieths.
int32_t destealthstr(int32_t lnr, int32_t militia) {
  fatalif(lnr < 0 || lnr >= maxlands, "destealthstr: bad lnr");
  const land_t& l = land[lnr];
  patrolfound = 0;
  int32_t sum = 0;
  for (int32_t u = 0; u <= highestunit && u < maxunits; u++) {
    const unit_t& x = unit[u];
    if (x.hp <= 0 || x.lnr != lnr || x.owner != l.owner) continue;
    fatalif(x.type < 0 || x.type >= maxmonsters, "destealthstr: bad m");
    const int32_t flies = (monster[x.type].flags & mf_flying) != 0;
    if (x.cnr < 0) {
      if (patrolleader(u) < 0) continue;
      sum += flies ? getprec(u) + flyerbonus : getmaxap(u, 1) + patrolfx * getunitfx(u, ab_patrol, 1);
      continue;
    }
    fatalif(x.cnr >= maxcoms, "destealthstr: bad cnr");
    const com_t& c = com[x.cnr];
    if (c.ordercode != oc_patrol || c.hosta1 == newpatrol) continue;
    sum += flies ? commanderweight * (getprec(u) + flyerbonus)
                 : commanderweight * getmaxap(u, 1) + patrolfx * getitemfx(x.cnr, ab_patrol, 1);
    patrolfound = 1;
  }
  if (militia && l.defence >= militiafrom) sum += (l.defence - militiafrom) * militiastep;
  const int32_t e = findench(ench_eyesofgod, -1, -1);
  if (e >= 0 && sum > 0 && l.vyrowner == ench[e].eowner && l.vyrstrength > 0) sum += eyesbonus;
  sum /= strdivisor;
  dbgprint2("  destealth str in land %s = %d\n", l.name, sum);
  return sum;
}

// The roll of the search against one sneaker.
int32_t searchstr(int32_t lnr) {
  int32_t d = destealthstr(lnr, 1);
  if (d > 0) d += openroll(searchdie);
  if (land[lnr].unrest > unrestfrom) d -= std::min<int32_t>(land[lnr].unrest / 2, unrestmost);
  return d;
}

// Every commander abroad rolls its stealth against the search of its land;
// one that is found is attacked there.
void host_destealth() {
  dbgprint2("host: destealth\n");
  int32_t found = 0;
  for (int32_t c = 0; c <= highestcom && c < maxcoms; c++) {
    const int32_t cu = com[c].unr;
    if (cu < 0) continue;
    fatalif(cu >= maxunits, "host_destealth: bad unr");
    const int32_t lnr = unit[cu].lnr, k = unit[cu].owner;
    if (unit[cu].hp <= 0 || lnr < 1 || lnr > highestland) continue;
    if (land[lnr].owner == k || land[lnr].fortholder == k) continue;
    const int32_t s = stealthstr(c) + openroll(searchdie);
    const int32_t d = searchstr(lnr);
    if (s >= d || d <= 0) continue;
    found = 1;
    dbgprint("  sneaking commander %s was found\n", com[c].name);
    const int32_t mine = newmsg(-1, k, msg_battle, 0);
    t2msg(mine, "%s was discovered and attacked in %s", com[c].name, land[lnr].name);
    const int32_t theirs = newmsg(-1, land[lnr].owner, msg_battle, 0);
    if (patrolfound)
      t2msg(theirs,
            "A sneaking enemy was discovered by a patrolling unit and shortly after we attacked with our forces "
            "in %s.",
            land[lnr].name);
    else
      t2msg(theirs,
            "A sneaking enemy was discovered by the local militia and shortly after we attacked with our forces "
            "in %s.",
            land[lnr].name);
    com[c].ordercode = oc_defend;
    const int32_t seed = host_battle(lnr, hb_field, 0, lnr);
    if (seed <= 0) dbgprint("Warning: no battle when discovering sneaker!!!\n");
    settle(mine, seed, lnr);
    settle(theirs, seed, lnr);
  }
  if (found) fleeunits();
}
