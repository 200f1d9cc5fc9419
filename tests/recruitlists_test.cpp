// Recruitment lists: what csl offers by mode, fort, buildings, capital,
// theme, population type and sites; the one draw of mode 11; its fatal
// stops; and the intake's check of a land's queues against the lists.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/records.h"
#include "core/rnd.h"
#include "core/runtime.h"
#include "core/tables.h"
#include "host/recruitlists.h"
#include "tests/fixture.h"
#include "tests/testutil.h"

namespace {

// Test types above the shipped monsters.
constexpr int32_t unitA = 2000, holyU = 2001, forbU = 2002, aquaU = 2003;
constexpr int32_t comA = 2010, mageC = 2011, priestC = 2012, bothC = 2013, scoutC = 2014,
                  assassinC = 2015;
constexpr int32_t popU = 2020, popC = 2021;
constexpr int32_t siteU = 2030, capU = 2031, siteC = 2032, capC = 2033;
constexpr int32_t themeU = 2040, themeC = 2041;
constexpr int32_t indepU = 2050, indepC = 2051;
// Rows the tests fill.
constexpr int32_t poprow = 26, themerow = 1, siterow = 5;
// Land numbers in the world that fx_build makes. SetUp gives open4 its fort; the other lands rely
// on the fixture or on a case's own setup.
constexpr int32_t open4 = 4, capital1 = 1, indep6 = 6, nation1land = 5;

// The recruitment lists put back at the end of a test.
struct reclistguard {
  // Flat snapshot of the whole two-dimensional table. Its element count comes from sizeof, so the
  // memcpy in the destructor reads exactly as many bytes as were saved.
  std::vector<int32_t> copy;
  reclistguard() : copy(&reclist[0][0], &reclist[0][0] + sizeof reclist / sizeof(int32_t)) {}
  ~reclistguard() { std::memcpy(reclist, copy.data(), sizeof reclist); }
};

// The guards are members: they are built before SetUp writes the tables and destroyed after
// TearDown, even when an assertion leaves a test early. SetUp lays the same population row and
// site in each land from 1 on, so the expected lists follow from the table rows and from the state
// of the one land asked about.
class RecruitLists : public testing::Test {
 protected:
  tableguard<monster_t, maxmonsters> g1{monster};
  reclistguard g2;
  tableguard<specvyr_t, maxspecvyr> g3{specvyr};
  tableguard<nation_t, maxnations> g4{nation};
  tableguard<magicskill_t, maxmagicskills> g5{magicskill};
  tableguard<site_t, maxsites> g6{site};

