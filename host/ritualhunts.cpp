// The rituals that hunt one commander in a distant province: a manifested
// monster, a monster's attack, a nightmare and the vengeance of the dead,
// each fought as a special battle in land 0, then the mental attack and the
// whirlwind.
#include <algorithm>
#include <iterator>

#include "battle/aftermath.h"
#include "battle/damage.h"
#include "battle/noncombat.h"
#include "core/abilities.h"
#include "core/combat.h"
#include "core/create.h"
#include "core/msg.h"
#include "core/paths.h"
#include "core/records.h"
#include "core/rnd.h"
#include "core/runtime.h"
#include "core/spells.h"
#include "core/tables.h"
#include "host/battles.h"
#include "host/enchantments.h"
#include "host/heroes.h"
#include "host/horrors.h"
#include "host/rituals.h"
#include "host/ritualstrikes.h"
#include "host/room.h"
#include "host/scouting.h"

// The Foul Spawns, Medusa, Longdead, Soulless, Dragon, Lesser Horror,
// Werewolf, Paladin, Troll, Corpse Candle and Wight.
const int32_t dreamhorrors[ndreamhorrors] = {453, 454, 455, 456, 457, 458, 459, 460, 461, 530,
                                             138, 195, 197, 266, 307, 399, 440, 518, 528, 533};
static_assert(std::size(dreamhorrors) == ndreamhorrors);

namespace {

constexpr int32_t mon_deadone = 547;
constexpr int32_t contestbase = 11;   // the caster's side: astral level div 2 + 11 + 2d6
constexpr int32_t unmarkedspared = 50;  // rnd(100) below it spares an unmarked victim
constexpr int32_t heavysize = 5, bigsize = 4, bigstays = 50;  // the whirlwind lifts neither
constexpr int32_t rootedearth = 4;
constexpr int32_t soulslaydamage = 999, mindburnbase = 10;
constexpr uint32_t mindflags = ef_nomindless;

// The commander's unit; fatal "<what>: bad unr" without one.
int32_t unitof(int32_t cnr, const char* what) {
  fatalif(cnr < 0 || cnr >= maxcoms || com[cnr].unr < 0 || com[cnr].unr >= maxunits, what);
  return com[cnr].unr;
}

const monster_t& montype(int32_t unr) { return monster[unit[unr].type]; }

// 1 when the unit's mind cannot be reached: mindless or undead, or feeble
// minded already.
bool dreamless(int32_t unr) {
  const monster_t& m = montype(unr);
  return m.mor == mor_mindless || (m.flags & mf_undead) || (unit[unr].aff & ua_feeble);
}

// 1 when the caster overcomes the victim's magic resistance; the caster's
// dice first.
bool overcomes(const ritual& r, int32_t vu, int32_t bonus) {
  const int32_t att = getpathlevel(r.cnr, path_astral) / 2 + contestbase + bonus + openrollsum(6, 2);
  const int32_t def = openrollsum(6, 2) + getmr(vu);
  return att >= def;
}

// The attackers of a special battle: count units of type led by comtype
// (-1 none) for owner.
struct attackers {
  int32_t type, comtype, count, owner;
};

// Commander v of land lnr fights the attackers in land 0, with its guards
// when guards is set, watched by nation watcher (-1 none); the report r.msg
// and v's message vm (-1 none) become battle reports of the result.
void specialbattle(const ritual& r, int32_t v, int32_t lnr, const attackers& a, int32_t guards, int32_t watcher,
                   int32_t vm) {
  holdlandzero(lnr, unit[unitof(v, "specialbattle: bad unr")].owner);
  popgang(a.type, a.comtype, a.count, a.owner, 0);
  if (watcher >= 0) battlewatcher = static_cast<int16_t>(watcher);
  const landzerofighter f{v, guards};
  const int32_t res = landzerobattle(lnr, &f, 1);
  for (int32_t m : {r.msg, vm}) {
    if (m < 0) continue;
    msg[m].kind = msg_battle;
    msg[m].mvalue = static_cast<uint32_t>(res);
  }
}

// A lone monster of the spell's damage field for side 24 against v, who
// has its guards; the caster's nation watches.
void monsterbattle(const ritual& r, int32_t v, int32_t lnr, int32_t vm) {
  specialbattle(r, v, lnr, {0, spell[r.spellnr].damage, 0, specialknr}, 1, r.knr, vm);
}

// The monster of effects 50 and 62; -1 (logged) when the spell's damage
// field names no monster row.
int32_t spellmonster(const ritual& r) {
  const int32_t m = spell[r.spellnr].damage;
  if (m >= 0 && m < maxmonsters) return m;
  dbgprint("*** Warning: %s: monster %d outside the table, nothing happens\n", spell[r.spellnr].name, m);
  return -1;
}

// A message to commander v's nation: kind 2 on v, or a battle report whose
// subject the battle fills in.
int32_t tellcom(int32_t v, int32_t kind = msg_com) {
  return newmsg(-1, unit[com[v].unr].owner, kind, kind == msg_com ? v : 0);
}

// The most Dead Ones there is room for, at most n (the largest count
// roomforunits allows).
int32_t deadroom(int32_t n) {
  int32_t lo = 0, hi = n;
  while (lo < hi) {
    const int32_t mid = lo + (hi - lo + 1) / 2;
    if (roomforunits(mid))
      lo = mid;
    else
      hi = mid - 1;
  }
  return lo;
}

}  // namespace

