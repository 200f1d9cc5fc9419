// The computer player's level bonus and diplomacy: its two target lands,
// war declarations and their count-down to a truce.
#include <algorithm>
#include <cstdint>

#include "core/msg.h"
#include "core/province.h"
#include "core/records.h"
#include "core/rnd.h"
#include "core/runtime.h"
#include "core/tables.h"
#include "host/ai.h"
#include "host/airituals.h"
#include "host/upkeep.h"

namespace {

// Bonus percent of gold and gems per AI level 1..4.
constexpr int32_t levelbonus[4] = {-25, 0, 30, 70};
constexpr int32_t gempaths = 7;     // fire..nature; blood slaves get no bonus
constexpr int32_t gemmax = 32767;   // a gem count saturates here
// A war the computer declares starts here and counts down every turn.
constexpr int32_t warstart = war_declared;
// A war value above this is lowered to warcap first.
constexpr int32_t warcap = 75;
// Turns a castle lost around the nation stays the second target.
constexpr int32_t lostcastleturns = 4;
constexpr int32_t humanbonus = 4;   // declaring on a human scores more
constexpr int32_t knr_death = 0, knr_undead = 8;

// 1 when land lnr is knr's own and held by it.
bool ofnation(int32_t knr, int32_t lnr) {
  return land[lnr].owner == knr && land[lnr].fortholder == knr;
}

// 1 when the nation's upkeep is heavy for its income.
bool upkeepheavy(int32_t knr) { return 2 * getkinc(knr) < 3 * calcupkeep(knr); }

}  // namespace

int32_t nbrofwars(int32_t knr) {
  fatalif(knr < 0 || knr >= maxplayers, "nbrofwars: bad knr");
  int32_t n = 0;
  for (int32_t j = 0; j < maxplayers; j++)
    if (warmatrix[knr][j] > 0) n++;
  return n;
}

// Lands of knr next to a land of the same kind (sea or not) owned by other.
int32_t nbrofborders(int32_t knr, int32_t other) {
  int32_t n = 0;
  for (int32_t l = 1; l <= highestland && l < maxlands; l++) {
    if (land[l].owner != knr) continue;
    const uint32_t sea = landgeo[l].terrain & ter_sea;
    for (int32_t i = 0; i < landnbrs; i++) {
      const int32_t b = landgeo[l].nbrs[i];
      if (b == 0) break;
      if (b < 0 || b >= maxlands) continue;
      if ((landgeo[b].terrain & ter_sea) == sea && land[b].owner == other) {
        n++;
        break;
      }
    }
  }
  return n;
}

// Gold and gems raised or lowered by the AI level, and the turn's bonuses.
void ai_levelbonus(int32_t knr) {
  fatalif(knr < 0 || knr >= maxplayers, "ai_levelbonus: bad knr");
  kingdom_t& k = kingdom[knr];
  int32_t b = 0;
  if (k.ailevel >= 1 && k.ailevel <= 4)
    b = levelbonus[k.ailevel - 1];
  else
    dbgprint("***** Warning: bad AI level!!!\n");
  k.gold += getkinc(knr) * b / 100;
  airesearchbonus = std::max(b, 0) / 15;
  airesbonus = gameinfo.richness * std::max(b, 0) / 3;
  for (int32_t p = 0; p < gempaths; p++) {
    const int32_t g = k.kgems[p] + visinc(knr, p) * b / 100;
    k.kgems[p] = static_cast<int16_t>(std::clamp(g, 0, gemmax));
  }
  dbgprint("AI %d b%d r%d r%d\n", knr, b, airesbonus, airesearchbonus);
}