  void SetUp() override {
    setfatalcatch(1);
    fx_build();
    fx_nofeatures();
    for (int32_t m : {unitA, holyU, forbU, aquaU, comA, mageC, priestC, bothC, scoutC, assassinC,
                      popU, popC, siteU, capU, siteC, capC, themeU, themeC, indepU, indepC})
      fx_type(m, 0);
    monster[holyU].flags = mf_holy;
    monster[aquaU].flags = mf_aquatic;
    monster[scoutC].flags2 = mf2_noleader;
    monster[assassinC].flags2 = mf2_noleader;
    // The one value that sets the assassin apart from the scout here. It keeps the assassin out of
    // the draw of mode 11.
    monster[assassinC].speck[0] = 213;
    // Mage, priest and both: appended before the end record.
    int32_t e = 0;
    while (magicskill[e].mnr >= 0) e++;
    // The first new row overwrites the old end record, so a new -1 has to follow the fourth;
    // without it a scan like the one above would run on. Skill 0 makes a type wait for a lab,
    // skill 8 for a temple.
    magicskill[e++] = {static_cast<int16_t>(mageC), 0, 1};
    magicskill[e++] = {static_cast<int16_t>(priestC), 8, 1};
    magicskill[e++] = {static_cast<int16_t>(bothC), 0, 1};
    magicskill[e++] = {static_cast<int16_t>(bothC), 8, 1};
    magicskill[e].mnr = -1;
    // Units come first, -2 separates the commanders, and row() adds the closing -1.
    row(0, {unitA, holyU, forbU, -2, comA, mageC, priestC, bothC, scoutC, assassinC});
    row(1, {unitA, -2, comA});
    row(25, {indepU, -2, indepC});
    // The -3 sits among the units and is no type: the expected lists show popU alone from this
    // part.
    row(poprow, {popU, -3, -2, popC});
    // Key 11 brings a unit, 12 a commander, and 51 bars a type: forbU stands in row 0 but in none
    // of the expected lists.
    specvyr[themerow].featk[0] = 11, specvyr[themerow].featv[0] = themeU;
    specvyr[themerow].featk[1] = 12, specvyr[themerow].featv[1] = themeC;
    specvyr[themerow].featk[2] = 51, specvyr[themerow].featv[2] = forbU;
    // A key 11 without a type has to be passed over, or -1 would turn up among the units.
    specvyr[themerow].featk[3] = 11, specvyr[themerow].featv[3] = -1;
    // Kingdom 0 alone gets the theme, which is why the cases with nation 1's castle expect no
    // themeU.
    for (int32_t k = 0; k < maxkingdoms; k++) vyr[k].specvyr = k == 0 ? themerow : 0;
    site_t& s = site[siterow];
    // Kinds 11 and 12 are offered in any land where the site is known, 29 and 30 in the capital
    // alone: open4 lists siteU, capital1 lists siteU and capU.
    const int32_t kinds[5] = {11, 29, 12, 30, 0}, values[5] = {siteU, capU, siteC, capC, 0};
    for (int32_t i = 0; i < 5; i++) s.featk[i] = static_cast<int16_t>(kinds[i]), s.featv[i] = values[i];
    for (int32_t l = 1; l <= highestland; l++) {
      land[l].poptype = poprow;
      land[l].sites[0] = siterow;
      land[l].knownfeature[0] = 1;
    }
    land[open4].fort = 1;
    land[open4].temple = land[open4].lab = 0;
  }
  void TearDown() override { setfatalcatch(0); }

