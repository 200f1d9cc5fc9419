// Shared set-up of the unit-rule tests: the fixture world, and the game
// tables and map geometry the tests write into, put back after every test.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "core/capacity.h"
#include "core/paths.h"
#include "core/records.h"
#include "core/runtime.h"
#include "core/tables.h"
#include "tests/fixture.h"

// Rows past the shipped ones that the tests fill in freely.
constexpr int32_t t_mon = 2000;      // .. 2099
constexpr int32_t t_item = 350;      // .. 399
constexpr int32_t t_weapon = 900;    // .. 999
constexpr int32_t t_armor = 350;     // .. 399

struct tablecopy {
  monster_t m[maxmonsters];
  item_t i[maxitems];
  weapon_t w[maxweapons];
  armor_t a[maxarmors];
  spell_t s[maxspells];
  const char* d[maxdescr];
  const char* sd[maxspelldescr];
  landgeo_t g[maxlands];
  fort_t f[maxforts];
};

class UnitRules : public ::testing::Test {
 protected:
  fxworld w{};
  std::unique_ptr<tablecopy> saved = std::make_unique<tablecopy>();

  void SetUp() override {
    setfatalcatch(1);
    std::memcpy(saved->m, monster, sizeof monster);
    std::memcpy(saved->i, item, sizeof item);
    std::memcpy(saved->w, weapon, sizeof weapon);
    std::memcpy(saved->a, armor, sizeof armor);
    std::memcpy(saved->s, spell, sizeof spell);
    std::memcpy(saved->d, descr, sizeof descr);
    std::memcpy(saved->sd, spelldescr, sizeof spelldescr);
    std::memcpy(saved->g, landgeo, sizeof landgeo);
    std::memcpy(saved->f, fort, sizeof fort);
    w = fx_build();
  }
  void TearDown() override {
    std::memcpy(monster, saved->m, sizeof monster);
    std::memcpy(item, saved->i, sizeof item);
    std::memcpy(weapon, saved->w, sizeof weapon);
    std::memcpy(armor, saved->a, sizeof armor);
    std::memcpy(spell, saved->s, sizeof spell);
    std::memcpy(descr, saved->d, sizeof descr);
    std::memcpy(spelldescr, saved->sd, sizeof spelldescr);
    std::memcpy(landgeo, saved->g, sizeof landgeo);
    std::memcpy(fort, saved->f, sizeof fort);
    turnnbr = 0;
    btlsnow = 0;
    btlrain = 0;
    resetgame(1);
    setfatalcatch(0);
  }

  // A plain monster type: every statistic 10, no weapons, armour or flags.
  static monster_t& mktype(int32_t mnr) { return fx_type(mnr, 1); }
  static item_t& mkitem(int32_t inr, int8_t type) {
    item_t& t = item[inr];
    t = item_t{};
    t.name = "Test Item";
    t.spell = "";
    t.text = "";
    t.type = type;
    t.secpath = -1;
    return t;
  }
  static weapon_t& mkweapon(int32_t wnr, int16_t range = 0) {
    weapon_t& x = fx_weapon(wnr, range);
    x.att = 1;
    x.def = 1;
    return x;
  }
  static armor_t& mkarmor(int32_t anr, int16_t type, int16_t prot) {
    armor_t& a = armor[anr];
    a = armor_t{};
    std::snprintf(a.name, sizeof a.name, "Test Armour %d", anr);
    a.type = type;
    a.prot = prot;
    return a;
  }
  // A commander of type mnr for nation 0 in land 4, and its unit.
  // Every other field of the commander starts at 0 (a reused slot keeps old
  // values otherwise).
  static int32_t mkcom(int32_t mnr, int32_t lnr = 4, int32_t owner = 0) {
    const int32_t c = fx_com("Tester", mnr, lnr, owner);
    const com_t made = com[c];
    com_t& k = com[c];
    k = com_t{};
    std::memcpy(k.name, made.name, sizeof k.name);
    k.unr = made.unr;
    k.armynr = made.armynr;
    for (int16_t& s : k.squads) s = -1;
    for (int16_t& s : k.script) s = -1;
    return c;
  }
  static unit_t& cu(int32_t cnr) { return unit[com[cnr].unr]; }
};
