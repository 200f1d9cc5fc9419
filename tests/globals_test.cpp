// Global enchantments: contests, announcements, thrones and dispels.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/msg.h"
#include "core/records.h"
#include "core/rnd.h"
#include "core/spells.h"
#include "core/tables.h"
#include "core/textutil.h"
#include "host/globals.h"
#include "host/rituals.h"
#include "tests/enchhelpers.h"
#include "tests/fixture.h"
#include "tests/testutil.h"

namespace {

constexpr int32_t testspell = 700;  // a free spell row made a global ritual
constexpr int32_t level = 5;        // the caster's fire level
constexpr int32_t wrath = 14;       // The Wrath of God

// The guards take the spell, nation and monster tables when the fixture is constructed, before
// SetUp edits rows in all three. A new test that edits another table needs a guard for that one as
// well.
struct GlobalEnch : ::testing::Test {
  tableguard<spell_t, maxspells> spells{spell};
  tableguard<nation_t, maxnations> nations{nation};
  tableguard<monster_t, maxmonsters> monsters{monster};
  fxworld w;
  int32_t mage = -1;

  // The two margin tests also call this by hand on each pass, so it must rebuild everything a
  // contest changes: the world, the enchantment table and the messages.
  void SetUp() override {
    w = fx_build();
    ench[0].espell = 0;  // no enchantment in force
    highestench = -1;
    // The expected announcements spell out these names, the god's title below and male wording
    // such as "his own child", which is why the female flag is cleared.
    static const char* const names[3] = {"Aldmere", "Brasklund", "Corvane"};
    for (int32_t k = 0; k < 3; k++) mystrncpy(nation[k].name, names[k], sizeof nation[k].name);
    monster[fx_godtype].flags &= ~mf_female;
    mystrncpy(vyr[0].godtitle, "the Burning One", godtitlelen);
    mage = fx_com("Ilona", fx_leader, 1, 0);
    // Every other path is zeroed and the spell gets no second path, so the caster's strength is
    // exactly level plus extra gems and the tests can state might as a number.
    for (int8_t& p : com[mage].paths) p = 0;
    com[mage].paths[0] = level;
    spell[testspell] = spell_t{};
    spell[testspell].name = "Test Global";
    spell[testspell].path[0] = 0;
    spell[testspell].path[1] = -1;
    // Cleared last, so that the messages a test counts or reads by position come from its own
    // casting alone.
    clearmsgs();
  }

  // Nation 0's mage casting global enchantment n with extra gems.
  ritual cast(int32_t n, int32_t extra) {
    // The spell's damage field carries the number of the enchantment to create, so one spell row
    // serves for all of them.
    spell[testspell].damage = n;
    ritual r;
    r.cnr = mage;
    r.spellnr = testspell;
    r.unr = com[mage].unr;
    r.knr = 0;
    r.lnr = 1;
    r.extra = extra;
    r.msg = newmsg(-1, 0, msg_com, mage);
    globalench(r);
    return r;
  }

  // Nation 1's global enchantment 101 with the might that leaves a contest
  // of 40 extra gems drawn from seed short by margin (0 a tie); its slot.
  int32_t rival(int32_t seed, int32_t margin) const {
    // Placed before seeding, so that nothing done while creating the enchantment can shift the two
    // rolls drawn below.
    const int32_t old = fx_globalench(101, 1, 1000, 0);
    seedrnd(seed);
    // The rolls are peeked at and the state is put back, so the contest draws the same a and b.
    // Nothing may draw in between.
    const rndstate s = getrndstate();
    const int32_t a = openroll(20), b = openroll(20);
    setrndstate(s);
    // The caster totals level + 40 + a and the defender emight + b. With a = 7, b = 3 and margin 1
    // the might is 5 + 7 + 40 - 3 - 1 = 48, so the caster's 52 meets 51 and wins by one; margin 0
    // gives 52 against 52.
    ench[old].emight = static_cast<int16_t>(level + a + 40 - b - margin);
    return old;
  }

