// Host phase benchmark: the economy phases (and, in a block of their own,
// the horror, health and powers phases and the duels) on a full world of 498 lands
// (six neighbours each), 17 nations and 30,000 units, with forts, temples,
// laboratories, sites, Vyrlance, themes, pillagers, sacrifices and queues.
// Each phase runs five times on the same world and prints
// "phase NAME ms M", the median milliseconds. A last block times the ritual
// phase (unique lords whose types all live) and the enchantment phase (five
// battle-free turn effects in force).
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "battle/mapgen.h"
#include "battle/setup.h"
#include "core/capacity.h"
#include "core/combat.h"
#include "core/config.h"
#include "core/create.h"
#include "core/general.h"
#include "core/msg.h"
#include "core/ordercodes.h"
#include "core/paths.h"
#include "core/records.h"
#include "core/rnd.h"
#include "core/runtime.h"
#include "core/tables.h"
#include "core/tempdir.h"
#include "core/spells.h"
#include "host/enchantments.h"
#include "host/horrors.h"
#include "host/phases.h"
#include "host/summonrows.h"

// The events, conscription and heroes phases.
#include <unistd.h>

#include <string>

#include "battle/mapgen.h"
#include "battle/setup.h"
#include "core/config.h"
#include "core/queries.h"
#include "core/tempdir.h"
#include "host/battles.h"
#include "host/events.h"
#include "host/host.h"

