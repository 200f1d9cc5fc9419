// Built-in battle scenarios, battles of saved games and replayed battles.
#include "battle/scenario.h"

#include <cstdio>
#include <cstring>

#include "core/config.h"
#include "core/create.h"
#include "core/files.h"
#include "core/gamefile.h"
#include "core/records.h"
#include "core/replay.h"
#include "core/rnd.h"
#include "core/runtime.h"
#include "core/serial.h"
#include "core/spells.h"
#include "core/tables.h"
#include "core/turnfiles.h"

#include "battle/driver.h"
#include "battle/setup.h"
#include "battle/state.h"

static constexpr int32_t infantry = 30, archer = 128, leader = 34, heavy = 31;
static constexpr int32_t fort_castle = 10;  // the fort row of the castle battle

static int32_t savedtypes[2] = {-1, -1};
static monster_t savedrows[2];

// A commander with count units of type in squads of at most 100 (new
// commanders once five squads are in use), with its own setting for every
// squad (attack or fire) and the closest enemy as target.
static void army(int32_t owner, int32_t type, int32_t count, int32_t sqord, int32_t withcom) {
  int32_t c = -1, slot = 5;
  while (count > 0) {
    if (withcom && slot >= 5) {
      c = newcom(leader, owner);
      if (c < 0) return;
      const int32_t cu = com[c].unr;
      unit[cu].lnr = scenland;
      unit[cu].home = scenland;
      com[c].cord = cs_stay;
      slot = 0;
    }
    const int32_t n = count > 100 ? 100 : count;
    const int32_t s = withcom ? newsquadnr(owner) : -1;
    newunits(type, owner, n, scenland, s);
    if (withcom && s >= 0) {
      com[c].squads[slot] = static_cast<int16_t>(s);
      com[c].sqx[slot] = static_cast<uint8_t>(static_cast<int8_t>(1 + slot));
      com[c].sqy[slot] = static_cast<uint8_t>(static_cast<int8_t>(slot * 4 - 8));
      com[c].sqord[slot] = static_cast<uint8_t>(sqord);
      com[c].sqtarg[slot] = tk_closest;
      slot++;
    }
    count -= n;
  }
}

// n mages for owner: two paths each (a varying elemental one of strength 2..4
// and a sorcery one of 2), three gems of every kind. The book holds every
// spell. (Communion states come only from spells: a battle starts without.)
static void mages(int32_t owner, int32_t n) {
  for (int32_t i = 0; i < n; i++) {
    const int32_t c = newcom(leader, owner);
    if (c < 0) return;
    for (int8_t& p : com[c].paths) p = 0;
    com[c].paths[i % 4] = static_cast<int8_t>(2 + i % 3);
    com[c].paths[4 + (i + owner) % 4] = 2;
    for (int8_t& g : com[c].gems) g = 3;
    com[c].cord = cs_none;
    const int32_t cu = com[c].unr;
    unit[cu].lnr = scenland;
    unit[cu].home = scenland;
  }
  fullspellbook(owner, 9);
}

// A type made immobile for the scenario, its row kept in slot i.
static void immobile(int32_t i, int32_t type) {
  savedtypes[i] = type;
  savedrows[i] = monster[type];
  monster[type].flags |= mf_immobile;
}

// The kept rows put back.
void endscenario() {
  for (int32_t i = 0; i < 2; i++)
    if (savedtypes[i] >= 0) {
      monster[savedtypes[i]] = savedrows[i];
      savedtypes[i] = -1;
    }
}

