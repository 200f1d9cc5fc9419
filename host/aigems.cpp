// The computer player's gem passes: surplus gems of mages in a laboratory
// go to the treasury, a commander about to march takes what it needs.
#include "host/ai.h"

#include <algorithm>

#include "core/paths.h"
#include "core/records.h"
#include "core/runtime.h"
#include "host/aitasks.h"

// Treasury gems of a path below which a mage's surplus is taken.
constexpr int32_t depositbelow = 300;
// Treasury gems from which a marching commander takes twice and four times
// its level.
constexpr int32_t richpath = 50, veryrichpath = 120;
// The most gems of one path handed over at once.
constexpr int32_t maxtopup = 20;
constexpr int32_t gempaths = 8;

// Hands the surplus gems of knr's commanders in its laboratories to the
// treasury: all of a path they cannot use, else what lies above twice
// their level (above the level for blood slaves).
void ai_depositgems(int32_t knr) {
  for (int32_t c = 0; c <= highestcom && c < maxcoms; c++) {
    if (!aicomof(c, knr)) continue;
    const int32_t l = aicomland(c);
    if (l < 1 || l >= maxlands || land[l].fortholder != knr || land[l].lab <= 0) continue;
    com_t& k = com[c];
    for (int32_t p = 0; p < gempaths; p++) {
      const int32_t have = k.gems[p], lvl = getpathlevel(c, p);
      if (!(lvl == 0 || (have > 2 * lvl && kingdom[knr].kgems[p] < depositbelow))) continue;
      const int32_t d = std::max(0, p == path_blood ? have - lvl : have - 2 * lvl);
      k.gems[p] = static_cast<int8_t>(have - d);
      kingdom[knr].kgems[p] = static_cast<int16_t>(kingdom[knr].kgems[p] + d);
    }
  }
}

// Gives commander cnr, standing in a land with a laboratory, the gems of
// its paths for mult battles from its owner's treasury, or takes back what
// it carries above that. Fatal "ai_topupgems: bad cnr".
void ai_topupgems(int32_t cnr, int32_t mult) {
  fatalif(cnr < 0 || cnr >= maxcoms, "ai_topupgems: bad cnr");
  com_t& k = com[cnr];
  if (k.unr < 0 || k.unr >= maxunits || unit[k.unr].hp <= 0) return;
  const int32_t l = unit[k.unr].lnr, knr = unit[k.unr].owner;
  if (l < 1 || l >= maxlands || land[l].lab <= 0 || knr < 0 || knr >= maxkingdoms) return;
  int16_t* tr = kingdom[knr].kgems;
  for (int32_t p = 0; p < gempaths; p++) {
    const int32_t lvl = getpathlevel(cnr, p);
    if (lvl <= 0) continue;
    int32_t w = lvl;
    if (tr[p] >= veryrichpath) w *= 4;
    else if (tr[p] >= richpath) w *= 2;
    const int32_t d = std::min(w * mult - k.gems[p], maxtopup);
    if (tr[p] < d) continue;
    tr[p] = static_cast<int16_t>(tr[p] - d);
    k.gems[p] = static_cast<int8_t>(k.gems[p] + d);
  }
}
