// The summoning rituals aimed at a distant province: an army of the
// caster's nation, temporary monsters against it, and converts of its people.
#include <algorithm>

#include "battle/communion.h"
#include "core/abilities.h"
#include "core/create.h"
#include "core/msg.h"
#include "core/paths.h"
#include "core/records.h"
#include "core/rnd.h"
#include "core/runtime.h"
#include "core/spells.h"
#include "core/tables.h"
#include "host/rituals.h"
#include "host/summonrows.h"

namespace {

constexpr int32_t corpsetype = -1, longdead = -2;
constexpr int32_t horseman = 189,
                  wraithlord = 182;  // Longdead Horseman and its leader
constexpr int32_t lesserhorror = 307, horror = 308, doomhorror = 651;
constexpr int32_t horrorgrowth = 25;  // percent, under Astral Corruption
constexpr int32_t ab_convert = 161;
constexpr int32_t convertmaxpower = 30, convertdivisor = 30, convertdice = 6;
constexpr int32_t peoplepercorpse = 5;  // population tens per killed
constexpr int32_t secondpriest = 5;

// The leader of an army of type, by the leader table; its own kind else.
int32_t leaderof(int32_t type) {
  for (const auto& a : armyleaderrows)
    if (a.type == type) return a.leader;
  return type;
}

}  // namespace

// Effect 37: an army of the caster's nation appears in the target province.
void fararmy(ritual& r) {
  int32_t type = spell[r.spellnr].damage;
  int32_t count = r.nreff, leader;
  land_t& t = land[r.target];
  if (type == corpsetype) {
    count = std::min(count, t.corpses + t.corpses2);
    const int32_t first = std::min<int32_t>(count, t.corpses);
    t.corpses = static_cast<int16_t>(t.corpses - first);
    t.corpses2 = static_cast<int16_t>(t.corpses2 - (count - first));
    type = soullesstype(r.knr, r.target, 10, 10, count);
    leader = soullesstype(r.knr, r.target, 50, 90, 1);
  } else if (type == longdead) {
    type = longdeadtype(r.knr, 10);
    leader = longdeadtype(r.knr, 50);
  } else {
    leader = leaderof(type);
  }
  popgang(type, leader, count, r.knr, r.target);
}

// Effect 38: monsters that fight for the battle's own side and vanish after.
void sendhorrors(ritual& r) {
  int32_t type = spell[r.spellnr].damage;
  const int32_t leader = type == horseman ? wraithlord : -1;
  if (findench(ench_astralcorruption, -1, -1) >= 0 && (type == lesserhorror || type == horror) &&
      rnd(100) < horrorgrowth)
    type = type == lesserhorror ? horror : doomhorror;
  dbgprint("Farsummon24 %d %d %d %d\n", type, leader, r.nreff, r.target);
  poptempgang(type, leader, r.nreff, specialknr, r.target);
}

// Effect 92: the target's people become the caster's fanatics and madmen.
void convertland(ritual& r) {
  land_t& t = land[r.target];
  const int32_t p = t.population;
  if (p < 1) {
    t2msg(r.msg, "There were no people left in %s to assimilate.", t.name);
    return;
  }
  const int32_t d = std::min(r.dmg, peoplepercorpse * p);
  const int32_t k = d / peoplepercorpse;
  t.population = static_cast<uint16_t>(t.population - k);
  const int32_t ab = getitemfx(r.cnr, ab_convert, 1);
  const int32_t astral = getpathlevel(r.cnr, path_astral);
  const int32_t power = std::min(astral + 2 * ab, convertmaxpower);
  const int32_t converted = d * power / (rnd(convertdice) + convertdivisor);
  const convertrow& row = convertrows[(landgeo[r.target].terrain & ter_sea) ? 1 : 0];
  popgang(row.madman, -1, d - converted, r.knr, r.target);
  popgang(row.fanatic, -1, converted, r.knr, r.target);
  popgang(0, row.priest, 0, r.knr, r.target);
  if (rnd(10) + secondpriest < ab + astral) popgang(0, row.priest, 0, r.knr, r.target);
  t2msg(r.msg,
        "%d people were successfully converted, %d died and %d were left as "
        "raving madmen.",
        converted, 10 * k - d - converted, d - converted);
}
