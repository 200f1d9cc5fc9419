// The statistics history behind the score graphs and the score page: one
// row per turn of each nation's provinces, forts, incomes, research,
// Vyrlance, army size and victory points.
#include <algorithm>

#include "core/capacity.h"
#include "core/province.h"
#include "core/records.h"
#include "core/runtime.h"
#include "core/tables.h"
#include "host/phases.h"

namespace {

constexpr int32_t statcap = 32000;       // a recorded value, at most
constexpr int32_t vyrlancebase = 10;     // added to each ruled land's strength

}  // namespace

// Turn turn's row of the statistics for every nation 0..16.
void updateendstats(int32_t turn) {
  dbgprint2("host: updateendstats (turn %d)\n", turn);
  const int32_t t = std::clamp(turn, 0, statturns - 1);
  int32_t lands[maxplayers] = {}, forts[maxplayers] = {}, vyrl[maxplayers] = {};
  int64_t army[maxplayers] = {};
  for (int32_t l = 1; l <= highestland && l < maxlands; l++) {
    const land_t& d = land[l];
    if (d.owner >= 0 && d.owner < maxplayers) lands[d.owner]++;
    if (d.fortholder >= 0 && d.fortholder < maxplayers && d.fort > 0) forts[d.fortholder]++;
    if (d.vyrowner >= 0 && d.vyrowner < maxplayers && d.vyrstrength > 0)
      vyrl[d.vyrowner] = std::min(statcap, vyrl[d.vyrowner] + d.vyrstrength + vyrlancebase);
  }
  for (int32_t u = 0; u <= highestunit && u < maxunits; u++)
    if (unit[u].hp > 0 && unit[u].owner >= 0 && unit[u].owner < maxplayers)
      army[unit[u].owner] += monster[unit[u].type].size;
  for (int32_t k = 0; k < maxplayers; k++) {
    int32_t gems = 0;
    for (int32_t p = 0; p < 8; p++) gems += visinc(k, p);
    uint16_t* row[statseries];
    for (int32_t s = 0; s < statseries; s++) row[s] = &endstats.series[s][t][k];
    *row[st_provinces] = static_cast<uint16_t>(lands[k]);
    *row[st_forts] = static_cast<uint16_t>(forts[k]);
    *row[st_income] = static_cast<uint16_t>(std::clamp(getkinc(k), 0, statcap));
    *row[st_gemincome] = static_cast<uint16_t>(std::clamp(gems, 0, statcap));
    *row[st_research] = static_cast<uint16_t>(std::min(totresearch(k), statcap));
    *row[st_vyrlance] = static_cast<uint16_t>(vyrl[k]);
    *row[st_army] = static_cast<uint16_t>(std::min<int64_t>(army[k], statcap));
    *row[st_victorypoints] = static_cast<uint16_t>(std::clamp(getvp(k), 0, statcap));
  }
  endstats.laststatturn = static_cast<int16_t>(t);
}
