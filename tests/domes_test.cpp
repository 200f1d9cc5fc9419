// Province enchantments and the dome test of rituals cast from afar.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/msg.h"
#include "core/records.h"
#include "core/rnd.h"
#include "core/spells.h"
#include "core/tables.h"
#include "host/domes.h"
#include "host/rituals.h"
#include "tests/enchhelpers.h"
#include "tests/fixture.h"

namespace {

constexpr int32_t target = 3;       // Cold Reach, nation 2's capital
constexpr int32_t testspell = 700;  // a free spell row made a ritual

struct Domes : ::testing::Test {
  tableguard<spell_t, maxspells> spells{spell};
  fxworld w;
  int32_t mage = -1;

  void SetUp() override {
    w = fx_build();
    ench[0].espell = 0;
    highestench = -1;
    mage = fx_com("Ilona", fx_leader, 1, 0);
    for (int8_t& p : com[mage].paths) p = 0;
    com[mage].paths[1] = 4;
    spell[testspell] = spell_t{};
    spell[testspell].name = "Test Ritual";
    spell[testspell].path[0] = 1;
    spell[testspell].path[1] = -1;
    clearmsgs();
  }
  // Dome n of nation 2 on the target; its slot.
  static int32_t dome(int32_t n) {
    int32_t e = newench(n, target, -1, 5);
    ench[e].eowner = 2;
    return e;
  }
  // The state k draws on from s.
  static rndstate after(const rndstate& s, int32_t k) {
    setrndstate(s);
    rndskip(k);
    rndstate t = getrndstate();
    setrndstate(s);
    return t;
  }
};

TEST(DomeTable, SixDomesInTestOrderWithTheirSpells) {
  const int32_t order[ndomes] = {60, 62, 67, 64, 61, 66};
  for (int32_t i = 0; i < ndomes; i++) {
    EXPECT_EQ(domes[i].ench, order[i]) << i;
    EXPECT_GE(name2spell(domes[i].spell), 0) << domes[i].spell;
  }
}

TEST_F(Domes, NoDomesAndACastFromInsideDrawNothingAndPass) {
  seedrnd(4);
  rndstate s = getrndstate();
  EXPECT_EQ(passdome(mage, target, -1, testspell), 1);
  EXPECT_TRUE(fx_samestate(s, getrndstate()));
  for (const dome_t& d : domes) dome(d.ench);
  unit[com[mage].unr].lnr = target;
  EXPECT_EQ(passdome(mage, target, -1, testspell), 1);
  EXPECT_TRUE(fx_samestate(s, getrndstate()));
  EXPECT_EQ(highestmsg, -1);
}

// The astral dome draws once; the dome of solid air only while the ritual
// still passes, and shatters when it lets it through.
TEST_F(Domes, LaterDomesDrawOnlyWhileTheRitualPasses) {
  for (int32_t seed = 1; seed <= 40; seed++) {
    SCOPED_TRACE(seed);
    SetUp();
    dome(ench_astraldome);
    int32_t air = dome(ench_solidairdome);
    int32_t report = newmsg(-1, 0, msg_com, mage);
    seedrnd(seed);
    rndstate s = getrndstate();
    int32_t x = rnd(100), y = rnd(100);
    setrndstate(s);
    bool passes = x >= 50 && y >= 80;
    EXPECT_EQ(passdome(mage, target, report, testspell), passes ? 1 : 0);
    rndstate now = getrndstate();
    EXPECT_TRUE(fx_samestate(now, after(s, x < 50 ? 1 : 2)));
    EXPECT_EQ(ench[air].espell == ench_solidairdome, !passes);
    auto t = fx_texts(2);
    ASSERT_EQ(t.size(), 1u);
    if (x < 50)
      EXPECT_EQ(t[0], "A report from Cold Reach\n\nA hostile spell has been stopped by the astral dome.");
    else if (!passes)
      EXPECT_EQ(t[0], "A report from Cold Reach\n\nA hostile spell has been stopped by the dome of solid air.");
    else
      EXPECT_EQ(t[0], "A report from Cold Reach\n\nA spell has passed through the Dome of Solid Air which in turn shattered into pieces.");
    EXPECT_EQ(std::string(msg[report].text),
              passes ? "" : "The spell was destroyed by a dome that protects the province of Cold Reach.");
    EXPECT_EQ(msg[report].kind, msg_com);
  }
}

// The forest dome lets 70 in 100 through at once; a fire ritual it absorbs
// burns it with a second draw, any other leaves it whole.
TEST_F(Domes, TheForestDomeBurnsOnlyForFire) {
  for (int32_t path : {0, 1}) {
    for (int32_t seed = 1; seed <= 30; seed++) {
      SCOPED_TRACE(seed);
      SetUp();
      spell[testspell].path[0] = static_cast<int8_t>(path);
      int32_t f = dome(ench_forestdome);
      seedrnd(seed);
      rndstate s = getrndstate();
      int32_t x = rnd(100), y = rnd(100);
      setrndstate(s);
      EXPECT_EQ(passdome(mage, target, -1, testspell), x > 29 ? 1 : 0);
      bool burns = x <= 29 && path == 0 && y < 50;
      EXPECT_EQ(ench[f].espell == 0, burns);
      rndstate now = getrndstate();
      EXPECT_TRUE(fx_samestate(now, after(s, x <= 29 && path == 0 ? 2 : 1)));
      EXPECT_EQ(fx_texts(2).size(), x > 29 ? 0u : 1u);
    }
  }
}

TEST_F(Domes, TheFireDomeBlastsTheCasterAndTheRitualPasses) {
  dome(ench_firedome);
  int32_t report = newmsg(-1, 0, msg_com, mage);
  seedrnd(9);
  EXPECT_EQ(passdome(mage, target, report, testspell), 1);
  std::string r = msg[report].text;
  EXPECT_EQ(r.rfind("Ilona was hit by a powerful fire blast shortly after casting the spell ", 0), 0u);
  auto t = fx_texts(2);
  ASSERT_EQ(t.size(), 1u);
  bool dead = unit[com[mage].unr].hp < 1;
  EXPECT_EQ(r.find(" and Ilona was killed.\n\n") != std::string::npos, dead);
  EXPECT_EQ(msg[report].kind, dead ? msg_land : msg_com);
  EXPECT_EQ(t[0].rfind("A report from Cold Reach\n\nA spell has passed through the Dome of Flaming Death", 0), 0u);
}

TEST_F(Domes, ProvinceEnchantmentsLastByFamilyAndGems) {
  spell[testspell].damage = 70;
  struct row {
    int32_t e, extra, lnr, turns;
  };
  const row rows[] = {{82, 0, 1, 2}, {85, 3, target, 5}, {83, 4, target, 1}, {86, 0, 2, 1}, {84, 2, 1, 900}, {87, 0, 4, 900}};
  for (const row& x : rows) {
    SCOPED_TRACE(x.e);
    ritual r;
    r.cnr = mage;
    r.unr = com[mage].unr;
    r.spellnr = testspell;
    r.extra = x.extra;
    r.target = x.lnr;
    int32_t before = nbrofench(70, x.lnr, -1);
    landench(r, x.e);
    int32_t e = -1;
    for (int32_t i = 0; i <= highestench; i++)
      if (ench[i].espell == 70 && ench[i].eland == x.lnr) e = i;
    ASSERT_GE(e, 0);
    EXPECT_EQ(nbrofench(70, x.lnr, -1), before + 1);
    EXPECT_EQ(ench[e].eturns, x.turns);
    EXPECT_EQ(ench[e].emight, 4 + x.extra);
    EXPECT_EQ(ench[e].eextra, testspell);
    EXPECT_EQ(ench[e].eowner, 0);
  }
  // A bad target makes none; a second on one province stands beside the first.
  int32_t n = nbrofench(-1, -1, -1) + highestench;
  for (int32_t bad : {0, highestland + 1}) {
    ritual r;
    r.cnr = mage;
    r.unr = com[mage].unr;
    r.spellnr = testspell;
    r.target = bad;
    landench(r, 85);
  }
  EXPECT_EQ(nbrofench(-1, -1, -1) + highestench, n);
}
}  // namespace
