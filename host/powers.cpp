// The per-turn abilities of carried items and of commanders' own types,
// and the Eater of the Dead.
#include "host/powers.h"

#include <algorithm>
#include <cstdio>

#include "battle/afflictions.h"
#include "battle/aftermath.h"
#include "battle/unitfx.h"
#include "core/abilities.h"
#include "core/combat.h"
#include "core/msg.h"
#include "core/records.h"
#include "core/rnd.h"
#include "core/runtime.h"
#include "core/tables.h"
#include "host/battles.h"
#include "host/horrors.h"
#include "host/phases.h"
#include "host/sites.h"

namespace {

// Item and type ability kinds host_magicitems applies.
constexpr int32_t pk_gemfirst = 30, pk_gemlast = 37;  // gems of path kind - 30
constexpr int32_t pk_ritual = 100, pk_experience = 114, pk_horrorassassin = 119;
constexpr int32_t pk_werewolf = 123, pk_plague = 124, pk_cureall = 136;
constexpr int32_t pk_monsterassassin = 137, pk_gem = 138, pk_vyrdrain = 184;
constexpr int32_t pk_unrest = 223, pk_curse = 225;

constexpr int32_t gemcap = 30;          // no gems while carrying this many
constexpr int32_t lesserhorrorodds = 90;  // of a magic assassin: else a Horror
constexpr int32_t monsterassassin = 10;   // percent each turn
constexpr int32_t werewolfsize = 4, mon_werewolf = 399;
constexpr int32_t vyrdrainstep = 20;      // percent per point of value
constexpr int32_t maxunrest = 500;
constexpr int32_t itemsources = 8, recentitems = 3, typepairs = 6, itempairs = 3;

int32_t mindless(int32_t mnr) { return monster[mnr].mor == mor_mindless; }

// Applies one ability pair of a source to commander cnr in land lnr.
void itempower(int32_t cnr, int32_t kind, int32_t value) {
  // Nothing is range-checked here, so standing(cnr) must hold at the call. host_magicitems tests
  // it anew before each pair, since a pair can set off an assassination attempt.
  const int32_t cu = com[cnr].unr;
  unit_t& cun = unit[cu];
  const int32_t lnr = cun.lnr, p = cun.owner;
  land_t& l = land[lnr];
  if (kind >= pk_gemfirst && kind <= pk_gemlast) {
    // The gate looks at the total but the clamp below at one path, so a gift may carry the total
    // past the cap: 29 gems in all with 10 of this path and a value of 5 end as 15 of the path and
    // 34 in all.
    if (totalgems(cnr) >= gemcap) return;
    const int32_t path = kind - pk_gemfirst;
    com[cnr].gems[path] = static_cast<int8_t>(std::min(gemcap, com[cnr].gems[path] + value));
    dbgprint2("cnr %d getvis %d %d\n", cnr, path, value);
    return;
  }
  switch (kind) {
    case pk_ritual:
      castlabspell(cnr, value, -1);
      break;
    case pk_experience:
      if (!mindless(cun.type) && !(monster[cun.type].flags & mf_animal))
        cun.xp = static_cast<int16_t>(cun.xp + value);
      break;
    case pk_horrorassassin:
      // Here value is the percent chance of an attempt. A value of 10 gives 10 percent a turn,
      // which the second roll splits into 9 percent lesser Horror and 1 percent Horror.
      if (rnd(100) < value) {
        dbgprint2("  a magic assassination attempt on %s\n", com[cnr].name);
        Monsterassassination(cnr, rnd(100) < lesserhorrorodds ? mon_lesserhorror : mon_horror, 1);
      }
      break;
    case pk_werewolf: {
      if (rnd(100) >= value) break;
      const monster_t& m = monster[cun.type];
      if ((m.flags & (mf_inanimate | mf_undead)) || m.size >= werewolfsize) break;
      cun.type = mon_werewolf;
      cun.hp = static_cast<int16_t>(std::min<int32_t>(cun.hp, monster[mon_werewolf].hp));
      dbgprint2("  %s has become a werewolf\n", com[cnr].name);
      break;
    }
    case pk_plague: {
      // Disease strikes only in a land the commander's owner does not hold. There each living unit
      // rolls for itself whatever its side, the commander included. The unrest and deaths below
      // come in either case.
      if (l.owner != p)
        for (int32_t u = 0; u <= highestunit && u < maxunits; u++)
          if (unit[u].hp >= 1 && unit[u].lnr == lnr && rnd(100) < value) unit[u].aff |= ua_diseased;
      l.unrest = static_cast<int16_t>(std::min(maxunrest, l.unrest + openroll(value)));
      // The halving drops its remainder before the product is taken: value 25 with population 1000
      // gives 12 * 1000 / 100 = 120. The dead become corpses, and the message multiplies by ten,
      // so it speaks of 1200 people.
      const int32_t d = (value / 2) * l.population / 100;
      l.population = static_cast<uint16_t>(l.population - d);
      l.corpses = static_cast<int16_t>(l.corpses + d);
      if (l.owner >= 0 && l.owner < maxplayers)
        t2msg(newmsg(-1, l.owner, msg_land, lnr), "A very deadly disease is spreading in %s. %d people have died.",
              l.name, d * 10);
      break;
    }
    case pk_cureall:
      for (int32_t u = 0; u <= highestunit && u < maxunits; u++) {
        if (unit[u].hp < 1 || unit[u].lnr != lnr || unit[u].owner != p || (unit[u].aff & ua_starving)) continue;
        cureoneaffliction(u);
        cureoneaffliction(u);
      }
      break;
    case pk_monsterassassin:
      // The roles are swapped against pk_horrorassassin: the chance is fixed and value is the
      // monster that is sent.
      if (rnd(100) < monsterassassin) {
        dbgprint2("  a magic assassination attempt on %s\n", com[cnr].name);
        Monsterassassination(cnr, value, 1);
      }
      break;
    case pk_gem:
      if (value >= 0 && value < 8) com[cnr].gems[value]++;
      break;
    case pk_vyrdrain:
      // Each point of value adds 20 percent, so 3 gives 60 and 5 or more is sure.
      if (rnd(100) < vyrdrainstep * value && l.vyrstrength > 0) {
        l.vyrstrength--;
        if (l.vyrstrength == 0) l.vyrowner = -1;
      }
      break;
    case pk_unrest:
      l.unrest = static_cast<int16_t>(std::min(maxunrest, l.unrest + value));
      break;
    case pk_curse:
      for (int32_t i = 0; i < value; i++) {
        const int32_t u = randomunit(lnr, p);
        if (u >= 0) unit[u].aff |= ua_cursed;
      }
      break;
    default:
      break;
  }
}

// 1 while the commander's unit lives in a land.
int32_t standing(int32_t cnr) {
  const int32_t cu = com[cnr].unr;
  return cu >= 0 && cu < maxunits && unit[cu].hp >= 1 && unit[cu].lnr >= 0 && unit[cu].lnr < maxlands;
}

// The Eater of the Dead's stages: the type, the next, the eaten count it
// must pass and the percent chance each turn once it has (100 sure).
struct eaterstage {
  int32_t from, to, eaten, chance;
  const char* text;
};
constexpr int32_t mon_eater = 994, mon_eater2 = 995, mon_eater3 = 996, mon_unfettered = 997;
// A count must exceed its threshold: 50 eaten is not enough, 51 is. The last row leads to itself
// with a threshold that even a count of zero passes, which gives an unfettered Eater still held by
// a nation a 20 percent chance each turn to break free.
constexpr eaterstage eaterstages[] = {
    {mon_eater, mon_eater2, 50, 100,
     "The eater of the dead is growing in power and it is starting to look really promising."},
    {mon_eater2, mon_eater3, 100, 100,
     "The eater of the dead is growing in power and if it continus to grow at this rate it will soon become "
     "impossible to control."},
    {mon_eater3, mon_unfettered, 150, 20,
     "The eater of the dead has grown too powerful and it is now impossible to control."},
    {mon_unfettered, mon_unfettered, -1, 20,
     "The eater of the dead has grown too powerful and it is now impossible to control."},
};
constexpr int32_t ab_appetite = 236, ab_feeding = 237, ab_eaten = 238;

// The Eater breaks free: the independents' commander, and a battle.
void eaterunbound(int32_t u) {
  // The owner changes before Commanderize and the battle, so both find the unit already
  // independent. A negative commander number skips only the naming; the battle is still fought.
  const int32_t lnr = unit[u].lnr;
  unit[u].owner = indepknr;
  const int32_t c = Commanderize(u);
  if (c >= 0) snprintf(com[c].name, namelen, "%s", "The Eater of the Dead");
  host_battle(lnr, hb_forced, 1, lnr);
}

}  // namespace

