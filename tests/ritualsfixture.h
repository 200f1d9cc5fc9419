// A small world for ritual tests: plain lands 1..nlands of nation 0, two
// plain monster types and the fire mage "Ilona" (fire 3) of nation 0 in
// land 1; fatal stops caught, the log at level 1, the generator at its start.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/general.h"
#include "core/msg.h"
#include "core/paths.h"
#include "core/records.h"
#include "core/rnd.h"
#include "core/runtime.h"
#include "core/tables.h"
#include "tests/fixture.h"

class RitualWorldTest : public ::testing::Test {
 protected:
  static constexpr int32_t castertype = 1091, plaintype = 1090;
  static constexpr int32_t home = 1;

  explicit RitualWorldTest(int32_t lands = 4) : nlands(lands) {}

  tableguard<monster_t, maxmonsters> mons{monster};
  tableguard<spell_t, maxspells> spells{spell};
  int32_t nlands;
  int32_t oldlevel = dbglevel;
  int32_t caster = -1;
  size_t logstart = 0;

  void SetUp() override {
    logstart = fx_readlog().size();
    setfatalcatch(1);
    resetgame(1);
    resetgeneral();
    for (int32_t t : {castertype, plaintype}) fx_type(t, 0);
    for (int32_t l = 1; l <= nlands; l++) fx_land(l, "Field", 0);
    caster = fx_com("Ilona", castertype, home, 0);
    com[caster].paths[path_fire] = 3;
    clearmsgs();
    setrndstate({0, 0, 0});
    dbglevel = 1;
  }
  void TearDown() override {
    memset(landgeo, 0, sizeof landgeo);  // the map outlives a game reset
    dbglevel = oldlevel;
    setfatalcatch(0);
  }

  // Living units of type in lnr.
  static int32_t units(int32_t type, int32_t lnr) {
    int32_t n = 0;
    for (int32_t u = 0; u <= highestunit; u++)
      if (unit[u].hp > 0 && unit[u].type == type && unit[u].lnr == lnr) n++;
    return n;
  }
  // The log written since the test began.
  std::string log() const { return fx_readlog().substr(logstart); }
  // How often part stands in text.
  static int32_t count(const std::string& text, const std::string& part) {
    int32_t n = 0;
    for (size_t p = text.find(part); p != std::string::npos; p = text.find(part, p + 1)) n++;
    return n;
  }
};