// A reset world with both nations' armies in the test land; 1, or 0 for an
// unknown name.
int32_t buildscenario(const char* name, int32_t* castlemode) {
  endscenario();
  resetgame(1);
  // The forces are the same whatever seed the battle is fought with.
  seedrnd(1);
  for (int32_t k = 0; k < 2; k++) {
    kingdom[k].controller = ctl_human;
    kingdom[k].nation = static_cast<int16_t>(k);
  }
  highestland = 2;
  std::strncpy(land[scenland].name, "Testfield", sizeof land[scenland].name - 1);
  land[scenland].owner = scendefender;
  land[scenland].fortholder = scendefender;
  land[scenland].defence = 0;
  landgeo[scenland].terrain = 0;
  *castlemode = 0;
  const int32_t a = scenattacker, d = scendefender;
  if (std::strcmp(name, "skirmish") == 0) {
    army(a, infantry, 50, cs_attack, 1);
    army(d, infantry, 50, cs_attack, 1);
  } else if (std::strcmp(name, "archers") == 0) {
    army(a, infantry, 200, cs_attack, 1);
    army(a, archer, 200, cs_fire, 1);
    army(d, infantry, 200, cs_attack, 1);
    army(d, archer, 200, cs_fire, 1);
  } else if (std::strcmp(name, "dense") == 0) {
    army(a, infantry, 849, cs_attack, 1);
    army(d, infantry, 849, cs_attack, 1);
  } else if (std::strcmp(name, "huge") == 0) {
    army(a, infantry, 2490, cs_attack, 1);
    army(d, infantry, 2490, cs_attack, 1);
  } else if (std::strcmp(name, "stalemate") == 0) {
    immobile(0, infantry);
    immobile(1, heavy);
    army(a, infantry, 30, cs_attack, 1);
    army(d, heavy, 30, cs_none, 1);
  } else if (std::strcmp(name, "castle") == 0) {
    land[scenland].fort = fort_castle;
    *castlemode = 1;
    army(a, infantry, 300, cs_attack, 1);
    army(d, heavy, 100, cs_none, 1);
  } else if (std::strcmp(name, "rout") == 0) {
    army(a, infantry, 100, cs_attack, 0);
    army(d, infantry, 50, cs_attack, 1);
  } else if (std::strcmp(name, "mages") == 0) {
    army(a, infantry, 100, cs_attack, 1);
    army(a, archer, 100, cs_fire, 1);
    army(d, infantry, 100, cs_attack, 1);
    army(d, archer, 100, cs_fire, 1);
    mages(a, 15);
    mages(d, 15);
  } else if (std::strcmp(name, "stress") == 0) {
    // The largest field: 2 x 10000 with archers and mages.
    army(a, infantry, 6000, cs_attack, 1);
    army(a, archer, 3985, cs_fire, 1);
    army(d, infantry, 6000, cs_attack, 1);
    army(d, archer, 3985, cs_fire, 1);
    mages(a, 15);
    mages(d, 15);
  } else {
    return 0;
  }
  return 1;
}

// The owner's living units in the land.
static int32_t living(int32_t lnr, int32_t owner) {
  int32_t n = 0;
  for (int32_t u = 0; u <= highestunit; u++)
    if (unit[u].hp > 0 && unit[u].lnr == lnr && unit[u].owner == owner) n++;
  return n;
}

// No stored checksums, the seed, set-up and the battle fought hidden.
battleresult fightbattle(int32_t lnr, int32_t defender, int32_t attacker, int32_t castlemode, int32_t seed) {
  fatalif(seed == 0, "fightbattle: bad seed");
  battleresult r{};
  for (auto& c : btlchecks) c = 0;
  seedrnd(seed);
  initbtl(lnr, defender, attacker, castlemode, 0, 0);
  r.start[0] = living(lnr, attacker);
  r.start[1] = living(lnr, defender);
  r.winner = dobatl(defender, attacker, 1, 0, lnr);
  r.rounds = btlround;
  r.survivors[0] = living(lnr, attacker);
  r.survivors[1] = living(lnr, defender);
  return r;
}

// The game's world file read into a reset world: 1, or 0 with the reason.
int32_t loadgameworld(const char* savedir, const char* game, const char** why) {
  static const char* none = "";
  *why = none;
  if (!validgamename(game)) {
    *why = "not a game name";
    return 0;
  }
  if (std::snprintf(savepath, pathlen, "%s", savedir) >= pathlen) {
    *why = "save directory name too long";
    return 0;
  }
  resetgame(1);
  int turn = 0;
  char pass[passlen];
  FILE* f = readfileheader(game, 0, -1, 0, -1, &turn, pass);
  if (!f) {
    *why = rfherror == rfhbadversion ? rfhmessage : "no readable world file";
    return 0;
  }
  const int ok = getfather(f);
  std::fclose(f);
  if (!ok) {
    *why = readfail;
    resetgame(1);
    return 0;
  }
  return 1;
}

// highestunit and highestcom lowered to the last ones in use.
static void trimhighest() {
  while (highestunit >= 0 && unit[highestunit].hp <= 0) highestunit--;
  while (highestcom >= 0 && com[highestcom].unr < 0) highestcom--;
}

