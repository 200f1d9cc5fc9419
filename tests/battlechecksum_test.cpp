// The battle checksum: which unit and commander fields it covers, how they
// combine, and what stays out of it.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

#include "battle/driver.h"
#include "core/records.h"
#include "core/rnd.h"
#include "core/runtime.h"
#include "tests/fixture.h"

namespace {

constexpr int32_t peekrange = 10000;  // the generator's next value enters as rnd (10000)

// The covered fields are all non-zero here, some of them negative or with the top bit set, so a
// field left out or read without its sign shows as another sum.
class BattleChecksum : public ::testing::Test {
 protected:
  fxworld w{};
  int32_t u = -1;  // a living unit with every covered field set
  int32_t c = -1;  // a commander with every covered field set

  void SetUp() override {
    setfatalcatch(1);
    w = fx_build();
    u = fx_unit(fx_soldier, 5, 1);
    unit_t& v = unit[u];
    v.hp = 7;
    v.snr = 12;
    v.home = 4;
    v.xp = -3;
    v.order = 2;
    v.tmp = 1;
    v.mor = 9;
    v.atk = 2;
    v.facing = 0xf0;  // read as -16
    v.ap = 11;
    v.x = 14;
    v.y = 6;
    v.fatigue = 37;
    v.am0 = 1, v.am1 = 2, v.am2 = 3, v.am3 = -4;
    v.psn = 13;
    v.aff = 0x80000040;
    v.ben = 0x20000102;
    v.ben2 = 0x00010001;
    // Neither this nor a3's 1 << 20 fits in 16 bits. Cut to 16 bits, -70000 would enter as -4464
    // and a3 as 0, so a narrower read is caught.
    v.a1 = -70000;
    v.a2 = 5;
    v.a3 = 1 << 20;
    v.acted = 0x81;  // read as -127
    c = fx_com("Checksum Keeper", fx_leader, 5, 1);
    com[c].items[0] = 17;
    com[c].items[1] = 230;
    com[c].kills = 41;
    com[c].heroab = 6;
    com[c].hlvl = 2;
    com[c].spellpos = 100;
    // Seeded last, so the next value is the same however many draws building the world took.
    seedrnd(2024);
  }
  void TearDown() override {
    resetgame(1);
    setfatalcatch(0);
  }
};

// The checksum as written down: a running sum s and an exclusive or x of
// every value s takes, fields read sign-extended.
uint32_t expectedchecksum() {
  // The two highest indexes enter before any record. With highestunit 3 and highestcom 1, s starts
  // as 4 and x as 3 ^ 4 = 7.
  uint32_t s = static_cast<uint32_t>(highestunit + highestcom);
  uint32_t x = static_cast<uint32_t>(highestunit) ^ s;
  // A peek rather than a draw: the test below compares the generator's state around this call as
  // well.
  s += static_cast<uint32_t>(rndpeek(peekrange));
  x ^= s;
  for (int32_t i = 0; i <= highestunit; i++) {
    const unit_t& v = unit[i];
    if (v.hp <= 0) continue;
    // The leading int64_t makes every addition 64 bits wide, since aff alone enters as -2147483584
    // and adding a1 in 32 bits could overflow. The casts of facing and acted matter to the result:
    // 0xf0 adds -16, not 240.
    const int64_t sum = int64_t{v.type} + v.hp + v.lnr + v.snr + v.home + v.xp + v.owner + v.order + v.tmp +
                        v.mor + v.atk + static_cast<int8_t>(v.facing) + v.ap + v.x + v.y + v.fatigue + v.am0 +
                        v.am1 + v.am2 + v.am3 + v.psn + static_cast<int32_t>(v.aff) +
                        static_cast<int32_t>(v.ben) + static_cast<int32_t>(v.ben2) + v.a1 + v.a2 + v.a3 +
                        static_cast<int8_t>(v.acted);
    // The cast keeps the low 32 bits, so s wraps. Because x takes in each value of s, the order of
    // the units counts: steps of 1 then 2 from 0 give 1 ^ 3 = 2, while 2 then 1 give 2 ^ 3 = 1.
    s += static_cast<uint32_t>(sum);
    x ^= s;
  }
  for (int32_t k = 0; k <= highestcom; k++) {
    const com_t& m = com[k];
    // A negative unr marks a free slot. The loop tests the slot alone and not the hit points of
    // the commander's unit, which is counted or passed over in the loop above.
    if (m.unr < 0) continue;
    s += static_cast<uint32_t>(m.unr + m.items[0] + m.items[1] + m.kills + m.heroab + m.hlvl + m.spellpos);
    x ^= s;
  }
  return x;
}

// Both the checksum and the rule written out above run between the two state reads, so neither may
// move the generator.
TEST_F(BattleChecksum, FollowsTheRuleAndLeavesTheGenerator) {
  const rndstate before = getrndstate();
  EXPECT_EQ(battlechecksum(), expectedchecksum());
  const rndstate after = getrndstate();
  EXPECT_EQ(after.index, before.index);
  EXPECT_EQ(after.shift, before.shift);
  EXPECT_EQ(after.xorword, before.xorword);
  // The generator's next value enters it.
  const uint32_t c0 = battlechecksum();
  // One draw moves the generator on, so the peeked value changes while all records stay as they
  // were. The fixed seed makes the inequality repeatable.
  rnd(10);
  EXPECT_NE(battlechecksum(), c0);
  EXPECT_EQ(battlechecksum(), expectedchecksum());
}

// Every covered field changes the checksum, by the rule's amount.
TEST_F(BattleChecksum, CoveredFields) {
  // Each row alters one field of the fixture's unit or commander in place. To cover a new field,
  // add it to expectedchecksum(), give it a non-zero value in SetUp and add a row here.
  const struct {
    const char* field;
    std::function<void(unit_t&, com_t&)> change;
  } rows[] = {
      {"type", [](unit_t& v, com_t&) { v.type = fx_leader; }},
      {"hp", [](unit_t& v, com_t&) { v.hp++; }},
      {"lnr", [](unit_t& v, com_t&) { v.lnr = 4; }},
      {"snr", [](unit_t& v, com_t&) { v.snr = -1; }},
      {"home", [](unit_t& v, com_t&) { v.home++; }},
      {"xp", [](unit_t& v, com_t&) { v.xp = 200; }},
      {"owner", [](unit_t& v, com_t&) { v.owner = 0; }},
      {"order", [](unit_t& v, com_t&) { v.order = 5; }},
      {"tmp", [](unit_t& v, com_t&) { v.tmp = 0; }},
      {"mor +1", [](unit_t& v, com_t&) { v.mor++; }},
      {"mor +2", [](unit_t& v, com_t&) { v.mor = static_cast<int8_t>(v.mor + 2); }},
      {"mor to 0", [](unit_t& v, com_t&) { v.mor = 0; }},
      {"atk", [](unit_t& v, com_t&) { v.atk++; }},
      {"facing", [](unit_t& v, com_t&) { v.facing = 1; }},
      {"ap", [](unit_t& v, com_t&) { v.ap = 0; }},
      {"x", [](unit_t& v, com_t&) { v.x++; }},
      {"y", [](unit_t& v, com_t&) { v.y++; }},
      {"fatigue", [](unit_t& v, com_t&) { v.fatigue = 100; }},
      {"am0", [](unit_t& v, com_t&) { v.am0++; }},
      {"am1", [](unit_t& v, com_t&) { v.am1++; }},
      {"am2", [](unit_t& v, com_t&) { v.am2++; }},
      {"am3", [](unit_t& v, com_t&) { v.am3++; }},
      {"psn", [](unit_t& v, com_t&) { v.psn = 0; }},
      {"aff", [](unit_t& v, com_t&) { v.aff |= 0x8; }},
      {"ben", [](unit_t& v, com_t&) { v.ben |= 0x4; }},
      {"ben2", [](unit_t& v, com_t&) { v.ben2 |= 0x2; }},
      {"a1", [](unit_t& v, com_t&) { v.a1 = 3; }},
      {"a2", [](unit_t& v, com_t&) { v.a2++; }},
      {"a3", [](unit_t& v, com_t&) { v.a3 = 0; }},
      {"acted", [](unit_t& v, com_t&) { v.acted = 0; }},
      {"items[0]", [](unit_t&, com_t& m) { m.items[0] = 0; }},
      {"items[1]", [](unit_t&, com_t& m) { m.items[1]++; }},
      {"kills", [](unit_t&, com_t& m) { m.kills++; }},
      {"heroab", [](unit_t&, com_t& m) { m.heroab = 0; }},
      {"hlvl", [](unit_t&, com_t& m) { m.hlvl++; }},
      {"spellpos", [](unit_t&, com_t& m) { m.spellpos = 0; }},
  };
  // Both records are copied first and put back after, so each row starts from the same state and a
  // failure points to its own field.
  for (const auto& r : rows) {
    const unit_t keptunit = unit[u];
    const com_t keptcom = com[c];
    const uint32_t before = battlechecksum();
    r.change(unit[u], com[c]);
    // The inequality shows that the field counts, the equality below that it counts by the right
    // amount. The inequality rests on the fixture's numbers: 4 ^ 6 and 5 ^ 7 are both 2, so
    // raising two values of s by 1 can leave x unchanged.
    EXPECT_NE(battlechecksum(), before) << r.field;
    EXPECT_EQ(battlechecksum(), expectedchecksum()) << r.field;
    unit[u] = keptunit;
    com[c] = keptcom;
  }
}

// Dead units, free commander slots, display fields and the other fields
// stay out of it.
TEST_F(BattleChecksum, FieldsLeftOut) {
  // The last argument is the hit points; 0 makes the unit dead, so the unit loop passes over it.
  const int32_t dead = fx_unit(fx_soldier, 5, 0, 0);
  const int32_t freec = fx_com("Gone", fx_leader, 5, 0);
  com[freec].unr = -1;
  const struct {
    const char* what;
    std::function<void()> change;
  } rows[] = {
      {"a dead unit's morale", [&] { unit[dead].mor = 20; }},
      {"a dead unit's square", [&] { unit[dead].x = 3; }},
      {"anim", [&] { unit[u].anim = 4; }},
      {"anim2", [&] { unit[u].anim2 = 250; }},
      {"cnr", [&] { unit[u].cnr = 3; }},
      {"path", [&] { unit[u].path = 1; }},
      {"ability slots", [&] { unit[u].abkind[0] = 117, unit[u].abval[0] = 2; }},
      {"items[2]", [&] { com[c].items[2] = 44; }},
      {"gems", [&] { com[c].gems[1] = 5; }},
      {"paths", [&] { com[c].paths[3] = 2; }},
      {"a free commander slot", [&] { com[freec].kills = 99, com[freec].items[0] = 3; }},
  };
  // Taken once both extra slots exist, because highestunit and highestcom are part of the checksum
  // and a slot added later could change it.
  const uint32_t base = battlechecksum();
  EXPECT_EQ(base, expectedchecksum());
  for (const auto& r : rows) {
    // A row may touch any of four records, so all four are kept and restored.
    const unit_t keptunit = unit[u], keptdead = unit[dead];
    const com_t keptcom = com[c], keptfree = com[freec];
    r.change();
    EXPECT_EQ(battlechecksum(), base) << r.what;
    unit[u] = keptunit;
    unit[dead] = keptdead;
    com[c] = keptcom;
    com[freec] = keptfree;
  }
}

}  // namespace
