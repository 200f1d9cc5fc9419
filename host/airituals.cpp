// The computer player's ritual pass: every mage in a lab weighs part of the
// spellbook and is given the best ritual; and the hostile lands that remote
// rituals are aimed at.
#include "host/airituals.h"

#include <vector>

#include "core/capacity.h"
#include "core/ordercodes.h"
#include "core/records.h"
#include "core/rnd.h"
#include "core/runtime.h"
#include "core/tables.h"
#include "host/ai.h"
#include "host/rituals.h"

namespace {

// Chance that a mage in a lab looks at its rituals this turn, and that it
// weighs one spellbook entry.
constexpr int32_t castchance = 95;
constexpr int32_t weighchance = 40;

// The hostile lands of the nation being planned, kept while a scope lives.
struct enemylandlist {
  int32_t scopes = 0;
  int32_t knr = -1;  // the nation listed, -1 none
  std::vector<int16_t> lands;
} enemies;

// Lands 1..highestland held by a side hostile to knr and owned by a nation.
void listenemylands(int32_t knr, std::vector<int16_t>& out) {
  out.clear();
  for (int32_t l = 1; l <= highestland && l < maxlands; l++) {
    const int32_t owner = land[l].owner;
    if (owner < 0 || owner >= maxplayers) continue;
    if (ai_hostileland(knr, l)) out.push_back(static_cast<int16_t>(l));
  }
}

}  // namespace

enemylandscope::enemylandscope() {
  enemies.scopes++;
  enemies.knr = -1;
}

enemylandscope::~enemylandscope() {
  enemies.scopes--;
  enemies.knr = -1;
}

void ai_enemylandschanged() { enemies.knr = -1; }

// One draw over the hostile lands, from the kept list inside a scope.
int32_t ai_randenemyland(int32_t knr) {
  fatalif(knr < 0 || knr >= maxplayers, "ai_randenemyland: bad knr");
  static std::vector<int16_t> fresh;
  std::vector<int16_t>* list = &fresh;
  if (enemies.scopes > 0) {
    list = &enemies.lands;
    if (enemies.knr != knr) {
      listenemylands(knr, enemies.lands);
      enemies.knr = knr;
    }
  } else {
    listenemylands(knr, fresh);
  }
  const int32_t r = rnd(static_cast<int32_t>(list->size()));
  return list->empty() ? 0 : (*list)[r];
}

// Each mage of knr in a lab of its nation's castle weighs a random part of
// the spellbook and takes the best ritual as a single cast.
void ai_rituals(int32_t knr) {
  fatalif(knr < 0 || knr >= maxplayers, "ai_rituals: bad knr");
  enemylandscope scope;
  for (int32_t c = 0; c <= highestcom && c < maxcoms; c++) {
    const int32_t unr = com[c].unr;
    if (unr < 0 || unr >= maxunits) continue;
    const unit_t& u = unit[unr];
    if (u.owner != knr || u.hp < 1 || !ismage(c)) continue;
    if (u.lnr < 1 || u.lnr >= maxlands || land[u.lnr].fortholder != knr || !land[u.lnr].lab) continue;
    if (rnd(100) >= castchance) continue;
    int32_t best = 0, bestspell = -1, bestgems = 0, besttarget = 0, bestextra = 0;
    for (int32_t i = 0; i < spellbooklen && spellbook[knr][i] != -1; i++) {
      const int32_t s = spellbook[knr][i];
      fatalif(s < 0 || s >= maxspells, "ai_rituals: bad spell");
      if (rnd(100) >= weighchance || ccls(c, s) <= 0) continue;
      int32_t g = 0, t = 0, x = 0;
      const int32_t v = evallabspell(c, s, g, t, x);
      if (v > best) {
        best = v;
        bestspell = s;
        bestgems = g;
        besttarget = t;
        bestextra = x;
      }
    }
    if (bestspell < 0) continue;
    aitask_t task;
    task.code = oc_cast;
    task.a1 = bestspell;
    task.a2 = bestgems;
    task.a3 = besttarget;
    const int32_t p = spell[bestspell].path[0];
    if (p >= 0 && p < 8) task.gems[p] = bestgems;
    if (ai_settask(c, best, task, 1, "%s cast spl %s (good %d  vis %d)\n", com[c].name,
                   spell[bestspell].name, best, bestgems))
      com[c].hosta4 = static_cast<int16_t>(bestextra);
  }
}
