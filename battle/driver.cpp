// The battle driver: one battle from its set-up to its aftermath.
#include "battle/driver.h"

#include <cstring>

#include "core/capacity.h"
#include "core/combat.h"
#include "core/paths.h"
#include "core/queries.h"
#include "core/records.h"
#include "core/replay.h"
#include "core/rnd.h"
#include "core/roster.h"
#include "core/runtime.h"
#include "core/spells.h"
#include "core/squads.h"

#include "battle/aftermath.h"
#include "battle/battlemap.h"
#include "battle/command.h"
#include "battle/grid.h"
#include "battle/mapgen.h"
#include "battle/missiles.h"
#include "battle/morale.h"
#include "battle/orders.h"
#include "battle/setup.h"
#include "battle/sprites.h"
#include "battle/state.h"
#include "battle/strength.h"
#include "battle/terrain.h"
#include "battle/view.h"

int32_t btlinconsistent = -1;

// The fort row whose towers shoot three times a turn.
static constexpr int32_t fort_wizardtower = 3;

// Wrapping sums and exclusive ors over the living units' and the used
// commanders' fields, every field read sign-extended.
uint32_t battlechecksum() {
  uint32_t s = static_cast<uint32_t>(highestunit + highestcom);
  uint32_t x = static_cast<uint32_t>(highestunit) ^ s;
  s += static_cast<uint32_t>(rndpeek(10000));
  x ^= s;
  for (int32_t i = 0; i <= highestunit && i < maxunits; i++) {
    const unit_t& u = unit[i];
    if (u.hp <= 0) continue;
    int64_t f = 0;
    f += u.type + u.hp + u.lnr + u.snr + u.home + u.xp;
    f += u.owner + u.order + u.tmp + u.mor + u.atk + static_cast<int8_t>(u.facing);
    f += u.ap + u.x + u.y + u.fatigue + u.am0 + u.am1 + u.am2 + u.am3 + u.psn;
    // Added in 64 bits: the blessing bits can pass the 32-bit range (the
    // low 32 bits, all the sum keeps, are the same).
    f += static_cast<int64_t>(static_cast<int32_t>(u.aff)) + static_cast<int32_t>(u.ben) +
         static_cast<int32_t>(u.ben2);
    f += static_cast<int64_t>(u.a1) + u.a2 + u.a3 + static_cast<int8_t>(u.acted);
    s += static_cast<uint32_t>(f);
    x ^= s;
  }
  for (int32_t c = 0; c <= highestcom && c < maxcoms; c++) {
    const com_t& m = com[c];
    if (m.unr < 0) continue;
    const int32_t f = m.unr + m.items[0] + m.items[1] + m.kills + m.heroab + m.hlvl + m.spellpos;
    s += static_cast<uint32_t>(f);
    x ^= s;
  }
  return x;
}

// The first slot of every square decides: one owner wins, two go on (-1),
// an empty field is -2.
int32_t battlewinner() {
  int32_t cand = -1;
  for (int32_t x = 0; x < bgw; x++)
    for (int32_t y = 0; y < bgh; y++) {
      const int32_t u = bg[x][y][0];
      if (u < 0) continue;
      if (cand == -1) cand = unit[u].owner;
      else if (unit[u].owner != cand) return -1;
    }
  return cand == -1 ? -2 : cand;
}

// 1 when the side's strength is more than five times its enemies' (at most
// 1000); an enemy mage with gems or a commander with items spoils it.
int32_t calcoverkill(int32_t side) {
  dbgprint("calcoverkill player %d\n", side);
  int32_t own = 0, enemy = 0;
  rosterwalk walk(btlland);
  for (int32_t u = walk.next(); u >= 0; u = walk.next()) {
    if (unit[u].hp <= 0 || unit[u].lnr != btlland) continue;
    if (unit[u].owner == side) {
      own += unitstr(u);
      continue;
    }
    enemy += unitstr(u);
    const int32_t c = unit2com(u);
    if (c < 0) continue;
    if (getpathlevel(c, path_sum10) >= 4 && totalgems(c) > 1) return 0;
    if (comslotitem(c, slot_misc, 0) != 0 &&
        (comslotitem(c, slot_hand, 0) != 0 || comslotitem(c, slot_misc, 1) != 0))
      return 0;
  }
  dbgprint("calcoverkill %d vs %d\n", own, enemy);
  if (enemy > 1000 || own <= 5 * enemy) return 0;
  dbgprint("Overkill for player %d (%d vs %d)\n", side, own, enemy);
  return 1;
}

// A tower of the defender's nation on every tower cell of the field.
void placetowers(int32_t defender) {
  for (int32_t x = 0; x < bgw; x++)
    for (int32_t y = 0; y < bgh; y++)
      if (squareflags(x, y) & cell_tower) npt(x, y, defender, btlfort == fort_wizardtower ? 3 : 2);
}

// At debug level 2 and above: a unit's commander must name it back.
void battle_incheck() {
  if (dbglevel < 2) return;
  dbgprint2("battle_incheck\n");
  for (int32_t u = 0; u <= highestunit; u++) {
    const int32_t c = unit[u].cnr;
    if (unit[u].hp <= 0 || c < 0 || c >= maxcoms || com[c].unr < 0) continue;
    fatalif(com[c].unr != u, "damn inconsistency!");
  }
}