// Every commander's items (a copy of one of the three items before it
// skipped), then its own type.
void host_magicitems() {
  dbgprint2("host: magicitems\n");
  for (int32_t c = 0; c <= highestcom && c < maxcoms; c++) {
    if (!standing(c)) continue;
    int32_t recent[recentitems] = {0, 0, 0};
    int32_t nrecent = 0;
    for (int32_t s = 0; s < itemsources; s++) {
      const int32_t it = com[c].items[s];
      if (it <= 0 || it >= maxitems) continue;
      // The ring holds the last three filled slots; skipped copies enter it too, empty slots do
      // not. With items 5, 5, 7, 8, 9, 5 the second 5 is skipped, but 8 and 9 push both early ones
      // out, so the last 5 works again.
      const int32_t seen = std::count(recent, recent + std::min(nrecent, recentitems), it) > 0;
      recent[nrecent % recentitems] = it;
      nrecent++;
      if (seen) continue;
      for (int32_t k = 0; k < itempairs && standing(c); k++)
        if (item[it].speck[k] > 0) itempower(c, item[it].speck[k], item[it].specv[k]);
    }
    if (!standing(c)) continue;
    // The type is read after the items have worked, so an item that made the commander a werewolf
    // is followed by the werewolf's own abilities. The reference then stays on that type even if a
    // pair in the loop changes it.
    const monster_t& m = monster[unit[com[c].unr].type];
    for (int32_t k = 0; k < typepairs && standing(c); k++)
      if (m.speck[k] > 0) itempower(c, m.speck[k], m.specv[k]);
  }
}

