// The economy phases in hosted turns of the tool's economy fixture: the
// pillage of Greywater and its message, the unfed troops of Lowmeadow, and
// ten turns within the bounds of scales, unrest and the first turns'
// capitals.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <vector>

#include "battle/mapgen.h"
#include "core/general.h"
#include "core/tables.h"
#include "host/sieges.h"
#include "tests/hostgame.h"
#include "tools/vyr2tool/gametools.h"

namespace {

constexpr int32_t greywater = 1, lowmeadow = 5;

class EconomyGame : public HostGameTest {
 public:
  void SetUp() override {
    HostGameTest::SetUp();
    std::string save = path("save");
    const char* argv[] = {"fixture", save.c_str(), game, "--scenario", "economy"};
    ASSERT_EQ(tool_fixture(5, const_cast<char**>(argv)), 0);
    // Events may fight monster attacks: the temporary directory the tool
    // removed, and battle maps.
    setpaths();
    general_init();
    mkdir(path("data").c_str(), 0700);
    ASSERT_GT(writebattlemaps(path("data").c_str()), 0);
    resetgeneral();  // as the program's start-up sets them
  }
  static bool has(const std::vector<std::string>& v, const std::string& s) {
    return std::find(v.begin(), v.end(), s) != v.end();
  }
};

TEST_F(EconomyGame, TheFirstTurnPillagesGreywaterAndLowmeadowStarves) {
  loadworld();
  const int32_t before = land[greywater].population;
  hostturn(7);
  // 20 spearmen and their leader: 44 against 800 people, 132 per mille.
  EXPECT_TRUE(has(messages(0),
                  "Reaver has pillaged in Greywater. 1050 people were killed and 52 gold were "
                  "confiscated."));
  EXPECT_TRUE(has(messages(1), "Your troops in Lowmeadow are starting to starve due to lack of supplies."));
  loadworld();
  EXPECT_EQ(land[greywater].population, before - 105);
  EXPECT_EQ(land[lowmeadow].population, 0);
}

TEST_F(EconomyGame, TenTurnsKeepScalesUnrestAndTheFirstCapitals) {
  loadworld();
  for (int32_t i = 0; i < 10; i++) {
    const int32_t hosted = turn;
    hostturn(100 + i);
    loadworld();
    ASSERT_EQ(turn, hosted + 1);
    for (int32_t l = 1; l <= highestland; l++) {
      const land_t& d = land[l];
      for (int32_t s = 0; s < 6; s++) {
        EXPECT_GE(d.scales[s], -3) << "turn " << hosted << " land " << l;
        EXPECT_LE(d.scales[s], 3) << "turn " << hosted << " land " << l;
      }
      EXPECT_GE(d.unrest, 0) << "turn " << hosted << " land " << l;
      EXPECT_LE(d.unrest, 500) << "turn " << hosted << " land " << l;
      EXPECT_LE(d.unrest, d.population) << "turn " << hosted << " land " << l;
    }
    if (hosted > 3) continue;
    for (int32_t k = 0; k < 3; k++) {
      const land_t& c = land[kingdom[k].capital];
      EXPECT_EQ(c.vyrowner, k) << "turn " << hosted;
      EXPECT_GE(c.vyrstrength, 1) << "turn " << hosted;
    }
  }
  EXPECT_LT(land[greywater].population, 800 / 2);  // pillaged every turn
}

// info --lands: a line per land 0..the highest, after the nations.
TEST_F(EconomyGame, InfoListsEveryLand) {
  const std::string g = path("save") + "/" + game;
  std::vector<std::string> args = {"info", g, "--lands"};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  testing::internal::CaptureStdout();
  ASSERT_EQ(tool_info(3, argv.data()), 0);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("\nwinner none\nland 0 owner 25 holder 25 fort 0 "), std::string::npos) << out;
  EXPECT_NE(out.find("\nland 5 owner 1 holder 1 fort 0 walls 0 temple 0 lab 0 pop 0 unrest 0 defence 0 "
                     "vyrlance 0 0 scales 0 0 0 0 0 0 siege 0 corpses 0 0 units 5\n"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("\nland 6 owner 0 holder 25 fort 1 walls 25 temple 0 lab 0 pop 800 unrest 0 defence 0 "
                     "vyrlance 0 0 scales 0 0 0 0 0 0 siege 0 corpses 0 0 units 24\n"),
            std::string::npos)
      << out;
  EXPECT_EQ(out.substr(out.rfind("\nland ") + 1, 7), "land 6 ");
  args[2] = "--land";
  for (size_t i = 0; i < args.size(); i++) argv[i] = args[i].data();
  testing::internal::CaptureStderr();
  EXPECT_EQ(tool_info(3, argv.data()), 2);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "usage: vyr2tool info SAVEDIR/GAME [--lands | --enchantments | --units L | --gems]\n");
}

}  // namespace

