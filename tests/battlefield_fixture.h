// A small battlefield for the fighting tests: the fixture world, land 5 as
// the battle land with nation 0 defending against nation 1, an empty grid,
// and plain monster and weapon rows the tests shape freely.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>

#include "core/paths.h"
#include "core/records.h"
#include "core/rnd.h"
#include "core/runtime.h"
#include "core/tables.h"
#include "battle/grid.h"
#include "battle/missiles.h"
#include "battle/sprites.h"
#include "battle/state.h"
#include "tests/fixture.h"

constexpr int32_t b2_type = 2000;    // monster rows 2000.. for the tests
constexpr int32_t b2_weapon = 900;   // weapon rows 900..
constexpr int32_t b2_land = 5;

struct b2tables {
  monster_t m[maxmonsters];
  weapon_t w[maxweapons];
  landgeo_t g[maxlands];
};

class BattlefieldTest : public ::testing::Test {
 protected:
  fxworld w{};
  std::unique_ptr<b2tables> saved = std::make_unique<b2tables>();

  void SetUp() override {
    setfatalcatch(1);
    std::memcpy(saved->m, monster, sizeof monster);
    std::memcpy(saved->w, weapon, sizeof weapon);
    std::memcpy(saved->g, landgeo, sizeof landgeo);
    w = fx_build();
    btlland = b2_land;
    btldefender = 0;
    btlattacker = 1;
    btlround = 1;
    showbattle = 0;
    btlabortable = 0;
    bgw = 30;
    bgh = 20;
    for (auto& col : bg)
      for (auto& sq : col)
        for (int16_t& s : sq) s = -1;
    std::memset(bgobst, 0, sizeof bgobst);
    brokencount[0] = brokencount[1] = 0;
    avengerstrikes[0] = avengerstrikes[1] = 0;
    highestbtlshape = -1;
    highestfounditem = -1;
    routedside = -1;
    blastland = -1;
    cleartowers();
    clearms();
    clearbattlespr();
    seedrnd(1234);
  }
  void TearDown() override {
    clearms();
    clearbattlespr();
    cleartowers();
    btlland = -1;
    btlsnow = btlrain = 0;
    std::memcpy(monster, saved->m, sizeof monster);
    std::memcpy(weapon, saved->w, sizeof weapon);
    std::memcpy(landgeo, saved->g, sizeof landgeo);
    resetgame(1);
    setfatalcatch(0);
  }

  // A plain type: every statistic 10, size 2, hit points 10, no weapons.
  static monster_t& mktype(int32_t mnr) { return fx_type(mnr, 0); }
  static void giveability(int32_t mnr, int32_t fx, int32_t value) {
    monster_t& m = monster[mnr];
    for (int32_t i = 0; i < 6; i++)
      if (m.speck[i] == 0) {
        m.speck[i] = static_cast<uint16_t>(fx);
        m.specv[i] = value;
        return;
      }
  }
  static weapon_t& mkweapon(int32_t wnr, int16_t range = 0) {
    weapon_t& x = fx_weapon(wnr, range);
    x.effect = 2;
    x.hitspr = -1;
    x.flyspr = -1;
    x.link = -1;
    x.sound = -1;
    return x;
  }
  // A living unit of type in the battle land for owner, standing at (x, y)
  // (off the field for x < 0).
  static int32_t put(int32_t type, int32_t owner, int32_t x, int32_t y, int32_t hp = 10) {
    const int32_t u = fx_unit(type, b2_land, owner, hp);
    if (x >= 0) {
      EXPECT_EQ(deploy(u, x, y), 1);
    }
    return u;
  }
  // A commander of type for owner at (x, y); its cnr.
  static int32_t putcom(int32_t type, int32_t owner, int32_t x, int32_t y) {
    const int32_t c = fx_com("Tester", type, b2_land, owner);
    unit[com[c].unr].hp = monster[type].hp;
    if (x >= 0) {
      EXPECT_EQ(deploy(com[c].unr, x, y), 1);
    }
    return c;
  }
};