  // The vector comes by value, so the added -1 stays out of the caller's copy. Cells behind the -1
  // keep their old contents.
  static void row(int32_t r, std::vector<int32_t> v) {
    v.push_back(-1);
    for (size_t i = 0; i < v.size(); i++) reclist[r][i] = v[i];
  }
  static std::vector<int32_t> offered(int32_t lnr, int32_t mode) {
    // csl leaves its result in slist, with highestslist as the last used index; at -1 the range
    // below is empty.
    csl(lnr, mode);
    return std::vector<int32_t>(slist, slist + highestslist + 1);
  }
};

using V = std::vector<int32_t>;

TEST_F(RecruitLists, EachModeListsWhatTheLandOffersInSourceOrder) {
  struct kase {
    const char* what;
    int32_t lnr, mode;
    // A plain function pointer, so the lambdas may not capture and reach the land through globals
    // and constants.
    void (*setup)();
    V want;
  };
  const kase cases[] = {
      {"open land, mode 0: national (the theme forbids one, the sacred one waits for a temple), "
       "theme, population, site",
       open4, cm_units, [] {}, {unitA, themeU, popU, siteU}},
      {"sacred units without temple", open4, cm_needtemple, [] {}, {holyU}},
      {"with a temple none are missing", open4, cm_needtemple, [] { land[open4].temple = 1; }, {}},
      {"no fort: population and sites only", open4, cm_units, [] { land[open4].fort = 0; },
       {popU, siteU}},
      {"a fort under construction is no fort", open4, cm_coms, [] { land[open4].fort = -2; },
       {popC, siteC}},
      {"commanders without lab or temple (the scout always on the screen)", open4, cm_coms, [] {},
       {comA, scoutC, assassinC, themeC, popC, siteC}},
      {"commanders that need a building", open4, cm_needbuilding, [] {}, {mageC, priestC, bothC}},
      {"a lab lets the mage in", open4, cm_coms, [] { land[open4].lab = 1; },
       {comA, mageC, scoutC, assassinC, themeC, popC, siteC}},
      {"with a lab the priests still wait", open4, cm_needbuilding, [] { land[open4].lab = 1; },
       {priestC, bothC}},
      {"capital: no population list, capital site troops", capital1, cm_units, [] {},
       {unitA, holyU, themeU, siteU, capU}},
      {"capital commanders", capital1, cm_coms, [] {},
       {comA, mageC, priestC, bothC, scoutC, assassinC, themeC, siteC, capC}},
      {"an underwater nation's castle on land: no national troops", nation1land, cm_units,
       [] {
         // Holder 1 switches the national list from row 0 to row 1.
         land[nation1land].owner = land[nation1land].fortholder = 1;
         land[nation1land].fort = 1;
       },
       {popU, siteU}},
      {"the same castle at sea", nation1land, cm_units,
       [] {
         land[nation1land].owner = land[nation1land].fortholder = 1;
         land[nation1land].fort = 1;
         // unitA comes in though it lacks mf_aquatic: the national list goes by the nation, while
         // theme troops are checked by their own flag.
         landgeo[nation1land].terrain |= ter_sea;
       },
       {unitA, popU, siteU}},
      {"independents' fort: row 25", indep6, cm_units, [] { land[indep6].fort = 1; },
       {indepU, popU, siteU}},
      {"an unknown site offers nothing", open4, cm_units, [] { land[open4].knownfeature[0] = 0; },
       {unitA, themeU, popU}},
  };
  for (const kase& c : cases) {
    SCOPED_TRACE(c.what);
    // Setups change the land or its terrain in place. Both are put back after the check, or a
    // razed fort would carry over into the next case.
    const land_t keep = land[c.lnr];
    const landgeo_t keepgeo = landgeo[c.lnr];
    c.setup();
    EXPECT_EQ(offered(c.lnr, c.mode), c.want);
    land[c.lnr] = keep;
    landgeo[c.lnr] = keepgeo;
  }
}

TEST_F(RecruitLists, ThemeTroopsMustFitTheTerrain) {
  // Swaps the type under the theme's key 11, so aquaU now stands where themeU was offered.
  specvyr[themerow].featv[0] = aquaU;
  EXPECT_EQ(offered(open4, cm_units), (V{unitA, popU, siteU}));
  landgeo[open4].terrain |= ter_sea;
  // A land nation's list stays off at sea; the aquatic theme type comes in.
  EXPECT_EQ(offered(open4, cm_units), (V{aquaU, popU, siteU}));
}

TEST_F(RecruitLists, OnlyModeElevenDrawsAndItAdmitsTheScoutOneTimeInTwenty) {
  seedrnd(99);
  // The first number after seed 99 is the reference. Had one of the four modes drawn, the same
  // seed would now be a step further on.
  const int32_t first = rnd(100);
  seedrnd(99);
  for (int32_t mode : {cm_units, cm_needtemple, cm_coms, cm_needbuilding}) csl(open4, mode);
  EXPECT_EQ(rnd(100), first) << "the screens' modes leave the generator alone";

  int32_t seen = 0, calls = 0;
  for (int32_t seed = 1; seed <= 400; seed++) {
    seedrnd(seed);
    // Predicts the draw: 95 to 99 out of 0 to 99 admits, 5 in 100. Seeding again hands csl the
    // same number, so this holds only while the scout's draw is its first.
    const bool admit = rnd(100) >= 95;
    seedrnd(seed);
    const V got = offered(open4, cm_aicoms);
    const bool listed = std::find(got.begin(), got.end(), scoutC) != got.end();
    EXPECT_EQ(listed, admit) << seed;
    seen += listed;
    calls++;
    // The assassin is never in doubt; the building-bound ones are not listed.
    EXPECT_NE(std::find(got.begin(), got.end(), assassinC), got.end());
    EXPECT_EQ(std::find(got.begin(), got.end(), mageC), got.end());
  }
  EXPECT_GT(seen, 0);
  // 400 calls at one in twenty give about 20 scouts; the bound is 40.
  EXPECT_LT(seen, calls / 10);
}

TEST_F(RecruitLists, BadIndicesAndAnOverfullListStop) {
  EXPECT_EQ(fatalof([] { csl(-1, cm_units); }), "csl: bad lnr");
  land[open4].fortholder = -1;
  EXPECT_EQ(fatalof([] { csl(open4, cm_units); }), "csl: bad player");
  // Back to a valid holder, since the overflow check at the end has to get past the player check.
  land[open4].fortholder = 0;
  EXPECT_EQ(fatalof([] { slau(-1, unitA, cm_units); }), "slau: bad lnr");
  EXPECT_EQ(fatalof([] { slau(open4, -1, cm_units); }), "slau: bad mnr");
  EXPECT_EQ(fatalof([] { slac(-1, comA, cm_coms); }), "slac: bad lnr");
  EXPECT_EQ(fatalof([] { slac(open4, -1, cm_coms); }), "slac: bad mnr");
  // 26 is the first number past the independents' 25.
  EXPECT_EQ(fatalof([] { forbunit(26, unitA); }), "forbunit: bad player");
  EXPECT_EQ(forbunit(0, forbU), 1);
  EXPECT_EQ(forbunit(0, unitA), 0);
  // Repeats are not merged: 30 national and 30 population entries, with the theme and site units,
  // ask for 62 places.
  V many(30, unitA);
  row(0, many);
  row(poprow, many);
  EXPECT_EQ(fatalof([] { csl(open4, cm_units); }), "slist overflow");
}

TEST_F(RecruitLists, AChangedQueueMustBeOfferedAnUnchangedOneStands) {
  // The land as the world holds it; queuesok compares the changed land[open4] with it.
  const land_t world = land[open4];
  struct kase {
    const char* what;
    void (*change)(land_t&);
    int32_t ok;
  };
  const kase cases[] = {
      {"nothing queued", [](land_t&) {}, 1},
      {"offered units and commander", [](land_t& l) {
         l.qlen = 2, l.queue[0] = unitA, l.queue[1] = siteU;
         l.qcom = 3, l.qcomtype = comA;
       }, 1},
      {"a sacred unit without temple", [](land_t& l) { l.qlen = 1, l.queue[0] = holyU; }, 0},
      {"a mage without lab", [](land_t& l) { l.qcom = 1, l.qcomtype = mageC; }, 0},
      {"an unoffered unit behind an offered one",
       [](land_t& l) { l.qlen = 2, l.queue[0] = unitA, l.queue[1] = comA; }, 0},
      {"51 commanders", [](land_t& l) { l.qcom = 51, l.qcomtype = comA; }, 0},
      {"a count below 0", [](land_t& l) { l.qcom = -1; }, 0},
  };
  for (const kase& c : cases) {
    SCOPED_TRACE(c.what);
    land[open4] = world;
    c.change(land[open4]);
    // Copied before the call, so anything queuesok leaves altered in the land shows up below.
    const land_t sent = land[open4];
    EXPECT_EQ(queuesok(open4, world), c.ok);
    const land_t& back = land[open4];
    EXPECT_TRUE(back.qlen == sent.qlen && back.qcom == sent.qcom &&
                back.qcomtype == sent.qcomtype && back.queue[0] == sent.queue[0] &&
                back.queue[1] == sent.queue[1])
        << "the file's land comes back";
  }
  // A queue the world already holds stands though the lists changed since.
  land_t had = world;
  // open4 has neither temple nor lab, so both entries would be refused if they were new.
  had.qlen = 1, had.queue[0] = holyU, had.qcom = 2, had.qcomtype = mageC;
  land[open4] = had;
  EXPECT_EQ(queuesok(open4, had), 1);
  // The lists are the world's: a temple the file claims does not count.
  land[open4].qlen = 2, land[open4].queue[1] = holyU, land[open4].temple = 1;
  EXPECT_EQ(queuesok(open4, had), 0);
  // A changed queue in a land without a fort holder is refused, not fatal.
  had.fortholder = -1;
  land[open4] = had;
  // One commander instead of the two in had makes the queue a changed one. csl would stop with
  // "csl: bad player" on this holder, so the refusal has to come first.
  land[open4].qcom = 1;
  EXPECT_EQ(queuesok(open4, had), 0);
}

}  // namespace
