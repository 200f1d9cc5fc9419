// Map movement rules: the capacity tests, movement bits, the move check and
// its leave-behind menu, boat crossings and entering sites.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/abilities.h"
#include "core/combat.h"
#include "core/ordercodes.h"
#include "core/records.h"
#include "core/services.h"
#include "core/spells.h"
#include "core/tables.h"
#include "host/mapmove.h"
#include "host/pathfind.h"
#include "tests/unitrules.h"

namespace {

constexpr int32_t ab_sneakers = 109, ab_sailing = 112, ab_landcarry = 130;
constexpr int32_t ench_seaofice = 28;

// The leave-behind menu's calls: how many, the last reason and offer.
int asked = 0, lastoffer = -1, answer = 0;
std::string lastreason;
int recordanswer(const char* reason, int offer) {
  asked++;
  lastreason = reason;
  lastoffer = offer;
  return answer;
}

class MapMove : public UnitRules {
 protected:
  void SetUp() override {
    UnitRules::SetUp();
    asked = 0;
    lastoffer = -1;
    answer = 0;
    lastreason.clear();
    svc.askleavebehind = recordanswer;
  }
  void TearDown() override {
    resetservices();
    UnitRules::TearDown();
  }

  // Gives the commander's own unit ability ab of value v in its first free slot.
  static void giveab(int32_t cnr, int32_t ab, int32_t v) {
    unit_t& u = cu(cnr);
    for (int32_t i = 0; i < 4; i++)
      if (u.abkind[i] == 0) {
        u.abkind[i] = static_cast<int16_t>(ab);
        u.abval[i] = static_cast<int16_t>(v);
        return;
      }
  }
  // Units carrying squad number snr (any hit points).
  static int32_t insquad(int32_t snr) {
    int32_t n = 0;
    for (int32_t u = 0; u <= highestunit; u++) n += unit[u].snr == snr;
    return n;
  }
  // Lands 7 (sea) and 8 (nation 0's coast) beside land 4, nation 0's: 4-7-8
  // and 4-5, so that 8 is a crossing away from 4.
  void coastmap() {
    for (auto& g : landgeo) g = {};
    fx_land(7, "Grey Sea", indepknr);
    fx_land(8, "Far Shore", 0);
    landgeo[7].terrain = ter_sea;
    fx_link(4, 5);
    fx_link(4, 7);
    fx_link(7, 8);
  }
};

// ---- capacity tests --------------------------------------------------------------

enum testkind { k_sneak, k_water, k_land, k_fly };

struct member {
  int16_t size;
  bool able;
  bool dead = false;
};

struct caprow {
  testkind kind;
  int32_t cap;        // the capacity ability's value on the commander
  bool comable;       // the commander's own type can do it
  int32_t comab;      // a further ability of the commander (value 1), 0 none
  uint32_t comben;
  std::vector<member> members;  // one squad
  int32_t remove;
  int32_t result;
  int32_t kept;       // members still in the squad afterwards
};

TEST_F(MapMove, CapacityTests) {
  const caprow rows[] = {
      {k_sneak, 0, true, 0, 0, {{2, true}, {2, true}}, 0, 1, 2},
      {k_sneak, 0, false, 0, 0, {{2, true}}, 0, 0, 1},  // the commander cannot hide itself
      {k_sneak, 2, false, 0, 0, {{2, true}}, 0, 1, 1},
      {k_sneak, 3, true, 0, 0, {{2, false}, {2, false}}, 0, 0, 2},
      {k_water, 0, false, 0, 0, {}, 0, -1, 0},
      {k_water, 1, false, 0, 0, {{2, true}}, 1, -1, 1},  // -1 removes nobody
      {k_water, 2, false, 0, 0, {{2, true}}, 0, 1, 1},
      {k_water, 3, true, 0, 0, {{2, false}, {2, false}}, 0, 0, 2},
      {k_water, 3, true, 0, 0, {{2, false}, {2, false}}, 1, 1, 1},
      {k_water, 3, true, 0, 0, {{2, false}, {3, false}, {1, false}}, 1, 1, 2},  // goes on after a removal
      {k_water, 0, true, 0, 0, {{2, false, true}, {2, true}}, 0, 1, 2},        // the dead do not count
      {k_land, 0, false, 0, 0, {}, 0, -1, 0},
      {k_land, 0, false, ab_goonland, 0, {{2, false}}, 0, 0, 1},  // own unit not counted
      {k_land, 2, false, ab_goonland, 0, {{2, false}}, 0, 1, 1},
      {k_land, 1, true, 0, 0, {{2, false}, {1, false}}, 1, 1, 1},
      {k_fly, 0, false, 0, 0, {}, 0, -1, 0},
      {k_fly, 0, false, 0, ub_flying, {{2, true}}, 0, 1, 1},  // a blessed flyer
      {k_fly, 0, true, 0, 0, {{2, false}}, 0, 0, 1},
      {k_fly, 0, true, 0, 0, {{2, false}}, 1, 1, 0},
      {k_fly, 10, true, 0, 0, {{4, false}, {4, false}, {4, false}}, 1, 1, 2},
  };
  const int32_t capab[] = {ab_sneakers, ab_seacarry, ab_landcarry, ab_flying};
  // The type flag that makes a member able (sneak, water, fly) or unable (land).
  const uint32_t flag[] = {mf_stealthy, mf_amphibian, mf_aquatic, mf_flying};
  int32_t snr = 100;
  for (const caprow& r : rows) {
    const int32_t i = static_cast<int32_t>(&r - rows);
    const bool invert = r.kind == k_land;
    mktype(t_mon).flags = (r.comable != invert) ? flag[r.kind] : 0;
    const int32_t c = mkcom(t_mon);
    giveab(c, capab[r.kind], r.cap);
    if (r.comab) giveab(c, r.comab, 1);
    cu(c).ben = r.comben;
    com[c].squads[0] = static_cast<int16_t>(++snr);
    for (size_t m = 0; m < r.members.size(); m++) {
      monster_t& t = mktype(t_mon + 1 + static_cast<int32_t>(m));
      t.size = r.members[m].size;
      t.flags = (r.members[m].able != invert) ? flag[r.kind] : 0;
      const int32_t u = fx_unit(t_mon + 1 + static_cast<int32_t>(m), 4, 0, r.members[m].dead ? 0 : 10);
      unit[u].snr = static_cast<int16_t>(snr);
    }
    int32_t got = 0;
    switch (r.kind) {
      case k_sneak: got = maysneak(c); break;
      case k_water: got = watermove(c, r.remove); break;
      case k_land: got = landmove(c, r.remove); break;
      case k_fly: got = flymove(c, r.remove); break;
    }
    EXPECT_EQ(got, r.result) << "row " << i;
    EXPECT_EQ(insquad(snr), r.kept) << "row " << i;
  }
}

TEST_F(MapMove, CapacityWalksSquadSlotsInOrderAndThetisLetsAllSail) {
  const int32_t c = mkcom(t_mon);
  mktype(t_mon).flags = mf_amphibian;
  mktype(t_mon + 1);
  giveab(c, ab_seacarry, 2);
  // Slot 1's unit comes first in the table, slot 0's is counted first.
  const int32_t late = fx_squad(c, 1, 201, 1, t_mon + 1);
  const int32_t early = fx_squad(c, 0, 200, 1, t_mon + 1);
  ASSERT_LT(late, early);
  EXPECT_EQ(watermove(c, 0), 0);
  EXPECT_EQ(watermove(c, 1), 1);
  EXPECT_EQ(unit[early].snr, 200);
  EXPECT_EQ(unit[late].snr, -1);

  mktype(t_mon).flags = 0;
  unit[late].snr = 201;
  newench(ench_thetis, -1, -1, 5);
  EXPECT_EQ(watermove(c, 1), 1);
  EXPECT_EQ(unit[late].snr, 201);  // nobody is left behind
}

TEST_F(MapMove, BadCommanders) {
  const int32_t c = mkcom(t_mon);
  EXPECT_EQ(fx_fatalmessage([] { maysneak(-1); }), "maysneak: bad cnr");
  EXPECT_EQ(fx_fatalmessage([] { watermove(highestcom + 1, 0); }), "watermove: bad cnr");
  EXPECT_EQ(fx_fatalmessage([] { landmove(-1, 0); }), "landmove: bad cnr");
  EXPECT_EQ(fx_fatalmessage([] { flymove(-1, 0); }), "flymove: bad cnr");
  com[c].unr = -1;
  EXPECT_EQ(fx_fatalmessage([c] { flymove(c, 0); }), "flymove: bad u");
  EXPECT_EQ(fx_fatalmessage([c] { mapmove(c, 5); }), "mapmove: bad unr");
  EXPECT_EQ(fx_fatalmessage([] { mapmove(highestcom + 1, 5); }), "mapmove: bad cnr");
}

// ---- movement bits -----------------------------------------------------------------

TEST_F(MapMove, MoveClassBits) {
  constexpr uint32_t survival = mf_forestsurvival | mf_mountainsurvival | mf_wastesurvival | mf_swampsurvival;
  struct row {
    uint32_t comflags, unitflags;
    int16_t mapmove;
    int32_t fly113, owner;
    uint32_t bits;
  };
  const row rows[] = {
      {0, 0, 1, 0, 0, 1 | mb_land},
      {mf_amphibian, mf_amphibian, 2, 0, 0, 2 | mb_land | mb_sea},
      {mf_aquatic, mf_aquatic, 1, 0, 0, 1 | mb_sea},  // cannot leave the sea
      {mf_flying, mf_flying, 1, 0, 0, 2 | mb_land | mb_fly},  // a flyer's extra point
      {mf_flying, mf_flying, 1, 9, 0, 2 | mb_land | mb_fly},
      {mf_flying, mf_flying, 1, 10, 0, 3 | mb_land | mb_fly},  // a heavy carrier: at least 3
      {mf_flying, mf_flying, 4, 10, 0, 4 | mb_land | mb_fly},
      {mf_flying, 0, 1, 0, 0, 1 | mb_land},  // the retinue walks
      {0, 0, 300, 0, 0, 255 | mb_land},
      {0, 0, 1, 0, 11, 1 | mb_land | mb_vanheim},
      {survival, survival, 1, 0, 0, 1 | mb_land | mb_forest | mb_mountain | mb_waste | mb_swamp},
      {mf_forestsurvival | mf_swampsurvival, mf_forestsurvival, 1, 0, 0, 1 | mb_land | mb_forest},
  };
  int32_t snr = 300;
  for (const row& r : rows) {
    monster_t& ct = mktype(t_mon);
    ct.flags = r.comflags;
    ct.mapmove = r.mapmove;
    monster_t& ut = mktype(t_mon + 1);
    ut.flags = r.unitflags;
    ut.mapmove = r.mapmove;
    const int32_t c = mkcom(t_mon, 4, r.owner);
    if (r.fly113) giveab(c, ab_flying, r.fly113);
    fx_squad(c, 0, ++snr, 1, t_mon + 1);
    EXPECT_EQ(moveclass(c), r.bits) << "row " << (&r - rows);
  }
}

// ---- the move check ------------------------------------------------------------------

TEST_F(MapMove, MoveCheck) {
  coastmap();
  struct row {
    const char* what;
    uint32_t flags;
    int32_t sailing;
    int32_t ench;
    int32_t to;
    int32_t allowed;
  };
  const row rows[] = {
      {"walk next door", 0, 0, 0, 5, 1},
      {"immobile", mf_immobile, 0, 0, 5, 0},
      {"no target", 0, 0, 0, 0, 0},
      {"into the sea without gills", 0, 0, 0, 7, 0},
      {"into the sea", mf_amphibian, 0, 0, 7, 1},
      {"into a frozen sea", mf_amphibian, 0, ench_seaofice, 7, 0},
      {"coast to coast on foot", 0, 0, 0, 8, 0},
      {"coast to coast by boat", 0, 1, 0, 8, 1},
      {"by boat over a frozen sea", 0, 1, ench_seaofice, 8, 0},
      {"by boat in the storm", 0, 1, ench_perpetualstorm, 8, 0},
      {"a walker in the storm", 0, 0, ench_perpetualstorm, 5, 1},
      {"the ice does not stop a land move", 0, 0, ench_seaofice, 5, 1},
  };
  for (const row& r : rows) {
    for (ench_t& e : ench) e.espell = 0;
    if (r.ench) newench(r.ench, -1, -1, 5);
    mktype(t_mon).flags = r.flags;
    const int32_t c = mkcom(t_mon);
    if (r.sailing) giveab(c, ab_sailing, 1);
    EXPECT_EQ(mapmove(c, r.to), r.allowed) << r.what;
    EXPECT_EQ(askmapmove(c, r.to), r.allowed) << r.what;
  }
  EXPECT_EQ(asked, 0);
  const int32_t c = mkcom(t_mon);
  EXPECT_EQ(fx_fatalmessage([c] { mapmove(c, maxlands); }), "mapmove: bad lnr");
}

TEST_F(MapMove, LeaveBehindMenu) {
  coastmap();
  mktype(t_mon).flags = mf_amphibian;
  mktype(t_mon + 1);
  struct row {
    bool ask;
    bool mercenary;
    int reply;
    int32_t allowed;
    int32_t kept;
    int offered;  // -1 no menu
  };
  const row rows[] = {
      {false, false, 1, 0, 1, -1},  // the host's check shows nothing and cancels
      {true, false, 0, 0, 1, 1},    // cancel
      {true, false, 1, 1, 0, 1},    // remove unable units
      {true, true, 1, 0, 1, 0},     // a mercenary is not offered removal
  };
  int32_t snr = 400;
  for (const row& r : rows) {
    const int32_t c = mkcom(t_mon);
    if (r.mercenary) cu(c).home = home_merc;
    fx_squad(c, 0, ++snr, 1, t_mon + 1);
    asked = 0;
    lastoffer = -1;
    answer = r.reply;
    EXPECT_EQ(r.ask ? askmapmove(c, 7) : mapmove(c, 7), r.allowed) << (&r - rows);
    EXPECT_EQ(insquad(snr), r.kept) << (&r - rows);
    EXPECT_EQ(asked, r.offered < 0 ? 0 : 1) << (&r - rows);
    EXPECT_EQ(lastoffer, r.offered) << (&r - rows);
    if (r.offered >= 0) EXPECT_EQ(lastreason, "this army cannot travel underwater");
  }

  // Out of the sea: a sea-bound commander that may go ashore, with a
  // sea-bound retinue.
  mktype(t_mon).flags = mf_aquatic;
  mktype(t_mon + 1).flags = mf_aquatic;
  const int32_t c = mkcom(t_mon, 7);
  giveab(c, ab_goonland, 1);
  fx_squad(c, 0, ++snr, 1, t_mon + 1);
  answer = 1;
  EXPECT_EQ(askmapmove(c, 8), 1);
  EXPECT_EQ(lastreason, "this army cannot travel above the surface");
  EXPECT_EQ(insquad(snr), 0);
}

TEST_F(MapMove, BoatCrossings) {
  coastmap();
  fx_land(9, "Inland", 0);
  fx_link(8, 9);
  fx_land(10, "Deep Sea", indepknr);
  landgeo[10].terrain = ter_sea;
  fx_link(7, 10);
  EXPECT_EQ(boatmove(0, 4, 10), 0);  // a sea beyond the sea
  EXPECT_EQ(boatmove(0, 4, 8), 1);
  EXPECT_EQ(boatmove(3, 8, 4), 1);  // the nation plays no part
  EXPECT_EQ(boatmove(0, 4, 4), 0);
  EXPECT_EQ(boatmove(0, 4, 7), 0);  // the sea itself
  EXPECT_EQ(boatmove(0, 4, 9), 0);  // not on that sea's shore
  EXPECT_EQ(fx_fatalmessage([] { boatmove(0, maxlands, 4); }), "boatmove: bad from");
  EXPECT_EQ(fx_fatalmessage([] { boatmove(0, -1, 4); }), "boatmove: bad from");
}

// ---- sites ---------------------------------------------------------------------------

TEST_F(MapMove, EnteringSites) {
  // The first site of that first kind with a path, after row from.
  auto findsite = [](int32_t kind, int32_t from) {
    for (int32_t s = from + 1; s < maxsites && site[s].path < siteendpath; s++)
      if (site[s].featk[0] == kind && site[s].path >= 0 && site[s].path <= 9) return s;
    return -1;
  };
  tableguard<site_t, maxsites> keep(site);
  const int32_t scry = findsite(72, 0), plain = findsite(3, 0), train = findsite(3, plain);
  ASSERT_GT(scry, 0);
  ASSERT_GT(train, 0);
  site[train].featk[0] = 22;  // no shipped site trains first
  const int32_t c = mkcom(t_mon);
  land[4].sites[0] = static_cast<int16_t>(scry);
  land[4].sites[1] = static_cast<int16_t>(train);
  land[4].sites[2] = static_cast<int16_t>(plain);
  land[4].sites[3] = static_cast<int16_t>(scry);
  for (int32_t i = 0; i < 3; i++) land[4].knownfeature[i] = 1;
  land[4].knownfeature[3] = 0;

  EXPECT_EQ(ces(c, 0), -1);  // lacks the path
  EXPECT_EQ(ces(c, 1), 1);   // training asks for none
  EXPECT_EQ(ces(c, 2), 0);   // not a site to enter
  EXPECT_EQ(ces(c, 3), 0);   // not found yet
  com[c].paths[site[scry].path] = 1;
  EXPECT_EQ(ces(c, 0), 1);

  const int32_t other = mkcom(t_mon);
  com[other].ordercode = oc_entersite;
  com[other].hosta1 = 0;
  EXPECT_EQ(siteusers(4, 0), 1);
  EXPECT_EQ(siteusers(4, 1), 0);
  EXPECT_EQ(ces(c, 0), -2);  // taken, though c has the path
  EXPECT_EQ(ces(c, 1), 1);
  cu(other).lnr = 5;  // a user elsewhere does not count
  EXPECT_EQ(ces(c, 0), 1);
  EXPECT_EQ(fx_fatalmessage([c] { ces(c, 4); }), "ces: bad sitenr");
  EXPECT_EQ(fx_fatalmessage([c] { ces(c, -1); }), "ces: bad sitenr");
}

}  // namespace