  // Nation 0's mage's dispel of slot target with extra gems and a report.
  ritual dispel(int32_t target, int32_t extra) const {
    // Only fills in the ritual; the test calls dispelench itself, which lets it seed and save the
    // random state in between.
    ritual r;
    r.cnr = mage;
    r.spellnr = testspell;
    r.extra = extra;
    r.target = target;
    r.msg = newmsg(-1, 0, msg_com, mage);
    return r;
  }
};

constexpr const char* dispelled = "Your global enchantment was dispelled when another global enchantment was created.";
constexpr const char* overpowered =
    "Ilona has cast Test Global.\n\nYour global enchantment was overpowered by the existing global enchantment and failed to take effect.";

TEST(Thrones, NineNationsHaveTheirOwnTheRestTheThrone) {
  EXPECT_STREQ(thronename(0), "burning throne");
  EXPECT_STREQ(thronename(8), "throne of darkness");
  EXPECT_STREQ(thronename(13), "pillar in the void");
  EXPECT_STREQ(thronename(3), "throne");
  EXPECT_STREQ(thronename(25), "throne");
}

TEST_F(GlobalEnch, AFifthIsMadeWithoutAContestAndTold) {
  // Four are in force, so the new one still finds room. The unchanged random state shows that no
  // contest was rolled.
  for (int32_t n = 101; n <= 104; n++) fx_globalench(n, 1, 1000, 0);
  seedrnd(5);
  const rndstate before = getrndstate();
  ritual r = cast(105, 2);
  EXPECT_TRUE(fx_samestate(before, getrndstate()));
  EXPECT_EQ(nbrofench(-1, -1, -1), 5);
  int32_t e = findench(105, -1, -1);
  ASSERT_GE(e, 0);
  EXPECT_EQ(ench[e].eowner, 0);
  EXPECT_EQ(ench[e].eturns, 1000);
  // Might is the fire level plus the extra gems, here 5 + 2 = 7, with no roll stored in it.
  EXPECT_EQ(ench[e].emight, level + 2);
  EXPECT_EQ(ench[e].eextra, testspell);
  EXPECT_EQ(std::string(msg[r.msg].text),
            "A global enchantment for The Ash King.\n\nThe Ash King, the Burning One has cast a global enchantment.");
  // Each other player gets exactly one message, headed as a portent, while the caster's own report
  // has a different heading.
  for (int32_t k = 1; k < maxplayers; k++) {
    auto t = fx_texts(k);
    ASSERT_EQ(t.size(), 1u) << k;
    EXPECT_EQ(t[0], "A dire portent.\n\nThe Ash King, the Burning One has cast a global enchantment.");
  }
}

TEST_F(GlobalEnch, ASixthContestsOneAndFiveStay) {
  // Nation 1 owns all five, so whichever one is contested, the notice of the loss goes to nation
  // 1. It comes first in its messages.
  for (int32_t n = 101; n <= 105; n++) fx_globalench(n, 1, 1000, 0);
  ritual r = cast(106, 200);
  EXPECT_EQ(nbrofench(-1, -1, -1), 5);
  EXPECT_GE(findench(106, -1, -1), 0);
  auto t = fx_texts(1);
  ASSERT_FALSE(t.empty());
  EXPECT_EQ(t[0], dispelled);
  EXPECT_EQ(std::string(msg[r.msg].text).rfind("A global enchantment for ", 0), 0u);

  clearmsgs();
  // Now every defender outweighs a caster with strength 5 and no extra gems. The failed casting
  // leaves the five alone and tells nation 1 nothing.
  for (int32_t e = 0; e <= highestench; e++) ench[e].emight = 1000;
  r = cast(107, 0);
  EXPECT_EQ(nbrofench(-1, -1, -1), 5);
  EXPECT_LT(findench(107, -1, -1), 0);
  EXPECT_EQ(std::string(msg[r.msg].text), overpowered);
  EXPECT_TRUE(fx_texts(1).empty());
}

TEST_F(GlobalEnch, ARecastContestsThatOneAndReplacesIt) {
  fx_globalench(101, 2, 1000, 0);
  // Only two are in force, so there is room, yet casting the same number again still contests the
  // old one. Nation 2's enchantment is untouched and its first message is the portent, not a loss.
  fx_globalench(wrath, 1, 1000, 0);
  cast(wrath, 200);
  EXPECT_EQ(nbrofench(-1, -1, -1), 2);
  EXPECT_EQ(nbrofench(wrath, -1, -1), 1);
  int32_t e = findench(wrath, -1, -1);
  ASSERT_GE(e, 0);
  EXPECT_EQ(ench[e].eowner, 0);
  EXPECT_EQ(fx_texts(1)[0], dispelled);
  EXPECT_TRUE(fx_texts(2)[0].rfind("A dire portent.\n\n", 0) == 0);
}
TEST_F(GlobalEnch, TiesKeepTheEnchantmentInForce) {
  for (int32_t margin : {0, 1}) {
    SCOPED_TRACE(margin);
    SetUp();
    const int32_t old = rival(11, margin);
    cast(101, 40);
    // The owner is compared too, because a winning recast may land in the same slot with the same
    // number 101. Nation 1 must hold it exactly when the margin is 0.
    EXPECT_EQ(ench[old].espell == 101 && ench[old].eowner == 1, margin == 0);
  }
}

// A dispel is weighed like a casting, level plus gems plus roll against might plus roll, so rival
// sets up the tie here as well. The owner is told when the dispel succeeds.
TEST_F(GlobalEnch, DispelTiesFailAndAWinClearsTheSlot) {
  for (int32_t margin : {0, 1}) {
    SCOPED_TRACE(margin);
    SetUp();
    const int32_t old = rival(12, margin);
    ritual r = dispel(old, 40);
    dispelench(r);
    if (margin == 0) {
      EXPECT_EQ(ench[old].espell, 101);
      EXPECT_EQ(std::string(msg[r.msg].text),
                "The dispel was overpowered by the global enchantment. A more powerful dispel will be necessary to remove the global enchantment.");
    } else {
      EXPECT_EQ(ench[old].espell, 0);
      EXPECT_EQ(std::string(msg[r.msg].text), "The dispel was successful.");
      EXPECT_EQ(fx_texts(1), std::vector<std::string>{"Your global enchantment has been dispelled."});
    }
  }
}

TEST_F(GlobalEnch, ADispelAtAProvinceOrAFreeSlotDoesNothing) {
  // The targets are an enchantment that is not global, the free slot after it, a negative index
  // and a high slot not in use. Each must return before any roll and leave the report empty.
  int32_t land = newench(60, 3, -1, 5);
  for (int32_t target : {land, land + 1, -1, 99}) {
    ritual r = dispel(target, 0);
    seedrnd(3);
    const rndstate before = getrndstate();
    dispelench(r);
    EXPECT_TRUE(fx_samestate(before, getrndstate())) << target;
    EXPECT_STREQ(msg[r.msg].text, "") << target;
  }
  EXPECT_EQ(ench[land].espell, 60);
}

// The announcement of n by nation 0 as recipient reads it.
std::string announce(int32_t recipient, int32_t n) {
  // Starting from an empty list gives GEM a fresh message to fill on each call, with nation 0 as
  // the caster.
  clearmsgs();
  int32_t m = newmsg(-1, recipient, msg_plain, 0);
  GEM(m, recipient, 0, n);
  return msg[m].text;
}

TEST_F(GlobalEnch, AnnouncementsReadAsWritten) {
  EXPECT_EQ(announce(0, 14),
            "A global enchantment for The Ash King.\n\nThe Ash King, the Burning One, has been scorned for too long. From this day the "
            "heavens carry the anger of The Ash King, and lightning will fall on every land that turns its back on the people of Aldmere.");
  // Other nations get the same tale under another heading, plus a closing paragraph of counsel
  // that the caster's own copy lacks.
  EXPECT_EQ(announce(1, 14),
            "A dire portent.\n\nThe Ash King, the Burning One, has been scorned for too long. From this day the heavens carry the anger of "
            "The Ash King, and lightning will fall on every land that turns its back on the people of Aldmere.\n\nQuell the fury of The "
            "Ash King before your own flock loses faith. Your priests cannot preach to the ashes that the wrath of The Ash King leaves behind.");
  EXPECT_EQ(announce(2, 46),
            "A dire portent.\n\n\n\nThe Ash King has named the oak in the sacred grove of Aldmere the heart of the world. Its roots reach "
            "into every land, and the god, the Burning One, watches over it as over his own child.\n\nThe oak must burn, and the pride of "
            "The Ash King with it.");
  // The throne named here is the caster's, as thronename(0) gives it; in number 75 below, "your
  // coral throne" is the reader's.
  EXPECT_EQ(announce(1, 56),
            "A dire portent.\n\nThe priests of Aldmere have offered the sun to the shadow hell, and The Ash King, the Burning One, has "
            "accepted the gift. Darkness covers the land, and The Ash King rules a world without light from the burning throne.");
  EXPECT_EQ(announce(1, 75),
            "A dire portent.\n\nThe Ash King has blown the horn of the hunt. The lord of Aldmere, the Burning One, rides out, and the whole "
            "world is the quarry.\n\nSilence the horn and mount the Hunter's head above your coral throne, or the hounds of Aldmere will "
            "run you down.");
  // A number without a tale of its own falls back to the general sentence, the one test
  // enchantment 105 also gets.
  EXPECT_EQ(announce(1, 99), "A dire portent.\n\nThe Ash King, the Burning One has cast a global enchantment.");
}

TEST_F(GlobalEnch, AnAnnouncementNeedsACasterWithAGod) {
  int32_t m = newmsg(-1, 1, msg_plain, 0);
  // Fatal errors must be made catchable before fatalof can return their text, and the setting is
  // turned off again at the end so it does not carry over into later tests.
  setfatalcatch(1);
  EXPECT_EQ(fatalof([&] { GEM(m, 1, 26, 14); }), "GEM: bad ep");
  // The caster's number is valid this time, but its kingdom has no commander as god, so GEM stops
  // at the next check.
  kingdom[0].king_cnr = -1;
  EXPECT_EQ(fatalof([&] { GEM(m, 1, 0, 14); }), "GEM: bad godunr");
  setfatalcatch(0);
}
}  // namespace