namespace {

constexpr int rows = 6, cols = 83;  // 498 lands
static_assert(rows * cols == 498);
constexpr int nations = 17, units = 30000, runs = 5;
constexpr int spearman = 1, leader = 2, godtype = 3;
// Themes with land effects: swamp fever, the ghost legion, the spectres,
// unrest, healing.
constexpr int themes[] = {22, 25, 26, 41, 43};

int landat(int r, int c) { return 1 + ((r + rows) % rows) * cols + (c + cols) % cols; }

// A living unit of type in the next slot; its unr.
int addunit(int type, int lnr, int owner) {
  const int u = highestunit + 1;
  clearunit(u);
  unit[u].type = (int16_t)type;
  unit[u].hp = (int16_t)std::max<int>(1, monster[type].hp);
  unit[u].lnr = unit[u].home = (int16_t)lnr;
  unit[u].owner = (int8_t)owner;
  highestunit = u;
  return u;
}

// A commander of type with its unit in the next slots; its cnr.
int addcom(int type, int lnr, int owner) {
  const int c = highestcom + 1;
  const int u = addunit(type, lnr, owner);
  com[c] = com_t{};
  clearcom(c);
  snprintf(com[c].name, namelen, "Lord %d", c);
  com[c].unr = (int16_t)u;
  com[c].armynr = (int16_t)(c + 1);
  for (int16_t& s : com[c].script) s = -1;
  unit[u].cnr = c;
  highestcom = c;
  return c;
}

// The world: nation k holds a band of columns, every land is fortified,
// templed, sited and in someone's Vyrlance in a fixed pattern, and the units
// stand in armies of a commander and a squad across the map.
void buildworld() {
  resetgame(1);
  resetgeneral();
  seedrnd(4711);
  gameinfo.richness = 2;
  for (int r = 0; r < rows; r++)
    for (int c = 0; c < cols; c++) {
      const int l = landat(r, c);
      landgeo_t& g = landgeo[l];
      g = {};
      const int nb[6][2] = {{0, 1}, {0, -1}, {1, 0}, {-1, 0}, {-1, 1}, {1, -1}};
      for (int i = 0; i < 6; i++) g.nbrs[i] = (int16_t)landat(r + nb[i][0], c + nb[i][1]);
      g.terrain = l % 9 == 0 ? ter_sea : l % 5 == 0 ? ter_forest : l % 7 == 0 ? ter_mountain : 0;
      land_t& d = land[l];
      snprintf(d.name, namelen, "Land %d", l);
      const int owner = c * nations / cols;
      d.owner = d.fortholder = (int8_t)(l % 13 == 0 ? indepknr : owner);
      if (l % 17 == 0) d.fortholder = (int8_t)((owner + 1) % nations);
      d.population = (uint16_t)(500 + (l * 37) % 3000);
      d.poptype = 25;
      d.tax = (int16_t)(80 + (l % 5) * 10);
      d.unrest = (int16_t)(l % 60);
      d.fort = (int8_t)(l % 4 == 0 ? 1 + l % 20 : 0);
      d.siegedef = 20;
      d.temple = (int8_t)(l % 6 == 0);
      d.lab = (int8_t)(l % 8 == 0);
      d.vyrowner = (int8_t)((owner + l % 3) % nations);
      d.vyrstrength = (int16_t)(l % 5);
      for (int i = 0; i < 6; i++) d.scales[i] = (int8_t)((l + i) % 7 - 3);
      if (l % 3 == 0) d.sites[0] = (int16_t)(1 + (l * 7) % 460);
      if (l % 10 == 0) d.sites[1] = (int16_t)(1 + (l * 11) % 460);
      d.victorypoints = (uint16_t)(l % 25 == 0 ? 1 : 0);
      d.qlen = (int16_t)(l % 7 == 0 ? 3 : 0);
      for (int i = 0; i < d.qlen; i++) d.queue[i] = spearman;
      d.corpses = (int16_t)(l % 40);
    }
  highestland = rows * cols;
  for (int k = 0; k < nations; k++) {
    kingdom_t& kd = kingdom[k];
    kd.nation = (int16_t)k;
    kd.controller = ctl_human;
    kd.gold = 1000;
    const int cap = landat(k % rows, k * cols / nations + 1);
    kd.capital = (int16_t)cap;
    land[cap].owner = land[cap].fortholder = (int8_t)k;
    land[cap].fort = 1;
    land[cap].temple = 1;
    const int god = addcom(godtype, cap, k);
    unit[com[god].unr].ben2 |= ben2_god;
    com[god].vyrstr = (int8_t)(3 + k % 3);
    kd.king_cnr = (int16_t)god;
    vyr[k].specvyr = themes[k % 5];
    for (int i = 0; i < 6; i++) vyr[k].scales[i] = (int8_t)((k + i) % 5 - 2);
    const int prophet = addcom(leader, landat((k + 2) % rows, k * cols / nations + 2), k);
    kd.prophet = (int16_t)prophet;
    kd.kgems[7] = 50;
  }
  // Armies of a commander and 39 troops, spread over each nation's lands.
  int army = 0;
  while (highestunit + 40 < units) {
    const int l = 1 + (army * 131) % highestland;
    const int k = land[l].owner == indepknr ? indepknr : land[l].owner;
    const int c = addcom(leader, l, k);
    const int snr = newsquadnr(k);
    com[c].squads[0] = (int16_t)snr;
    if (k < nations && army % 11 == 0) com[c].ordercode = (int8_t)oc_pillage;
    if (k < nations && army % 23 == 0) {
      com[c].ordercode = (int8_t)oc_sacrifice;
      com[c].gems[7] = 5;
      com[c].paths[path_holy] = 2;
    }
    if (k < nations && army % 7 == 0) com[c].ordercode = (int8_t)oc_patrol;
    for (int i = 0; i < 39; i++) unit[addunit(spearman, l, k)].snr = (int16_t)snr;
    army++;
  }
  while (highestunit + 1 < units) addunit(spearman, 1 + highestunit % highestland, indepknr);
}

// The world's records kept aside, so that every run starts from the same.
struct worldcopy {
  unit_t u[maxunits];
  com_t c[maxcoms];
  land_t l[maxlands];
  kingdom_t k[maxkingdoms];
  vyr_t v[maxvyr];
  int32_t hu, hc;
};

void keep(worldcopy& w) {
  memcpy(w.u, unit, sizeof unit);
  memcpy(w.c, com, sizeof com);
  memcpy(w.l, land, sizeof land);
  memcpy(w.k, kingdom, sizeof kingdom);
  memcpy(w.v, vyr, sizeof vyr);
  w.hu = highestunit;
  w.hc = highestcom;
}

void restore(const worldcopy& w) {
  memcpy(unit, w.u, sizeof unit);
  memcpy(com, w.c, sizeof com);
  memcpy(land, w.l, sizeof land);
  memcpy(kingdom, w.k, sizeof kingdom);
  memcpy(vyr, w.v, sizeof vyr);
  highestunit = w.hu;
  highestcom = w.hc;
  clearmsgs();
}

double nowms() {
  using namespace std::chrono;
  return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

// The median of five runs of the phase, each from the kept world.
double median(void (*phase)(), const worldcopy& w) {
  std::vector<double> t;
  for (int i = 0; i < runs; i++) {
    restore(w);
    seedrnd(1000 + i);
    const double t0 = nowms();
    phase();
    t.push_back(nowms() - t0);
  }
  std::sort(t.begin(), t.end());
  return t[runs / 2];
}

}  // namespace

int main() {
  buildworld();
  auto w = std::make_unique<worldcopy>();
  keep(*w);
  struct row {
    const char* name;
    void (*run)();
  };
  const row phases[] = {
      {"h_inc", h_inc},
      {"host_starve", host_starve},
      {"h_sd", h_sd},
      {"host_scales", host_scales},
      {"host_vyrlancefx", host_vyrlancefx},
      {"host_featfx", host_featfx},
  };
  std::printf("%d lands, %d nations, %d units, %d commanders; median of %d runs\n", highestland,
              nations, highestunit + 1, highestcom + 1, runs);
  double total = 0;
  for (const row& p : phases) {
    const double ms = median(p.run, *w);
    total += ms;
    std::printf("phase %s ms %.2f\n", p.name, ms);
  }
  std::printf("all ms %.2f\n", total);

  // ---- events, conscription and heroes --------------------------------------------
  // In turn 20, every nation rolls for events; the monster attacks among
  // them are duels in land 0, timed apart: luck with its duels, luck with
  // the attack effects taken out of the event table, and one duel alone.
  {
    setpaths();
    char maps[] = "/tmp/vyr2benchevXXXXXX";
    if (!mkdtemp(maps) || !createscratchtemp("/tmp", "vyr2benchevt")) {
      std::fprintf(stderr, "bench_hostphases: cannot create a scratch directory\n");
      return 1;
    }
    writebattlemaps(maps);
    std::snprintf(datapath, sizeof datapath, "%s", maps);
    unitkiller = battlekill;
    turnnbr = 20;
    for (int k = 0; k < nations; k++) land[kingdom[k].capital].scales[scale_misfortune] = -3;
    for (int l = 1; l <= highestland; l++)
      if (l % 3 == 0) {
        land[l].owner = land[l].fortholder = land[l].vyrowner = 15;
        land[l].vyrstrength = 5;
        land[l].scales[scale_turmoil] = -2;
      }
    keep(*w);
    battlesfought = 0;
    const double withduels = median(luck, *w);
    const int32_t duels = battlesfought;
    static event_t saved[maxevents];
    memcpy(saved, event, sizeof event);
    for (event_t& e : event)
      for (int8_t& k : e.effk)
        if (k == 2) k = evf_spellid;  // the attack made a kind that does nothing
    const double noduels = median(luck, *w);
    memcpy(event, saved, sizeof event);
    // One duel: the first attack event on the first land with a nation's commander.
    static int duelland = 0;
    for (int l = 1; l <= highestland && !duelland; l++)
      if (land[l].owner < nations && nbrofcoms(l, land[l].owner) > 0) duelland = l;
    static int duelevent = 0;
    for (int e = 0; e < maxevents && event[e].cls != 0 && !duelevent; e++)
      if (event[e].effk[0] == 2) duelevent = e;
    battlesfought = 0;
    const double oneduel = median([] { processevent(duelland, duelevent); }, *w);
    std::printf("phase luck ms %.2f (with %d duels in %d runs)\n", withduels, duels, runs);
    std::printf("phase luck-without-duels ms %.2f\n", noduels);
    std::printf("duel ms %.2f (%d battles in %d runs)\n", oneduel, battlesfought, runs);
    std::printf("phase host_conscription ms %.2f\n", median(host_conscription, *w));
    std::printf("phase host_heroes ms %.2f\n", median(host_heroes, *w));
    cleantemp();
    for (const char* f : battlemapfiles) remove((std::string(maps) + "/" + f).c_str());
    rmdir(maps);
  }
  // The personal orders, research and the mercenaries: every tenth army's
  // commander searches, hunts blood, forges, is empowered, is made prophet
  // or calls its god (dead in half the nations); every nation researches
  // and bids on five bands for hire.
  {
    restore(*w);
    constexpr int codes[] = {oc_search, oc_bloodhunt, oc_forge, oc_empower, oc_prophet, oc_callgod, oc_research};
    constexpr int ncodes = sizeof codes / sizeof codes[0];
    int n = 0;
    for (int c = 0; c <= highestcom; c++) {
      const int u = com[c].unr;
      if (unit[u].owner >= nations || (unit[u].ben2 & ben2_god) || c % 10 != 0) continue;
      const int code = codes[n++ % ncodes];
      com[c].ordercode = (int8_t)code;
      com[c].hosta1 = (int16_t)(code == oc_forge ? 1 + c % 280 : c % 8);
      com[c].hosta2 = com[c].hosta3 = 2;
      com[c].paths[c % 10] = (int8_t)(1 + c % 4);
      if (code == oc_research) com[c].paths[path_astral] = 3;
    }
    for (int k = 0; k < nations; k++) {
      if (k % 2) unit[com[kingdom[k].king_cnr].unr].hp = 0;
      for (int s = 0; s < 7; s++) research[k].rpoints[s] = (int16_t)(100 * s);
      for (int m = 0; m < maxmercs; m++) {
        kingdom[k].mercbid[m] = (int16_t)(50 + 10 * k);
        kingdom[k].mercbidland[m] = kingdom[k].capital;
      }
    }
    for (int m = 0; m < maxmercs; m++) randommerc(m % 3);
    keep(*w);
    // The bands and the research records, put back before every run.
    static merc_t mercs0[maxmercs];
    static research_t research0[maxkingdoms];
    std::copy(merc, merc + maxmercs, mercs0);
    memcpy(research0, research, sizeof research);
    const row personal[] = {
        {"host_research", [] { memcpy(research, research0, sizeof research); host_research(); }},
        {"h_train", h_train},
        {"host_makeitems", host_makeitems},
        {"host_se", host_se},
        {"host_app", host_app},
        {"host_reb", host_reb},
        {"host_b", host_b},
        {"hostm", [] { std::copy(mercs0, mercs0 + maxmercs, merc); hostm(20); }},
        {"host_upditemsinplay", host_upditemsinplay},
    };
    for (const row& p : personal) std::printf("phase %s ms %.2f\n", p.name, median(p.run, *w));
  }
  // Rituals and enchantments in force: 20 commanders cast a unique lord
  // whose every type lives (each makes its 1000 void draws), and five
  // global enchantments of five owners act on every enemy unit: the Wrath
  // of God, the Lure of the Deep, Purgatory on every thirtieth unit made
  // undead, the Burden of Time and the Gift of Health.
  {
    restore(*w);
    const lordclass& lords = lordrows[0];
    for (int k = 0; k < lords.n; k++) addunit(lords.types[k], 1 + k, indepknr);
    const int lordspell = name2spell("Bind Ice Devil");
    constexpr int casts = 20;
    for (int i = 0, c = 1; i < casts && c <= highestcom; c += highestcom / casts) {
      if (unit[com[c].unr].owner >= nations) continue;
      i++;
      com[c].ordercode = (int8_t)oc_cast;
      com[c].hosta1 = (int16_t)lordspell;
      com[c].hosta2 = 0;  // the spell's own cost, no level test
      com[c].hosta3 = 0;
    }
    int undead = -1;
    for (int m = 1; m < maxmonsters && undead < 0; m++)
      if ((monster[m].flags & mf_undead) && monster[m].hp > 20) undead = m;
    for (int u = 0; u <= highestunit; u += 30)
      if (unit[u].cnr < 0) unit[u].type = (int16_t)undead;
    ench[0].espell = 0;
    highestench = -1;
    const int32_t turneffects[] = {ench_wrathofgod, ench_lureofdeep, ench_purgatory, ench_burdenoftime,
                                   ench_giftofhealth};
    int owner = 0;
    for (int32_t n : turneffects) {
      const int32_t e = newench(n, -1, -1, 1000);
      ench[e].eowner = (int16_t)owner;
      ench[e].eextra = (int16_t)lordspell;
      owner += 3;
    }
    magicused = 0;
    for (int& g : bugtrap) g = 12345;  // the guard words, as general_init leaves them
    keep(*w);
    static ench_t ench0[maxench];
    static int32_t highestench0;
    memcpy(ench0, ench, sizeof ench);
    highestench0 = highestench;
    const row rituals[] = {
        {"host_c", host_c},
        {"host_ench", [] {
           memcpy(ench, ench0, sizeof ench);
           highestench = highestench0;
           host_ench(3);  // not a multiple of four: no arena draw
         }},
    };
    for (const row& p : rituals) {
      const double ms = median(p.run, *w);
      std::printf("phase %s ms %.2f (%d reports)\n", p.name, ms, highestmsg + 1);
    }
  }
  // Horrors, covert orders, health and the commanders' powers: every tenth
  // commander horror marked, every seventh with a gem item and a healing
  // order, every thirteenth stirring unrest, an Eater of the Dead per
  // nation; the duels these bring are timed apart below.
  {
    restore(*w);
    for (int c = 0; c <= highestcom; c++) {
      if (c % 10 == 0) unit[com[c].unr].aff |= ua_horrormark;
      if (c % 7 == 0) {
        com[c].items[0] = 20;  // Precious: earth gems
        com[c].ordercode = (int8_t)oc_heal;
      }
      if (c % 13 == 0 && unit[com[c].unr].owner < nations) com[c].ordercode = (int8_t)oc_uprising;
    }
    for (int k = 0; k < nations; k++) addunit(994, kingdom[k].capital, k);
    for (int u = 0; u <= highestunit; u += 9) unit[u].aff |= ua_diseased;
    auto marked = std::make_unique<worldcopy>();
    keep(*marked);
    // The phases alone: no duels (host_battle is not reached).
    for (int c = 0; c <= highestcom; c++) unit[com[c].unr].aff &= ~ua_horrormark;
    auto quiet = std::make_unique<worldcopy>();
    keep(*quiet);
    const row more[] = {
        {"host_horrorattacks", host_horrorattacks}, {"host_assassin", host_assassin},
        {"host_magicitems", host_magicitems},       {"comstuff", comstuff},
        {"hallelujah", hallelujah},                 {"host_deadeater", host_deadeater},
    };
    for (const row& p : more) std::printf("phase %s ms %.2f\n", p.name, median(p.run, *quiet));

    // Duels: monster attacks fought through host_battle in land 0.
    setpaths();
    char maps[] = "/tmp/vyr2benchhpXXXXXX";
    if (!mkdtemp(maps) || !createscratchtemp("/tmp", "vyr2benchhpt")) return 1;
    writebattlemaps(maps);
    snprintf(datapath, sizeof datapath, "%s", maps);
    unitkiller = battlekill;
    gameinfo.replays = 1;
    gameinfo.gametype = 2;
    restore(*marked);
    constexpr int duels = 20;
    std::vector<double> t;
    for (int i = 0; i < duels; i++) {
      const int c = 1 + i * (highestcom / duels);
      seedrnd(2000 + i);
      setrndclock(1);
      const double t0 = nowms();
      Monsterassassination(c, mon_lesserhorror, 1);
      t.push_back(nowms() - t0);
    }
    std::sort(t.begin(), t.end());
    std::printf("duel ms %.2f (median of %d monster attacks, each a battle in land 0)\n", t[duels / 2], duels);
    cleantemp();
    for (const char* f : battlemapfiles) remove((std::string(maps) + "/" + f).c_str());
    rmdir(maps);
  }
  return 0;
}
