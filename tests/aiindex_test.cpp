// The army rules the computer players call walk the squad index while it is
// on, and the leader tables while they are: over a varied world each gives
// the same answer as the table walk.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "core/capacity.h"
#include "core/general.h"
#include "core/combat.h"
#include "core/queries.h"
#include "core/records.h"
#include "core/rnd.h"
#include "core/runtime.h"
#include "core/squads.h"
#include "core/tables.h"
#include "host/ai.h"
#include "host/mapmove.h"
#include "tests/unitrules.h"

namespace {

constexpr int32_t firsttype = 20, types = 6;
constexpr int32_t firstsquad = 300, squads = 6;
constexpr int32_t leaders = 10, soldiers = 80;
constexpr int32_t slowtype = firsttype + types, lonesquad = firstsquad + squads;

class AiIndex : public UnitRules {
 protected:
  int32_t checkwas = 0;
  void SetUp() override {
    UnitRules::SetUp();
    checkwas = sqindexcheck;
  }
  void TearDown() override {
    sqindexcheck = checkwas;
    sqindexoff = 0;
    aicacheoff = aicachecheck = 0;
    heldcensuscheck = heldcensusoff = 0;
    while (sqindexon) sqindexstop();
    UnitRules::TearDown();
  }
  // Types with mixed map moves, sizes, movement and survival flags, some
  // undead leaders and magic beings.
  static void maketypes() {
    const uint32_t flags[types] = {0, mf_flying, mf_aquatic, mf_forestsurvival | mf_flying,
                                   mf_mountainsurvival, mf_swampsurvival | mf_wastesurvival};
    for (int32_t t = 0; t < types; t++) {
      monster_t& m = mktype(firsttype + t);
      m.mapmove = static_cast<int16_t>(1 + t % 3);
      m.size = static_cast<int16_t>(1 + t % 4);
      m.flags = flags[t];
      m.flags2 = t == 1 ? mf2_undeadleader : t == 4 ? mf2_magicbeing : 0;
    }
    mktype(slowtype).mapmove = 0;
  }
  // Commanders in lands 4 and 5 with squad slots drawn from a small pool
  // (repeats and gaps), units of every squad in both lands, some dead, one
  // commander's unit in a squad of an earlier commander, one in a later's.
  // A commander's unit is never led by a later commander.
  static std::vector<int32_t> makeworld(uint32_t seed) {
    std::mt19937 r(seed);
    auto pick = [&](int32_t n) { return static_cast<int32_t>(r() % static_cast<uint32_t>(n)); };
    auto anysquad = [&] { return static_cast<int16_t>(pick(squads + 1) == squads ? -1 : firstsquad + pick(squads)); };
    std::vector<int32_t> cs;
    for (int32_t i = 0; i < leaders; i++) {
      const int32_t c = mkcom(firsttype + pick(types), 4 + pick(2));
      for (int16_t& s : com[c].squads) s = anysquad();
      cs.push_back(c);
    }
    for (int32_t i = 0; i < soldiers; i++) {
      const int32_t u = fx_unit(firsttype + pick(types), 4 + pick(2), 0, pick(5) == 0 ? 0 : 10);
      unit[u].snr = anysquad();
    }
    unit[com[cs[3]].unr].snr = com[cs[1]].squads[0];
    // The first commander's unit, slow, in a squad only the sixth lists.
    const int32_t u0 = com[cs[0]].unr, u5 = com[cs[5]].unr;
    com[cs[5]].squads[1] = lonesquad;
    unit[u0].snr = lonesquad;
    unit[u0].lnr = unit[u5].lnr;
    unit[u0].type = slowtype;
    return cs;
  }
  struct answers {
    int32_t plain, undead, magic, full, mapmove, onewalkmove;
    uint32_t flags, onewalkflags, mb;
    bool operator==(const answers&) const = default;
  };
  static answers ask(int32_t c) {
    answers a{};
    a.plain = comunits(c, &a.undead, &a.magic);
    a.full = comisfull(c);
    a.mapmove = armymapmove(c);
    a.flags = armyflags(c);
    armymove(c, &a.onewalkmove, &a.onewalkflags);
    a.mb = moveclass(c);
    return a;
  }
};

TEST_F(AiIndex, ArmyRulesMatchTheTableWalk) {
  maketypes();
  for (uint32_t seed = 1; seed <= 12; seed++) {
    SCOPED_TRACE(seed);
    w = fx_build();
    maketypes();
    const std::vector<int32_t> cs = makeworld(seed);
    std::vector<answers> table;
    for (int32_t c : cs) table.push_back(ask(c));
    sqindexcheck = 1;
    sqindexstart();
    for (size_t i = 0; i < cs.size(); i++) {
      EXPECT_EQ(ask(cs[i]), table[i]) << "commander " << cs[i];
      EXPECT_EQ(table[i].onewalkmove, table[i].mapmove);
      EXPECT_EQ(table[i].onewalkflags, table[i].flags);
    }
    ledtablesstart();
    for (size_t i = 0; i < cs.size(); i++) EXPECT_EQ(ask(cs[i]), table[i]) << "tables, commander " << cs[i];
    ledtablesstop();
    sqindexstop();
    sqindexcheck = 0;
  }
}

// findsquadcom answers from the leader tables as from the walk, also after
// the slots changed between two starts (a number no longer listed, one
// listed by another commander).
TEST_F(AiIndex, SquadLeaderFromTheTablesMatchesTheWalk) {
  maketypes();
  for (uint32_t seed = 1; seed <= 6; seed++) {
    SCOPED_TRACE(seed);
    w = fx_build();
    maketypes();
    const std::vector<int32_t> cs = makeworld(seed);
    for (int32_t round = 0; round < 2; round++) {
      std::vector<int32_t> walk;
      for (int32_t s = firstsquad - 1; s <= lonesquad + 1; s++) walk.push_back(findsquadcom(s));
      ledtablesstart();
      for (int32_t s = firstsquad - 1; s <= lonesquad + 1; s++)
        EXPECT_EQ(findsquadcom(s), walk[s - firstsquad + 1]) << "round " << round << " squad " << s;
      EXPECT_EQ(findsquadcom(-1), -1);
      EXPECT_EQ(findsquadcom(sqnumbers), -1);
      ledtablesstop();
      com[cs[5]].squads[1] = -1;
      for (int16_t& q : com[cs[0]].squads) q = static_cast<int16_t>(lonesquad + 1);
    }
  }
}

// The tables an AI turn writes, with the next draw, after one turn of
// nation knr on the world of seed.
struct turnresult {
  std::vector<kingdom_t> k;
  std::vector<land_t> l;
  std::vector<com_t> c;
  std::vector<unit_t> u;
  int32_t next;
};

template <class T>
bool samebytes(const std::vector<T>& a, const std::vector<T>& b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0;
}

// Three runs of one turn: with the squad index, the held census and the
// army cache (each answer checked), without the index and the census, and
// without the cache.
TEST_F(AiIndex, AiTurnGivesTheSameOrdersWithoutTheIndexOrTheCache) {
  constexpr int32_t ainat = 2;
  enum { indexed, noindex, nocache };
  auto turn = [&](uint32_t seed, int32_t mode) {
    w = fx_build();
    resetgeneral();
    maketypes();
    const std::vector<int32_t> cs = makeworld(seed);
    for (int32_t c : cs) unit[com[c].unr].owner = ainat;
    for (int32_t u = 0; u <= highestunit; u++)
      if (unit[u].lnr == 4 || unit[u].lnr == 5) unit[u].owner = ainat;
    for (int32_t l = 4; l <= 5; l++) land[l].owner = land[l].fortholder = ainat;
    kingdom[ainat].gold = 300 * static_cast<int32_t>(seed);
    kingdom[ainat].ailevel = static_cast<int16_t>(1 + seed % 4);
    seedrnd(static_cast<int32_t>(seed));
    sqindexoff = mode == noindex;
    sqindexcheck = mode != noindex;
    aicacheoff = mode == nocache;
    aicachecheck = mode == indexed;
    heldcensusoff = mode == noindex;
    heldcensuscheck = mode == indexed;
    ai_turn(ainat);
    heldcensusoff = heldcensuscheck = 0;
    sqindexoff = 0;
    sqindexcheck = 0;
    aicacheoff = 0;
    aicachecheck = 0;
    return turnresult{{kingdom, kingdom + maxkingdoms}, {land, land + maxlands}, {com, com + maxcoms},
                      {unit, unit + maxunits}, rndpeek(1 << 30)};
  };
  for (uint32_t seed = 1; seed <= 6; seed++) {
    SCOPED_TRACE(seed);
    const turnresult on = turn(seed, indexed);
    for (int32_t mode : {noindex, nocache}) {
      SCOPED_TRACE(mode);
      const turnresult off = turn(seed, mode);
      EXPECT_TRUE(samebytes(on.k, off.k));
      EXPECT_TRUE(samebytes(on.l, off.l));
      EXPECT_TRUE(samebytes(on.c, off.c));
      EXPECT_TRUE(samebytes(on.u, off.u));
      EXPECT_EQ(on.next, off.next);
    }
  }
}

}  // namespace
