// Stealth: the sneaking strength of an army, the search strength of a land
// and the phase in which patrols and militia find sneakers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/abilities.h"
#include "core/combat.h"
#include "core/create.h"
#include "core/msg.h"
#include "core/ordercodes.h"
#include "core/records.h"
#include "core/rnd.h"
#include "core/runtime.h"
#include "core/spells.h"
#include "core/tables.h"
#include "core/textutil.h"
#include "host/battles.h"
#include "host/movement.h"
#include "host/phases.h"
#include "host/stealth.h"
#include "tests/fixture.h"
#include "tests/battlegame.h"

namespace {

constexpr int32_t spearman = 1, leadertype = 34;
// The fixture's ring: land 4 is nation 0's open land, 5 independent.
constexpr int32_t open4 = 4, indep5 = 5;
constexpr int32_t ab_patrolbonus = 170, ab_spyab = 214, ench_eyes = 15;

class Stealth : public BattleGameTest {
 protected:
  // A commander of owner in lnr on order (a1), with n spearmen of its squad
  // beside it.
  static int32_t army(int32_t owner, int32_t lnr, int32_t n, int32_t order, int32_t a1 = 0) {
    const int32_t c = newcom(leadertype, owner);
    const int32_t cu = com[c].unr;
    unit[cu].lnr = unit[cu].home = static_cast<int16_t>(lnr);
    com[c].ordercode = static_cast<int8_t>(order);
    com[c].hosta1 = static_cast<int16_t>(a1);
    const int32_t s = newsquadnr(owner);
    com[c].squads[0] = static_cast<int16_t>(s);
    newunits(spearman, owner, n, lnr, s);
    return c;
  }

  static void giveab(int32_t unr, int32_t ab, int32_t value) {
    unit[unr].abkind[0] = static_cast<int16_t>(ab);
    unit[unr].abval[0] = static_cast<int16_t>(value);
  }

  // The first monster type with the flag.
  static int32_t typewith(uint32_t flag) {
    for (int32_t m = 1; m < shippedmonsters; m++)
      if (monster[m].flags & flag) return m;
    return -1;
  }