int32_t manifestvictim(int32_t lnr) {
  int32_t seen[maxmanifestdraws];
  int32_t nseen = 0;
  for (;;) {
    const int32_t c = randcom(lnr, -1, 1);
    if (c < 0) return -1;
    const bool again = std::find(seen, seen + nseen, c) != seen + nseen;
    const bool refused = again || (!(unit[com[c].unr].aff & ua_horrormark) && rnd(100) < unmarkedspared);
    if (nseen < maxmanifestdraws) seen[nseen++] = c;
    if (!refused) return c;
    if (nseen >= maxmanifestdraws) {
      dbgprint("*** Warning: manifestvictim: no victim in land %d after %d draws, the summoner is attacked\n", lnr,
               nseen);
      return -1;
    }
  }
}

int32_t dreamhorror(int32_t lnr) {
  const bool sea = (landgeo[lnr].terrain & ter_sea) != 0;
  for (int32_t i = 0; i < maxdreamdraws; i++) {
    const int32_t h = dreamhorrors[rnd(ndreamhorrors)];
    const uint32_t f = monster[h].flags;
    if (sea ? (f & (mf_aquatic | mf_amphibian)) != 0 : !(f & mf_aquatic)) return h;
  }
  dbgprint("*** Warning: dreamhorror: no dream horror fits land %d after %d draws, none is sent\n", lnr,
           maxdreamdraws);
  return -1;
}

// Effect 62: the monster attacks a victim of any nation in the target, or
// else its summoner at home.
void manifestation(ritual& r) {
  const int32_t m = spellmonster(r);
  if (m < 0) return;
  const char* mname = monster[m].name;
  int32_t v = manifestvictim(r.target);
  int32_t lnr = r.target, vm = -1;
  if (v >= 0) {
    t2msg(r.msg, "The %s found a suitable victim in %s and attacked.", mname, land[lnr].name);
    vm = tellcom(v, msg_battle);
    t2msg(vm, "Suddenly a huge %s appeared out of nowhere and attacked %s.", mname, com[v].name);
  } else {
    v = r.cnr;
    lnr = r.lnr;
    t2msg(r.msg, "The %s manifestation didn't find any suitable victim in %s and decided to attack its summoner.",
          mname, land[lnr].name);
  }
  monsterbattle(r, v, lnr, vm);
}

// Effect 50: the monster attacks a random enemy commander in the target.
void monsterattack(ritual& r) {
  const int32_t m = spellmonster(r);
  if (m < 0) return;
  const int32_t v = randenmcom(r.target, r.knr, 1);
  if (v < 0) {
    t2msg(r.msg, "The %s did not find anyone to kill.", monster[m].name);
    return;
  }
  const int32_t vm = tellcom(v, msg_battle);
  t2msg(vm, "Suddenly a huge %s appeared out of nowhere and attacked %s.", monster[m].name, com[v].name);
  monsterbattle(r, v, r.target, vm);
}

// Effect 52: a dream horror of the caster's nation fights an enemy
// commander alone.
void nightmare(ritual& r) {
  const int32_t v = randenmcom(r.target, r.knr, 1);
  if (v < 0) {
    t2msg(r.msg, "No enemy commander was found in this province.");
    return;
  }
  const int32_t vu = unitof(v, "nightmare: bad unr");
  const char* vn = com[v].name;
  if (dreamless(vu)) {
    t2msg(r.msg, "The nightmare was projected at a mind, but there was no effect at all.");
    return;
  }
  if (!overcomes(r, vu, 0)) {
    t2msg(tellcom(v), "A magic nightmare was projected at %s, but %s managed to resist the spell.", vn, vn);
    t2msg(r.msg, "The nightmare was projected at %s, but %s managed to resist the spell.", vn, vn);
    return;
  }
  const int32_t h = dreamhorror(r.target);
  if (h < 0) {
    t2msg(r.msg, "The nightmare was projected at a mind, but there was no effect at all.");
    return;
  }
  const int32_t vm = tellcom(v, msg_battle);
  t2msg(vm, "%s was attacked by a %s in a magic nightmare that was projected onto %s.", vn, monster[h].name, vn);
  t2msg(r.msg, "%s was successfully attacked by one of his dream horrors, a %s.", vn, monster[h].name);
  specialbattle(r, v, r.target, {0, h, 0, r.knr}, 0, -1, vm);
}