// The Eater of the Dead eats the corpses of its land, heals and grows.
void host_deadeater() {
  dbgprint2("host: deadeater");  // its line has no newline of its own
  for (int32_t u = 0; u <= highestunit && u < maxunits; u++) {
    if (unit[u].hp < 1 || unit[u].lnr < 1 || unit[u].lnr >= maxlands) continue;
    const int32_t a = getunitfx(u, ab_appetite, 1);
    if (a <= 0) continue;
    land_t& l = land[unit[u].lnr];
    const int32_t e = std::min<int32_t>(a, std::max(0, l.corpses + l.corpses2));
    // Corpses go first and corpses2 covers the rest: appetite 10 with 4 and 20 lying there takes 4
    // and 6, leaving 0 and 14. The clamps at zero keep a negative count from being eaten.
    const int32_t first = std::min<int32_t>(e, std::max<int16_t>(0, l.corpses));
    l.corpses = static_cast<int16_t>(l.corpses - first);
    l.corpses2 = static_cast<int16_t>(l.corpses2 - (e - first));
    // The meal is added before the count is read back below, so this turn's corpses already count
    // towards the next stage.
    addunitfx(u, ab_eaten, e, 1);
    const int32_t maxhp = getmaxhp(u);
    if (unit[u].hp < maxhp)
      unit[u].hp = static_cast<int16_t>(std::min(maxhp, unit[u].hp + getunitfx(u, ab_feeding, 1) * e));
    const int32_t g = getunitfx(u, ab_eaten, 1);
    // The break after a change holds the Eater to one stage a turn. Without it the next row would
    // match the new type at once: with 160 eaten, 994 would run on through 995 to 996 in a single
    // pass.
    for (const eaterstage& st : eaterstages) {
      if (unit[u].type != st.from || g <= st.eaten) continue;
      if (st.from == mon_unfettered && unit[u].owner == indepknr) continue;
      if (st.chance < 100 && rnd(100) >= st.chance) continue;
      unit[u].type = static_cast<int16_t>(st.to);
      const int32_t p = unit[u].owner;
      if (p >= 0 && p < maxplayers) t2msg(newmsg(-1, p, msg_land, unit[u].lnr), "%s", st.text);
      if (st.to == mon_unfettered) eaterunbound(u);
      break;
    }
  }
}
