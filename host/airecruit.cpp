// The computer player's recruitment: commanders and units into the lands'
// queues, and province defence. Gold is paid when queued.
#include <algorithm>
#include <cstdint>

#include "battle/setup.h"
#include "core/capacity.h"
#include "core/province.h"
#include "core/records.h"
#include "core/rnd.h"
#include "core/runtime.h"
#include "core/tables.h"
#include "host/ai.h"
#include "host/income.h"
#include "host/recruitlists.h"
#include "tablerows.h"

namespace {

constexpr int32_t knr_undead = 8;
constexpr int32_t comdraws = 7;          // draws for a commander per land
constexpr int32_t comgold = 49;          // a commander is sought only with more gold
constexpr int32_t unitdraws = 100;       // draws for a unit type per land
constexpr int32_t neverrecruited = MON_THEURG_COMMUNICANT;
constexpr int32_t aquaticrefusal = 75;   // percent of aquatic draws refused
constexpr int32_t unholyrefusal = 75;    // percent of unholy commanders refused near nation 8
constexpr int32_t minbatch = 2, minrcost = 5;
constexpr int32_t resourcecap = 100;     // the land's AI resource counter grows below it
constexpr int32_t path_holy = 8;
// Banner carriers and other types of which one a batch is enough.
constexpr int32_t oneofftypes[] = {2, 295, 668, 689, 719, 860};

bool oneoff(int32_t mnr) {
  return std::find(std::begin(oneofftypes), std::end(oneofftypes), mnr) != std::end(oneofftypes);
}

// 1 when land lnr is knr's own and held by it.
bool ofnation(int32_t knr, int32_t lnr) {
  return land[lnr].owner == knr && land[lnr].fortholder == knr;
}

bool fortmatches(int32_t lnr, int32_t withfort) { return (land[lnr].fort > 0) == (withfort == 1); }

// A random entry of the recruitment list (which must not be empty).
int32_t drawslist(const char* bad) {
  const int32_t m = slist[rnd(highestslist + 1)];
  fatalif(m < 0 || m >= maxmonsters, bad);
  return m;
}

// A unit counted by nbrfreeunits: alive, knr's, in no squad, no commander.
bool freeunit(int32_t knr, int32_t u, int32_t withundead) {
  const unit_t& x = unit[u];
  if (x.hp < 1 || x.owner != knr || x.snr != -1 || x.cnr != -1) return false;
  return withundead || !(monster[x.type].flags & mf_undead);
}

// Raises land defences in one sweep while d < roll(die) and gold >= mingold.
void defencesweep(int32_t knr, int32_t l, int32_t die, int32_t mingold) {
  if (!ofnation(knr, l)) return;
  if ((landgeo[l].terrain & ter_sea) && !isseanation(knr)) return;
  if (rnd(100) >= 75) return;
  int32_t d = land[l].defence;
  int32_t& gold = kingdom[knr].gold;
  while (d < roll(die) && gold >= mingold) {
    d++;
    gold -= d;
  }
  land[l].defence = static_cast<int8_t>(d);
}

}  // namespace

// Free units of knr in land lnr (-1 any land).
int32_t nbrfreeunits(int32_t knr, int32_t lnr, int32_t withundead) {
  int32_t n = 0;
  if (lnr >= 0 && lnr < maxlands) {
    econunits.each(lnr, [&](int32_t u) {
      if (freeunit(knr, u, withundead)) n++;
    });
    return n;
  }
  for (int32_t u = 0; u <= highestunit && u < maxunits; u++)
    if ((lnr < 0 || unit[u].lnr == lnr) && freeunit(knr, u, withundead)) n++;
  return n;
}

// A commander queued in each qualifying land, up to seven draws a land.
void ai_recruitcom(int32_t knr, int32_t withfort, int32_t minfree) {
  fatalif(knr < 0 || knr >= maxplayers, "ai_recruitcom: bad knr");
  dbgprint2("  ai_recruitcom\n");
  kingdom_t& k = kingdom[knr];
  int32_t nearundead = -1;  // nbrofborders(knr, 8) > 0, asked once
  for (int32_t l = 1; l <= highestland && l < maxlands; l++) {
    land_t& ld = land[l];
    if (!ofnation(knr, l) || ld.qcom != 0 || !fortmatches(l, withfort) || k.gold <= comgold) continue;
    if (nbrfreeunits(knr, l, 0) < minfree) continue;
    csl(l, cm_aicoms);
    for (int32_t i = 0; i < comdraws && highestslist >= 0 && ld.qcom == 0; i++) {
      const int32_t m = drawslist("ai_recruit: bad com m");
      if (knr != knr_undead) {
        if (nearundead < 0) nearundead = nbrofborders(knr, knr_undead) > 0;
        if (nearundead && warmatrix[knr][knr_undead] != 0 && rnd(100) < unholyrefusal &&
            getmagicskill2(m, path_holy) == 0)
          continue;
      }
      if (monster[m].gcost <= k.gold) {
        ld.qcom = 1;
        ld.qcomtype = static_cast<int16_t>(m);
        k.gold -= monster[m].gcost;
      }
    }
  }
}

// Units queued in each qualifying land: one type drawn, as many as the
// land's resources allow, gold permitting.
void ai_recruit(int32_t knr, int32_t withfort, int32_t goldrand, int32_t maxqueue) {
  fatalif(knr < 0 || knr >= maxplayers, "ai_recruit: bad knr");
  kingdom_t& k = kingdom[knr];
  for (int32_t l = 1; l <= highestland && l < maxlands; l++) {
    land_t& ld = land[l];
    if (!ofnation(knr, l) || !fortmatches(l, withfort)) continue;
    if (k.gold < rnd(goldrand) + 50 || ld.qlen >= maxqueue) continue;
    csl(l, cm_units);
    if (highestslist < 0) continue;
    int32_t m = -1;
    for (int32_t d = 0; d < unitdraws; d++) {
      m = drawslist("ai_recruit: bad unit m");
      if (m == neverrecruited) continue;
      if ((monster[m].flags & mf_aquatic) && rnd(100) < aquaticrefusal) continue;
      break;
    }
    if (m != neverrecruited) {
      for (int32_t i = 0;; i++) {
        const int32_t n = std::max(minbatch, (gr(l, knr) + airesbonus) / std::max(minrcost, (int32_t)monster[m].rcost));
        if (i >= n) break;
        if (monster[m].gcost > k.gold) continue;
        if (ld.qlen >= queuelen) break;
        k.gold -= monster[m].gcost;
        ld.queue[ld.qlen++] = static_cast<int16_t>(m);
        if (oneoff(m)) m = drawslist("ai_recruit: bad unit m");
      }
    }
    if (ld.airesources < resourcecap) ld.airesources = static_cast<int16_t>(ld.airesources + airesbonus);
  }
}

// Province defence bought in two sweeps, the second for higher defences.
void ai_landdefence(int32_t knr) {
  fatalif(knr < 0 || knr >= maxplayers, "ai_landdefence: bad knr");
  for (int32_t l = 1; l <= highestland && l < maxlands; l++) defencesweep(knr, l, 5, 21);
  for (int32_t l = std::min(highestland, maxlands - 1); l >= 1; l--) defencesweep(knr, l, 30, 51);
}