// Effect 53: the souls of everyone the greatest killer in the target has
// slain fight it alone.
void vengeance(ritual& r) {
  int32_t v = -1, most = 0;
  for (int32_t c = 0; c <= highestcom && c < maxcoms; c++) {
    const int32_t u = com[c].unr;
    if (u < 0 || u >= maxunits || unit[u].hp < 1 || unit[u].lnr != r.target) continue;
    if (unit[u].owner == r.knr) continue;
    fatalif(unit[u].type < 0 || unit[u].type >= maxmonsters, "nghtmr: bad mnr");
    if (noncombatant(u)) continue;
    if (dreamless(u) || com[c].kills <= most) continue;
    v = c;
    most = com[c].kills;
  }
  if (v < 0) {
    t2msg(r.msg, "No suitable target was found for this spell.");
    return;
  }
  const int32_t vu = com[v].unr;
  const char* vn = com[v].name;
  if (!overcomes(r, vu, getitemfx(r.cnr, ab_penetration, 1))) {
    t2msg(tellcom(v), "A magic nightmare was projected at %s, but %s managed to resist it.", vn, vn);
    t2msg(r.msg, "The vengeance spell was projected at %s, but %s managed to resist it.", vn, vn);
    return;
  }
  const int32_t vm = tellcom(v, msg_battle);
  t2msg(vm, "%s was attacked in a magic nightmare. The attackers were the souls of everyone that %s has killed.", vn,
        vn);
  t2msg(r.msg, "%s was successfully targeted by the spell.", vn);
  const int32_t dead = deadroom(most);
  if (dead < most)
    dbgprint("*** Warning: vengeance: room for %d of %d Dead Ones, only they come\n", dead, most);
  specialbattle(r, v, r.target, {mon_deadone, -1, dead, specialknr}, 0, r.knr, vm);
  battlewatcher = -1;
}

// Effect 57: a mental attack on a random enemy commander, through the
// caster's astral cord and its nation's mind spells.
void mindhunt(ritual& r) {
  const int32_t v = randenmcom(r.target, r.knr, 1);
  if (v < 0) {
    t2msg(r.msg, "No enemy commander was found in this province.");
    return;
  }
  if (acc(r.cnr, r.target, r.msg)) return;
  const bool slay = hasspellname(r.knr, "Soul Slay") != 0;
  if (!slay && !hasspellname(r.knr, "Mind Burn")) {
    t2msg(r.msg, "An enemy commander was found, but %s has no mental attack spell.", com[r.cnr].name);
    return;
  }
  const int32_t vu = unitof(v, "mindhunt: bad unr");
  const char* vn = com[v].name;
  if (montype(vu).mor == mor_mindless) {
    t2msg(r.msg, "An enemy commander was mentally attacked, but there was no effect at all.");
    return;
  }
  const int32_t vm = tellcom(v);
  if (!overcomes(r, vu, 0)) {
    t2msg(vm, "%s was mentally attacked by an enemy mage, but %s managed to resist the attack.", vn, vn);
    t2msg(r.msg, "An enemy commander called %s was mentally attacked, but %s managed to resist the spell.", vn, vn);
    return;
  }
  t2msg(vm, "%s was mentally attacked by an enemy mage.", vn);
  t2msg(r.msg, "The mental attack on %s was successful.", vn);
  const int32_t harm = slay ? soulslaydamage : getpathlevel(r.cnr, path_astral) + mindburnbase;
  damage(vu, harm, static_cast<int32_t>(mindflags));
  const bool died = unit[vu].hp < 1;
  for (int32_t m : {vm, r.msg}) t2msg(m, died ? "\n\n%s was killed by the attack." : "\n\n%s survived the attack.", vn);
  if (died && vm >= 0) msg[vm].kind = msg_plain;
}

// Effect 49: a random commander in the target is carried to the caster's
// province unless it is ethereal, too heavy or rooted in the earth.
void whirlwind(ritual& r) {
  const int32_t v = randcom(r.target, -1, 1);
  if (v < 0) return;
  const int32_t vu = unitof(v, "whirlwind: bad unr");
  const monster_t& m = montype(vu);
  const char* vn = com[v].name;
  if ((unit[vu].ben & ub_ethereal) || (m.flags & mf_ethereal)) {
    t2msg(tellcom(v),
          "Suddenly a whirlwind appeared out of the sky and tried to snatch %s away. But the whirlwind could not get "
          "any hold on the ethereal commander.",
          vn);
    return;
  }
  if (m.size >= heavysize || (m.size == bigsize && rnd(100) < bigstays)) {
    t2msg(tellcom(v),
          "Suddenly a whirlwind appeared out of the sky and tried to snatch %s away. But the shear weight of %s "
          "stopped the whirlwind from lifting %s away.",
          vn, vn, himher(vu));
    return;
  }
  if (getpathlevel(v, path_earth) >= rootedearth) {
    t2msg(tellcom(v),
          "Suddenly a whirlwind appeared out of the sky and tried to snatch %s away. But %s's connection to earth "
          "below made it impossible for the whirlwind to lift %s away.",
          vn, vn, himher(vu));
    return;
  }
  t2msg(newmsg(-1, unit[vu].owner, msg_land, r.target),
        "Suddenly a whirlwind appeared out of the sky and snatched %s away. The commander and anyone who were standing "
        "too close to %s was transported to %s (%d).",
        vn, himher(vu), land[r.lnr].name, r.lnr);
  movetoland(v, r.target, r.lnr, 1);
  com[v].ordercode = 0;
}