// The land's defender and attacker; third owners stand aside. 1, or 0.
int32_t gamebattle(int32_t lnr, int32_t* defender, int32_t* attacker) {
  if (lnr < 0 || lnr >= maxlands) return 0;
  const int32_t owner = land[lnr].owner;
  int32_t d = -1, a = -1;
  for (int32_t u = 0; u <= highestunit; u++)
    if (unit[u].hp > 0 && unit[u].lnr == lnr) {
      if (unit[u].owner == owner) d = owner;
      else if (d < 0) d = unit[u].owner;
    }
  for (int32_t u = 0; u <= highestunit && d >= 0 && a < 0; u++)
    if (unit[u].hp > 0 && unit[u].lnr == lnr && unit[u].owner != d) a = unit[u].owner;
  if (d < 0 || a < 0) return 0;
  for (int32_t u = 0; u <= highestunit; u++)
    if (unit[u].hp > 0 && unit[u].lnr == lnr && unit[u].owner != d && unit[u].owner != a) unit[u].lnr = lnr_aside;
  trimhighest();
  *defender = d;
  *attacker = a;
  return 1;
}

// The first free replay name of watcher p, as crvcr picks it.
static int32_t nextvcrname(int32_t p, char* path, int32_t size) {
  for (int32_t n = 0; n < 999; n++)
    if (!fileexists("%s/%d_%d.vcr", temppath, p, n) && !fileexists("%s/%d_%d.vcr.tmp", temppath, p, n))
      return std::snprintf(path, size, "%s/%d_%d.vcr", temppath, p, n) < size;
  return 0;
}

// The battle fought with its replay header first and its checksums after.
int32_t recordbattle(int32_t lnr, int32_t defender, int32_t attacker, int32_t castlemode, int32_t seed,
                     int32_t watcher, char* path, int32_t pathsize, battleresult* out) {
  fatalif(seed == 0, "recordbattle: bad seed");
  trimhighest();
  if (!nextvcrname(watcher, path, pathsize)) return 0;
  FILE* f = crvcr(watcher, lnr, defender, attacker, castlemode, seed, 0, 0, lnr);
  if (!f) return 0;
  *out = fightbattle(lnr, defender, attacker, castlemode, seed);
  writechecksums(f);
  closegamefile(f, 0);
  return 1;
}

// The file's first replay fought again, shown and abortable, against its
// stored checksums; see the header for the result.
int32_t replaybattle(const char* path, battleresult* out) {
  *out = battleresult{};
  for (auto& c : btlchecks) c = 0;
  fileversion = gamefileversion;
  resetgame(1);
  FILE* f = openforreading(path);
  if (!f) return -2;
  vcrparams vp{};
  int ok = findvcr(0, f) && readvcr(&vp, 1, f);
  const int32_t stored = ok ? readchecksums(f) : -2;
  vcrextra extra;
  if (stored >= 0) readvcrextra(f, &extra);
  std::fclose(f);
  // Values the battle would stop on are refused like damaged content.
  if (!ok || stored < 1 || vp.seed == 0 || vp.land < 0 || vp.land >= maxlands || vp.defender < 0 ||
      vp.defender >= maxkingdoms || vp.attacker < 0 || vp.attacker >= maxkingdoms) {
    for (auto& c : btlchecks) c = 0;
    resetgame(1);
    return -2;
  }
  const vcrextra before = usevcrextra(extra);
  seedrnd(vp.seed);
  initbtl(vp.land, vp.defender, vp.attacker, vp.castle, vp.laststanddef, vp.laststandatt);
  out->start[0] = living(vp.land, vp.attacker);
  out->start[1] = living(vp.land, vp.defender);
  out->winner = dobatl(vp.defender, vp.attacker, 0, 1, vp.eighth);
  usevcrextra(before);
  out->rounds = btlround;
  out->survivors[0] = living(vp.land, vp.attacker);
  out->survivors[1] = living(vp.land, vp.defender);
  if (btlinconsistent >= 0) return btlinconsistent;
  const int32_t own = btlround + 1 < maxbtlchecks ? btlround + 1 : maxbtlchecks;
  const int32_t n = stored < maxbtlchecks ? stored : maxbtlchecks;
  if (own != n) return own < n ? own : n;
  return -1;
}