namespace {

constexpr int32_t thornhold = 2, redcliff = 4, ashen = 6;

// Living units of kingdom k, and its commanders of type t in land l.
int32_t livingof(int32_t k) {
  int32_t n = 0;
  for (int32_t u = 0; u <= highestunit; u++) n += unit[u].hp > 0 && unit[u].owner == k;
  return n;
}
int32_t comsin(int32_t k, int32_t l) {
  int32_t n = 0;
  for (int32_t c = 0; c <= highestcom; c++) {
    const int32_t u = com[c].unr;
    n += u >= 0 && unit[u].hp > 0 && unit[u].owner == k && unit[u].lnr == l;
  }
  return n;
}
int32_t unitsin(int32_t k, int32_t l, int32_t type) {
  int32_t n = 0;
  for (int32_t u = 0; u <= highestunit; u++)
    n += unit[u].hp > 0 && unit[u].owner == k && unit[u].lnr == l && unit[u].type == type && unit[u].cnr < 0;
  return n;
}
// The first message of knr that starts with head, "" none.
std::string startingwith(const std::vector<std::string>& m, const std::string& head) {
  for (const std::string& s : m)
    if (s.rfind(head, 0) == 0) return s;
  return "";
}

}  // namespace

// Four hosted turns of the economy fixture: the siege of Ashen Barrens,
// the fort built in Redcliff, nation 1's upkeep it cannot pay (gold 0), and
// the commander and unit queued in Thornhold, which its income pays for in
// the third and fourth turns.
TEST_F(EconomyGame, FourTurnsOfSiegeBuildingUpkeepAndRecruitment) {
  constexpr int32_t seed = 15;  // four turns without an event for nations 0 and 1
  loadworld();
  const int32_t walls = land[ashen].siegedef;
  const int32_t s = siegestr(ashen), d = desiegestr(ashen);
  const int32_t units1 = livingof(1), coms1 = comsin(1, thornhold), spear3 = unitsin(1, thornhold, 3);
  ASSERT_GT(s, d);

  hostturn(seed);
  std::vector<std::string> m0 = messages(0), m1 = messages(1);
  loadworld();
  EXPECT_EQ(land[ashen].siegedef, std::max(0, walls - s + d));
  if (land[ashen].siegedef > 0)
    EXPECT_TRUE(has(m0, "We have started to destroy the gate at the fort in Ashen Barrens. But we need "
                        "more time to succeed."));
  EXPECT_EQ(land[redcliff].fort, -1);
  const std::string upkeep = startingwith(m1, "Upkeep cost for the troops was ");
  ASSERT_NE(upkeep, "");
  EXPECT_EQ(kingdom[1].gold, 0);
  int32_t deserted = 0, cost = 0;
  if (sscanf(upkeep.c_str(), "Upkeep cost for the troops was %d gold this season. You couldn't afford this and %d",
             &cost, &deserted) == 2)
    EXPECT_EQ(livingof(1), units1 - deserted);

  hostturn(seed + 1);
  m0 = messages(0);
  loadworld();
  EXPECT_EQ(land[ashen].siegedef, 0);
  EXPECT_TRUE(has(m0, "The entrance to the fortification in Ashen Barrens has been breached. We can storm "
                      "the fort any time now."));
  EXPECT_EQ(land[redcliff].fort, -2);

  EXPECT_EQ(comsin(1, thornhold), coms1);

  hostturn(seed + 2);
  loadworld();
  EXPECT_EQ(land[redcliff].fort, 1);
  EXPECT_EQ(land[redcliff].siegedef, fort[1].def);
  EXPECT_EQ(comsin(1, thornhold), coms1 + 1);  // the queued commander, in the third turn
  EXPECT_EQ(unitsin(1, thornhold, 3), spear3);

  hostturn(seed + 3);
  loadworld();
  EXPECT_EQ(unitsin(1, thornhold, 3), spear3 + 1);  // its unit, in the fourth
}