// Chooses the nation to declare war on (best score, the first of equal
// ones), declares and tells it; the nation, -1 none.
int32_t ai_declarewar(int32_t knr) {
  fatalif(knr < 0 || knr >= maxplayers, "ai_declarewar: bad knr");
  int32_t best = 0, target = -1;
  for (int32_t j = 0; j < maxplayers; j++) {
    if (j == knr || warmatrix[knr][j] != war_peace || kingdom[j].controller <= ctl_none) continue;
    int32_t score = openroll(6);
    if (kingdom[j].controller == ctl_human) score += humanbonus;
    const int32_t s = nbrofborders(knr, j);
    if (s > 0)
      score += s;
    else
      score /= 2;
    if (score > best) {
      best = score;
      target = j;
    }
  }
  if (target < 0) return -1;
  dbgprint("Player %d started war with player %d\n", knr, target);
  warmatrix[knr][target] = warstart;
  ai_enemylandschanged();
  const int32_t m = newmsg(knr, target, msg_plain, 0);
  const char* name = nation[knr].name;
  if (knr == knr_death)
    t2msg(m, "A message from %s\n\nWe shall burn your nation to the ground!", name);
  else if (knr == knr_undead)
    t2msg(m,
          "A message from %s\n\nYour nation will be destroyed and your people shall join our "
          "legion of the dead!",
          name);
  else
    t2msg(m, "A message from %s\n\nWe hereby declare war upon your unholy nation.", name);
  return target;
}

// The two target lands, a possible war declaration and the wars' count-down.
void ai_diplomacy(int32_t knr) {
  fatalif(knr < 0 || knr >= maxplayers, "ai_diplomacy: bad knr");
  kingdom_t& k = kingdom[knr];
  k.aitarget[ait_turns]--;
  int32_t t2 = k.aitarget[ait_second], n = k.aitarget[ait_turns];
  if (n < 1) t2 = n = 0;
  if (t2 > highestland || t2 >= maxlands) t2 = 0;  // a target the file gave out of range
  if (t2 > 0 && ofnation(knr, t2)) t2 = 0;

  // The castle to relieve: one held in a province lost around it, or the capital.
  int32_t t1 = 0;
  for (int32_t l = 1; l <= highestland && l < maxlands; l++)
    if (land[l].fortholder == knr && land[l].fort > 0 && land[l].owner != knr) {
      t1 = l;
      break;
    }
  const int32_t cap = k.capital;
  if (cap >= 0 && cap < maxlands && land[cap].owner != knr) t1 = cap;

  if (t2 < 1 && rnd(100) < 10) {
    const int32_t upk = calcupkeep(knr);
    if (2 * getkinc(knr) < 3 * upk || upk > 350 || rnd(100) < 10) {
      int16_t forts[maxlands];
      int32_t count = 0;
      for (int32_t l = 1; l <= highestland && l < maxlands; l++)
        if (land[l].fort > 0 && ai_hostileland(knr, l)) forts[count++] = static_cast<int16_t>(l);
      if (count > 0) {
        t2 = forts[rnd(count)];
        n = roll(10) + 2;
      }
    }
  }
  for (int32_t l = 1; l <= highestland && l < maxlands; l++)
    if (land[l].owner == knr && land[l].fort > 0 && land[l].fortholder != knr) {
      t2 = l;
      n = lostcastleturns;
      break;
    }
  k.aitarget[ait_first] = static_cast<int16_t>(t1);
  k.aitarget[ait_second] = static_cast<int16_t>(t2);
  k.aitarget[ait_turns] = static_cast<int16_t>(n);

  if (nbrofwars(knr) == 0 && rnd(100) < 20) {
    if (upkeepheavy(knr))
      ai_declarewar(knr);
    else if (rnd(100) < 5)
      ai_declarewar(knr);
  }
  for (int32_t j = 0; j < maxplayers; j++) {
    int32_t w = warmatrix[knr][j];
    if (w <= 0) continue;
    if (w > warcap - 1) w = warcap;
    w = std::max(w - 1, 0);
    warmatrix[knr][j] = static_cast<int8_t>(w);
    if (w == 0) dbgprint("%d has requested a truce with %d\n", knr, j);
  }
}