  struct seen {
    int32_t kind;
    uint32_t value, quality;
    std::string text;
  };
  static std::vector<seen> inbox(int32_t k) {
    std::vector<seen> out;
    for (int32_t m = 0; m <= highestmsg; m++)
      if (msg[m].kind != msg_free && msg[m].recipient == k && msg[m].kind != msg_other)
        out.push_back({msg[m].kind, msg[m].mvalue, msg[m].mquality, msg[m].text});
    return out;
  }
};

// ---- the two strengths ----------------------------------------------------------------

TEST_F(Stealth, AnArmySneaksWorseForEveryUnitBesideItsCommander) {
  const int32_t stealthy = typewith(mf_stealthy);
  ASSERT_GT(stealthy, 0);
  const int32_t c = army(1, open4, 2, oc_sneak);
  const int32_t cu = com[c].unr, squad = com[c].squads[0];
  const int32_t base = getstealth(cu);
  EXPECT_EQ(stealthstr(c), base - 200);
  newunits(stealthy, 1, 1, open4, squad);
  newunits(spearman, 1, 1, indep5, squad);  // elsewhere: not beside it
  newunits(spearman, 0, 1, open4, -1);      // another nation's
  EXPECT_EQ(stealthstr(c), base - 201);
  // The stealth ability counts in the unit's stealth and once more as an item's.
  giveab(cu, ab_stealth, 15);
  EXPECT_EQ(getstealth(cu), base + 15);
  EXPECT_EQ(stealthstr(c), base + 30 - 201);
  // A spy stirring up unrest sneaks 20 worse; the spy ability alone costs nothing.
  unit[cu].abkind[1] = static_cast<int16_t>(ab_spyab);
  unit[cu].abval[1] = 1;
  EXPECT_EQ(stealthstr(c), base + 30 - 201);
  com[c].ordercode = oc_uprising;
  EXPECT_EQ(stealthstr(c), base + 10 - 201);
  EXPECT_EQ(fx_fatalmessage([] { stealthstr(-1); }), "stealthstr: bad cnr");
  EXPECT_EQ(fx_fatalmessage([] { stealthstr(maxcoms); }), "stealthstr: bad cnr");
}

// The search of land 4: patrols (not new ones), militia from defence 10,
// the Eyes of God; everything divided by 20 at the end.
TEST_F(Stealth, TheSearchStrengthOfALand) {
  const int32_t flyer = typewith(mf_flying);
  ASSERT_GT(flyer, 0);
  enum patrol { none, walking, flying, fresh };
  struct row {
    patrol p;
    int32_t defence, militia;
    int32_t eyes;  // 0 none, 1 on the land's Vyrlance owner, 2 on another nation
    int16_t flag;
  };
  const row rows[] = {
      {none, 0, 1, 0, 0},    {none, 10, 1, 0, 0},   {none, 30, 1, 0, 0},    {none, 30, 0, 0, 0},
      {walking, 0, 1, 0, 1}, {walking, 30, 1, 0, 1}, {flying, 30, 1, 0, 1}, {fresh, 30, 1, 0, 0},
      {none, 30, 1, 1, 0},   {none, 0, 1, 1, 0},    {none, 30, 1, 2, 0},    {walking, 9, 1, 1, 1},
  };
  for (const row& r : rows) {
    loadworld();
    land[open4].defence = static_cast<int8_t>(r.defence);
    int32_t sum = 0;
    if (r.p != none) {
      const int32_t c = army(0, open4, 2, oc_patrol, r.p == fresh ? newpatrol : 0);
      const int32_t cu = com[c].unr;
      newunits(spearman, 0, 1, indep5, com[c].squads[0]);  // away: no part
      giveab(cu, ab_patrolbonus, 2);
      if (r.p == flying) unit[cu].type = static_cast<int16_t>(flyer);
      if (r.p != fresh) {
        sum += r.p == flying ? 2 * getprec(cu) + 60 : 2 * getmaxap(cu, 1) + 40;
        for (int32_t u = 0; u <= highestunit; u++)
          if (unit[u].snr == com[c].squads[0] && unit[u].lnr == open4) sum += getmaxap(u, 1);
      }
    }
    if (r.militia && r.defence >= 10) sum += (r.defence - 10) * 20;
    if (r.eyes) {
      const int32_t god = com[kingdom[r.eyes == 1 ? 0 : 1].king_cnr].unr;
      ASSERT_GE(newench(ench_eyes, -1, god, 5), 0);
      land[open4].vyrowner = 0;
      land[open4].vyrstrength = 1;
      if (r.eyes == 1 && sum > 0) sum += 500;
    }
    patrolfound = 7;
    EXPECT_EQ(destealthstr(open4, r.militia), sum / 20) << r.p << " " << r.defence << " " << r.eyes;
    EXPECT_EQ(patrolfound, r.flag) << r.p;
  }
  // Defence 30 alone: 400 before the division, 20 after.
  loadworld();
  land[open4].defence = 30;
  EXPECT_EQ(destealthstr(open4, 1), 20);
  EXPECT_EQ(fx_fatalmessage([] { destealthstr(maxlands, 1); }), "destealthstr: bad lnr");
}

// Unrest above 5 takes half of itself, at most 50, off the search; a
// search above 0 adds an open roll of 50.
TEST_F(Stealth, UnrestLowersTheSearch) {
  struct row {
    int32_t unrest, off;
  };
  for (const row& r : {row{0, 0}, row{5, 0}, row{6, 3}, row{99, 49}, row{100, 50}, row{400, 50}}) {
    land[open4].defence = 0;
    land[open4].unrest = static_cast<int16_t>(r.unrest);
    const rndstate before = getrndstate();
    EXPECT_EQ(searchstr(open4), -r.off) << r.unrest;
    const rndstate after = getrndstate();
    EXPECT_EQ(after.index, before.index) << "no roll for a search of 0";
    land[open4].defence = 30;
    const int32_t roll = openroll(50);
    setrndstate(before);
    EXPECT_EQ(searchstr(open4), 20 + roll - r.off) << r.unrest;
  }
}

// ---- the search phase -------------------------------------------------------------------

TEST_F(Stealth, APatrolFindsASneakerAndBothMessagesLeadToTheBattle) {
  dbglevel = 2;
  army(0, open4, 20, oc_patrol);
  const int32_t s = army(1, open4, 2, oc_sneak);
  mystrncpy(com[s].name, "Quill", namelen);
  const int32_t hidden = army(1, indep5, 0, oc_sneak);  // land 5 has no search
  const int32_t home = army(1, 2, 0, oc_sneak);         // in its own land
  host_destealth();

  EXPECT_EQ(com[s].ordercode, oc_defend);
  EXPECT_EQ(com[hidden].ordercode, oc_sneak);
  EXPECT_EQ(com[home].ordercode, oc_sneak);
  const int32_t seed = lastseeds[(lastseedpos + seedring - 1) % seedring];
  ASSERT_GT(seed, 0);
  const auto mine = inbox(1), theirs = inbox(0);
  // The sneaker's nation may also hear that it fell in flight.
  ASSERT_GE(mine.size(), 1u);
  ASSERT_EQ(theirs.size(), 1u);
  EXPECT_EQ(mine[0].text, "Quill was discovered and attacked in Redcliff");
  EXPECT_EQ(theirs[0].text,
            "A sneaking enemy was discovered by a patrolling unit and shortly after we attacked with our forces in "
            "Redcliff.");
  for (const seen& m : {mine[0], theirs[0]}) {
    EXPECT_EQ(m.kind, msg_battle);
    EXPECT_EQ(m.value, static_cast<uint32_t>(seed));
    EXPECT_EQ(m.quality, static_cast<uint32_t>(open4));
  }
  const std::string log = fx_readlog();
  EXPECT_NE(log.find("  sneaking commander Quill was found\n"), std::string::npos);
  EXPECT_NE(log.find("host: fleeunits\n"), std::string::npos);
}

// With replays off the battle has no seed: both messages point at the land.
TEST_F(Stealth, TheMilitiaFindsASneakerAndWithoutASeedTheMessagesNameTheLand) {
  dbglevel = 2;
  gameinfo.replays = 0;
  land[open4].defence = 30;
  const int32_t s = army(1, open4, 2, oc_sneak);
  mystrncpy(com[s].name, "Quill", namelen);
  host_destealth();
  const auto mine = inbox(1), theirs = inbox(0);
  // The sneaker's nation may also hear that it fell in flight.
  ASSERT_GE(mine.size(), 1u);
  ASSERT_EQ(theirs.size(), 1u);
  EXPECT_EQ(theirs[0].text,
            "A sneaking enemy was discovered by the local militia and shortly after we attacked with our forces in "
            "Redcliff.");
  for (const seen& m : {mine[0], theirs[0]}) {
    EXPECT_EQ(m.kind, msg_land);
    EXPECT_EQ(m.value, static_cast<uint32_t>(open4));
  }
  EXPECT_NE(fx_readlog().find("Warning: no battle when discovering sneaker!!!\n"), std::string::npos);
}

TEST_F(Stealth, NobodyFoundNoBattleAndNoFleeing) {
  dbglevel = 2;
  const int32_t s = army(1, open4, 0, oc_sneak);  // land 4: no patrol, no defence
  host_destealth();
  EXPECT_EQ(com[s].ordercode, oc_sneak);
  EXPECT_EQ(highestmsg, -1);
  const std::string log = fx_readlog();
  EXPECT_NE(log.find("host: destealth\n"), std::string::npos);
  EXPECT_EQ(log.find("host: fleeunits\n"), std::string::npos);
}

}  // namespace
