// The global enchantments that raid provinces: the Ghost Ship Armada, the
// Wild Hunt and Utterdark.
#include "host/battles.h"
#include "host/enchantments.h"
#include "host/enchantments_internal.h"

#include "battle/noncombat.h"
#include "battle/setup.h"
#include "core/abilities.h"
#include "core/create.h"
#include "core/paths.h"
#include "core/records.h"
#include "core/rnd.h"
#include "core/runtime.h"
#include "core/spells.h"
#include "core/tables.h"
#include "core/msg.h"

#include <algorithm>
#include <cstring>

constexpr int32_t mon_buccaneer = 536, utterside = 24, maxsides = 17;
constexpr int32_t armadadraws = 5000, armadafortdraws = 100, armadaunrest = 10;
constexpr int32_t gem_earth = 3, gem_nature = 6, maxunrest = 500;
constexpr int32_t utterdraws = 4, hunthalf = 50;
// The one band item that is taken from whoever holds it first.
constexpr const char* admiralsword = "The Admiral's Sword";

// The slot of global enchantment nr in force (its log line written), -1 none.
static int32_t inforce(int32_t nr, const char* logline, int level = 2) {
  int32_t e = findench(nr, -1, -1);
  if (e < 0) return -1;
  if (level == 1)
    dbgprint("%s", logline);
  else
    dbgprint2("%s", logline);
  return e;
}

// A province the Armada may raid on draw i: another nation's coast without a
// fort (any fort after the first draws).
static int32_t armadatarget(int32_t p, int32_t owner, int32_t i) {
  const land_t& l = land[p];
  return l.owner != owner && l.owner < maxsides && lic(p) && (l.fort == 0 || i > armadafortdraws);
}

// The five bands of the Armada for owner in p.
static void armadabands_in(int32_t owner, int32_t p) {
  for (const armadaband_t& b : armadabands) {
    int32_t c = poptempgang(mon_buccaneer, b.comtype, b.count, owner, p);
    if (c < 0) continue;
    mystrncpy(com[c].name, b.name, namelen);
    for (const char* it : b.items)
      if (it && std::strcmp(it, admiralsword) == 0) vanishitem(name2item(it), 1);
    for (const char* it : b.items)
      if (it) additem(it, 100);
    com[c].cord = static_cast<uint8_t>(b.cord);
    if (b.sqx || b.sqy) {
      com[c].sqx[0] = static_cast<uint8_t>(b.sqx);
      com[c].sqy[0] = static_cast<uint8_t>(b.sqy);
    }
  }
}

// The Armada raids one foreign coast without a fort; a failed raid ends it.
void ench_armadafx() {
  int32_t e = inforce(ench_armada, "  armada\n");
  if (e < 0) return;
  int32_t owner = ench[e].eowner;
  if (findench(ench_seaofice, -1, -1) >= 0) {
    t2msg(newmsg(-1, owner, msg_plain, 0), "The Ghost Ship Armada is stuck in the frozen waters.");
    return;
  }
  if (highestland < 1) return;
  for (int32_t i = 1; i <= armadadraws; i++) {
    int32_t p = rnd(highestland) + 1;
    if (!armadatarget(p, owner, i)) continue;
    armadabands_in(owner, p);
    host_battle(p, 0, 1, p);
    if (land[p].owner == owner) {
      if (land[p].fortholder == owner) land[p].fortholder = indepknr;
      land[p].owner = indepknr;
      land[p].unrest = static_cast<int16_t>(std::min(maxunrest, land[p].unrest + armadaunrest));
    } else {
      ench[e].espell = 0;
    }
    ratu(p, 0);
    return;
  }
}

// The hunt on commander v in province p; 0 when it ends the turn's hunting.
static int32_t hunt(int32_t e, int32_t v, int32_t p, int32_t owner) {
  dbgprint("  wild hunt vs %d (%s)\n", v, com[v].name);
  repland(p);
  int32_t vk = unit[com[v].unr].owner;
  land[0].owner = static_cast<int8_t>(vk);
  land[0].fortholder = static_cast<int8_t>(vk);
  popgang(wildhunt.wolftype, -1, wildhunt.wolves, owner, 0);
  int32_t h = popgang(wildhunt.houndtype, wildhunt.leadertype, wildhunt.hounds, owner, 0);
  if (h < 0) {
    killand(0);
    return 0;
  }
  mystrncpy(com[h].name, wildhunt.name, namelen);
  for (const char* it : wildhunt.items) additem(it, 100);
  com[h].gems[gem_nature] = static_cast<int8_t>(wildhunt.naturegems);
  com[h].gems[gem_earth] = static_cast<int8_t>(wildhunt.earthgems);
  com[h].cord = static_cast<uint8_t>(wildhunt.cord);
  int32_t hu = com[h].unr;
  movetoland(v, p, 0, 1);
  host_battle(0, 0, 1, p);
  if (com[h].unr != hu || hu < 0 || unit[hu].hp < 1) ench[e].espell = 0;
  movetoland(v, 0, p, 1);
  killand(0);
  return ench[e].espell == ench_wildhunt;
}

// The Hunt rides against priests in foreign forests; Herne's death ends it.
void ench_wildhuntfx() {
  int32_t e = inforce(ench_wildhunt, "  wild hunt\n", 1);
  if (e < 0 || highestland < 1) return;
  int32_t owner = ench[e].eowner;
  for (int32_t k = 10; k >= 2; k--) {
    int32_t start = k % 2 == 0 ? 1 : rnd(highestland);
    for (int32_t p = start; p <= highestland; p++) {
      const land_t& l = land[p];
      if (l.owner == owner || l.owner >= maxsides || (landgeo[p].terrain & ter_sea) || !(landgeo[p].terrain & ter_forest))
        continue;
      if (rnd(100) >= hunthalf) continue;
      dbgprint("  ok province %d\n", p);
      int32_t hunted = 0;
      for (int32_t c = 0; c <= highestcom && c < maxcoms; c++) {
        int32_t u = com[c].unr;
        if (u < 0 || unit[u].hp < 1 || unit[u].lnr != p || unit[u].owner == owner || noncombatant(u)) continue;
        if (getpathlevel(c, path_priest) < k / 2) continue;
        hunted = 1;
        if (!hunt(e, c, p, owner)) return;
      }
      if (hunted) return;
    }
  }
}

// Utterdark's force r for side 24 in p.
static void utterforce(int32_t r, int32_t p) {
  const utterforce_t& f = utterforces[r];
  int32_t n = f.die > 0 ? openroll(f.die) + f.plus : f.plus;
  poptempgang(f.type, f.comtype, n, utterside, p);
  if (f.type2 >= 0) poptempgang(f.type2, -1, openroll(f.die2) + f.plus2, utterside, p);
}

// Four draws of a province that shadow monsters of side 24 attack.
void ench_utterdarkfx() {
  int32_t e = inforce(ench_utterdark, "  utterdark\n");
  if (e < 0 || highestland < 1) return;
  int32_t owner = ench[e].eowner;
  int32_t pg = findench(ench_purgatory, -1, -1);
  for (int32_t i = 0; i < utterdraws; i++) {
    int32_t p = rnd(highestland) + 1;
    if (land[p].owner == owner) continue;
    if (pg >= 0 && land[p].vyrowner == ench[pg].eowner && land[p].vyrstrength >= 1) continue;
    utterforce(rnd(3), p);
    host_battle(p, 0, 1, p);
    ratu(p, 0);
  }
}