// The map of a battle in the land by its fort (the fort rows are those of the
// fort table), else by its name and terrain.
static int32_t battlemap(int32_t lnr) {
  const uint32_t t = landgeo[lnr].terrain;
  if (t & ter_sea) {
    if (btlfort < 1) return map_sea;
    if (btlfort == 16) return map_kelpfort;
    return map_kelpcit;
  }
  switch (btlfort) {
    case 1: return map_maus;
    case 2: return map_watchtow;
    case 3: return map_wiztower;
    case 5:
    case 19:
    case 24: return map_hillfort;
    case 7: return map_fortcity;
    case 8:
    case 23: return map_citadel;
    case 9:
    case 21: return map_darkcit;
    default: break;
  }
  if (btlfort > 0) return map_castle;
  if (std::strncmp(land[lnr].name, "The Arena", 9) == 0) return map_arena;
  if (t & ter_mountain) return (lnr % 2 == 0) ? map_mount : map_crater;
  if (t & ter_swamp) return map_swamp;
  return map_plains;
}

const char* battlemapfile(int32_t lnr) { return battlemapfiles[battlemap(lnr)]; }

// The checksum of one slot: stored when empty, else compared.
static void checkslot(int32_t r, uint32_t c) {
  if (btlchecks[r] == 0) {
    btlchecks[r] = static_cast<int32_t>(c);
    dbgprint(r == 0 ? "Saving setup checksum\n" : "Saving checksum\n");
  } else if (btlchecks[r] == static_cast<int32_t>(c)) {
    dbgprint(r == 0 ? "This battle looks just like I have forseen\n"
                    : "Battle running along just as I have forseen\n");
  } else {
    dbgprint("***** Warning: Battle inconsistency (turn %d)\n", r);
    if (btlinconsistent < 0) btlinconsistent = r;
  }
}

// Before the first round: the spellbook of a side that is no nation, the
// overkill tests, the pre-battle orders, the map and its towers, the re-seed
// that keeps shown and hidden runs in step, the set-up and its checksum; a
// shown battle also opens with its intro, music and scenery.
static void preparebattle(int32_t defender, int32_t attacker, int32_t titleland) {
  // A side that is no nation, or an independent one, gets a spellbook of its
  // casters present (the defender first, only one side).
  if (defender >= maxplayers || kingdom[defender].controller == ctl_indep)
    cispellbook(defender, btlland);
  else if (attacker >= maxplayers || kingdom[attacker].controller == ctl_indep)
    cispellbook(attacker, btlland);
  for (auto& o : overkill) o = 0;
  if (defender >= 0 && defender < btlsides) overkill[defender] = static_cast<int16_t>(calcoverkill(defender));
  if (attacker >= 0 && attacker < btlsides) overkill[attacker] = static_cast<int16_t>(calcoverkill(attacker));
  po(defender);
  po(attacker);
  if (showbattle && std::strcmp(land[btlland].name, "the Battle Arena") != 0) {
    battleintro(attacker, defender, titleland);
    startbattlemusic(btlland);
  }
  clearterrmarks();
  clearstatobjs();
  LoadBattleMap(battlemapfile(btlland));
  if (btlfort > 0) placetowers(defender);
  const int32_t r1 = rnd(4096);
  const int32_t r2 = rnd(4096);
  // Scenery draws from rnd; the re-seed below puts shown and hidden runs back
  // in step.
  if (battlemap(btlland) != map_arena) placescenery(btlland);
  seedrnd(r1 + 4096 * r2);
  setupbtl(btlland, defender, attacker);
  checkslot(0, battlechecksum());
}

// The end of a round, after the special side's turn: the round counted, its
// draw logged and its checksum stored or compared.
static void endround() {
  btlround++;
  const int32_t t = rnd(1000);
  updwaitscreen();
  const uint32_t c = battlechecksum();
  dbgprint("----- turn %d  (rand %d)(check %d)\n", btlround, t, static_cast<int32_t>(c));
  if (btlround < lastcheckround) checkslot(btlround, c);
}

// The rounds (defender, attacker, the special side) until one owner is left
// or the viewer aborts. The winner, -2 nobody, -1 aborted (no aftermath).
int32_t dobatl(int32_t defender, int32_t attacker, int32_t hidden, int32_t abortable, int32_t titleland) {
  dbgprint("dobatl: highestunit %d highestcom %d\n", highestunit, highestcom);
  const sqindexscope squads;
  const rosterscope roster(btlland);
  battle_incheck();
  btlabort = 0;
  btlinconsistent = -1;
  showfromround = 0;
  showbattle = hidden ? 0 : 1;
  btlabortable = abortable;
  clearbattlespr();
  preparebattle(defender, attacker, titleland);
  const int32_t def = defender == specialknr ? standinknr : defender;
  const int32_t att = attacker == specialknr ? standinknr : attacker;
  int32_t side = specialknr;
  battle_incheck();
  drawbattle();
  int32_t w = battlewinner();
  for (;;) {
    if (w >= 0 || w == -2) {
      battleaftermath();
      if (showfromround > 0) {
        showbattle = 1;
        showfromround = 0;
      }
      return w;
    }
    if (side == def) side = att;
    else if (side == att) side = specialknr;
    else side = def;
    newround(side, 0, 0);
    compturn(side);
    sideturn(side);
    repeatbattlesprs(side);
    if (side == specialknr) endround();
    if (showfromround > 0 && showfromround <= btlround) {
      showbattle = 1;
      showfromround = 0;
    }
    if (btlabort && btlabortable) {
      showbattle = 0;
      return -1;
    }
    battle_incheck();
    drawbattle();
    w = battlewinner();
  }
}
