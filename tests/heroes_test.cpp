// National heroes by nation and theme, the heroes phase with its used
// list, T'ien Ch'i's conscription, and the scratch land 0 with the moves
// into it.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/msg.h"
#include "core/records.h"
#include "core/rnd.h"
#include "core/runtime.h"
#include "core/tables.h"
#include "host/heroes.h"
#include "host/phases.h"
#include "tests/dicepick.h"
#include "tests/fixture.h"

namespace {

// Drives the heroes phase, conscription and the moves into land 0 with chosen dice. A test first
// has pickdice find a generator state whose next draws satisfy a condition, then calls the code,
// which must make the same draws in the same order for the expected hero or defence to come out.
// The used list and the forts are shared between nations and rounds, so tests set them before each
// part that depends on them. The last test needs no dice: it fills land 0 from land 4 and then
// moves a leader with his guards there.
constexpr int32_t tienchi = 15;
constexpr uint32_t noheroes = 0x2;  // the nation flag "clearheroes"

class Heroes : public testing::Test {
 protected:
  tableguard<nation_t, maxnations> gn{nation};
  fxworld w{};
  void SetUp() override {
    setfatalcatch(1);
    // The world must be built before the used list is emptied and before any test gives a nation a
    // theme.
    w = fx_build();
    // highestusedhero is the index of the last entry, so -1 is an empty list. It is a global and
    // is emptied again in TearDown, since an entry left behind would keep that hero from coming.
    highestusedhero = -1;
  }
  void TearDown() override {
    highestusedhero = -1;
    setfatalcatch(0);
  }
  // Kingdom knr with the theme of that name ("Default" for none).
  static void settheme(int32_t knr, const char* theme) { vyr[knr].specvyr = name2specvyr(theme ? theme : "Default"); }
  // Only nation 0 may get a hero: the others do not hold their capitals' forts.
  static void onlynation0() {
    // A nation without its capital's fort draws nothing in the phase, so the dice picked by a test
    // all go to nation 0 and any new commander is its hero.
    for (int32_t k = 1; k < 3; k++) land[kingdom[k].capital].fortholder = static_cast<int8_t>(indepknr);
  }
};

TEST_F(Heroes, EachNationDrawsItsCandidatesInOrder) {
  struct herocase {
    int32_t knr;
    const char* theme;
    std::vector<int32_t> heroes;  // -1: no hero for that draw
  };
  // The order within a row matters as much as the numbers, since a draw of i must give entry i.
  // The same nation can have a different list, even of another length, under another theme.
  const herocase cases[] = {
      {0, nullptr, {539, 581, 867}},
      {1, nullptr, {558, 373}},
      {2, "Serpent Cult", {865, 505, 866, 37}},
      {2, nullptr, {505, 506, 584, 37}},
      {3, nullptr, {376, 381, 58, 582}},
      {4, "Black Forest", {1021, 1024, 1035}},
      {4, "Serpent Cult", {377, 378, 507}},
      {5, "Desert Tombs", {379, 380, 585, 635, 864}},
      {5, nullptr, {379, 380, 585, 635, -1}},
      {6, "Golden Era", {587, 954, 1073, 1089}},
      {6, nullptr, {371, 587, 954}},
      {7, nullptr, {556, 557}},
      {8, "Ashen Empire", {537, 183, 555}},
      {8, "Soul Gate", {183, 945}},
      {8, nullptr, {868, 977}},
      {9, nullptr, {588, 589, 583}},
      {10, "Carrion Woods", {861, 863, 611, 614}},
      {10, nullptr, {540, 611, 614, 770}},
      {11, nullptr, {544, 590}},
      {12, nullptr, {508, 586}},
      {13, nullptr, {560, 622, 660}},
      {14, nullptr, {933, 934, 936}},
      {15, nullptr, {942, 943, 944}},
      {16, nullptr, {946, 952, 953}},
  };
  for (const herocase& c : cases) {
    settheme(c.knr, c.theme);
    // The length of the row is also the range of the draw, so a candidate too many or too few
    // shows as well. Nation 0 has three: for i = 2 the generator is set where rnd(3) gives 2, and
    // randomhero(0) must return 867.
    const int32_t n = static_cast<int32_t>(c.heroes.size());
    for (int32_t i = 0; i < n; i++) {
      SCOPED_TRACE(testing::Message() << "nation " << c.knr << " theme " << (c.theme ? c.theme : "-") << " draw " << i);
      ASSERT_TRUE(pickdice([&] { return rnd(n) == i; }));
      EXPECT_EQ(randomhero(c.knr), c.heroes[i]);
    }
  }
}

TEST_F(Heroes, NoHeroOutsideTheNationsOrWithTheNoHeroesFlag) {
  const rndstate before = getrndstate();
  EXPECT_EQ(randomhero(-1), -1);
  // The cases above end with nation 16, so 17 is the first number past them.
  EXPECT_EQ(randomhero(17), -1);
  nation[3].flags |= noheroes;
  EXPECT_EQ(randomhero(3), -1);
  const rndstate after = getrndstate();
  EXPECT_EQ(after.index, before.index);  // nothing drawn
}

TEST_F(Heroes, AHeroComesOnceAndAFullListGivesNone) {
  onlynation0();
  settheme(0, nullptr);
  // The draws stand in the order the phase makes them: first the chance, then one of nation 0's
  // three candidates. The second is made only when the first succeeds.
  const auto herodice = [] { return rnd(100) < 3 && rnd(3) == 0; };  // Rage Lord
  struct phasecase {
    const char* name;
    int32_t used;       // usedheroes entries before (types 1000 + i)
    bool rage;          // 539 already among them
    bool comes;
  };
  const phasecase cases[] = {
      {"a new hero", 0, false, true},
      {"already used", 3, true, false},
      {"the list has room for one more", 49, false, true},
      {"a full list", 50, false, false},
  };
  for (const phasecase& c : cases) {
    SCOPED_TRACE(c.name);
    // An index again: no entries give -1, and 50 entries give 49.
    highestusedhero = c.used - 1;
    // The filler types differ from 539, so they take up room without barring the Rage Lord.
    for (int32_t i = 0; i < c.used; i++) usedheroes[i] = static_cast<int16_t>(1000 + i);
    if (c.rage) usedheroes[1] = 539;
    const int32_t coms = highestcom;
    clearmsgs();
    ASSERT_TRUE(pickdice(herodice));
    host_heroes();
    EXPECT_EQ(highestcom, c.comes ? coms + 1 : coms);
    // With 49 entries the last index is 48; the new hero goes to index 49, which equals the old
    // count. With 50 the index stays 49 and nobody comes.
    EXPECT_EQ(highestusedhero, c.comes ? c.used : c.used - 1);
    if (!c.comes) continue;
    const com_t& h = com[highestcom];
    EXPECT_EQ(unit[h.unr].type, 539);
    EXPECT_EQ(unit[h.unr].owner, 0);
    EXPECT_EQ(unit[h.unr].lnr, kingdom[0].capital);
    EXPECT_EQ(usedheroes[highestusedhero], 539);
    ASSERT_EQ(highestmsg, 0);
    EXPECT_EQ(msg[0].kind, msg_com);
    EXPECT_EQ(std::string(msg[0].text), std::string("Suddenly ") + h.name +
                                            " the Rage Lord appeared at the gates of your " +
                                            fort[land[kingdom[0].capital].fort].name +
                                            " and wanted to fight for your cause!");
  }
}

TEST_F(Heroes, TheMasterOfTheGamesMayComeAgainAndTheFortAndLuckDecide) {
  onlynation0();
  settheme(0, nullptr);
  // Pythium's fourth candidate is the Master of the Games: never recorded.
  land[kingdom[2].capital].fortholder = 2;
  // Nation 0 drops out and nation 2 comes in, so the picked dice now belong to nation 2.
  land[kingdom[0].capital].fortholder = static_cast<int8_t>(indepknr);
  settheme(2, nullptr);
  for (int32_t i = 0; i < 2; i++) {
    const int32_t coms = highestcom;
    // Draw 3 of 4 is the last entry of nation 2's list without a theme, type 37. It has to work
    // twice running, with the used list still empty after both.
    ASSERT_TRUE(pickdice([] { return rnd(100) < 3 && rnd(4) == 3; }));
    host_heroes();
    EXPECT_EQ(highestcom, coms + 1);
    EXPECT_EQ(unit[com[highestcom].unr].type, 37);
    EXPECT_EQ(highestusedhero, -1);
  }
  // The chance is 3 less the capital's Misfortune: 6 with Luck 3, none with
  // Misfortune 3; a nation without its capital's fort draws nothing.
  struct chancecase {
    const char* name;
    int8_t scale;
    int32_t die;
    bool comes;
  };
  // Die 5 is the highest that still beats a chance of 6, and die 0 fails only if the chance is
  // really nothing.
  const chancecase chances[] = {
      {"luck 3, die 5", -3, 5, true}, {"luck 3, die 6", -3, 6, false}, {"misfortune 3, die 0", 3, 0, false}};
  for (const chancecase& c : chances) {
    SCOPED_TRACE(c.name);
    land[kingdom[2].capital].scales[scale_misfortune] = c.scale;
    const int32_t coms = highestcom;
    ASSERT_TRUE(pickdice([&] { return rnd(100) == c.die && rnd(4) == 3; }));
    host_heroes();
    EXPECT_EQ(highestcom, c.comes ? coms + 1 : coms);
  }
  // Nations 0 and 1 lost their forts above; with nation 2's gone too, the whole phase must leave
  // the generator where it was.
  land[kingdom[2].capital].fortholder = 0;
  const rndstate before = getrndstate();
  host_heroes();
  EXPECT_EQ(getrndstate().index, before.index);
}

TEST_F(Heroes, ConscriptionRaisesDefenceOnlyInFullyRuledOrderedLands) {
  struct conscase {
    const char* name;
    int8_t holder, vyrowner;
    int16_t vyr;
    // Order is the negative side of the turmoil scale: -3 is Order 3.
    int8_t order, defence;
    int32_t die;  // the draw
    int32_t after;
  };
  // V x -s x 3 / defence must beat the die.
  const conscase cases[] = {
      {"90 / 89", tienchi, tienchi, 10, -3, 89, 0, 90},
      {"90 / 90", tienchi, tienchi, 10, -3, 90, 0, 91},
      {"90 / 91 never", tienchi, tienchi, 10, -3, 91, 0, 91},
      {"defence 0 divides by 1", tienchi, tienchi, 10, -3, 0, 89, 1},
      {"die too high", tienchi, tienchi, 2, -1, 0, 6, 0},
      {"no Order", tienchi, tienchi, 10, 0, 0, 0, 0},
      {"fort held by another", 0, tienchi, 10, -3, 0, 0, 0},
      {"another's Vyrlance", tienchi, 0, 10, -3, 0, 0, 0},
      {"no Vyrlance strength", tienchi, tienchi, 0, -3, 0, 0, 0},
  };
  // Land 4 is left as the only land of T'ien Ch'i, so the one picked draw is spent on it.
  for (int32_t l = 1; l <= highestland; l++) land[l].owner = 0;
  land[4].owner = tienchi;
  for (const conscase& c : cases) {
    SCOPED_TRACE(c.name);
    land_t& l = land[4];
    l.fortholder = c.holder;
    l.vyrowner = c.vyrowner;
    l.vyrstrength = c.vyr;
    l.scales[scale_turmoil] = c.order;
    // Set again in each round, because a successful round has raised it.
    l.defence = c.defence;
    ASSERT_TRUE(pickdice([&] { return rnd(100) == c.die; }));
    host_conscription();
    EXPECT_EQ(l.defence, c.after);
  }
}

TEST_F(Heroes, LandZeroCopiesTheLandAndOnlyGuardsComeAlong) {
  land_t& src = land[4];
  src.vyrstrength = 4;
  src.vyrowner = 1;
  src.fort = 2;
  src.defence = 30;
  // The scales run from -3 to 2, all different, so two of them swapped in the copy would show.
  for (int32_t i = 0; i < 6; i++) src.scales[i] = static_cast<int8_t>(i - 3);
  landgeo[4].terrain = ter_forest | ter_mountain;
  fx_unit(fx_soldier, 0, 1);  // a leftover in land 0
  repland(4);
  const land_t& z = land[0];
  EXPECT_STREQ(z.name, "Dunmere (special)");
  EXPECT_EQ(landgeo[0].terrain, ter_forest | ter_mountain);
  EXPECT_EQ(z.vyrstrength, 4);
  EXPECT_EQ(z.vyrowner, 1);
  EXPECT_EQ(z.owner, 0);
  EXPECT_EQ(z.fortholder, 0);
  EXPECT_EQ(z.fort, 0);
  EXPECT_EQ(z.defence, 0);
  EXPECT_EQ(memcmp(z.scales, src.scales, sizeof z.scales), 0);
  // The leftover was the last unit made, so highestunit still points at it: repland clears land 0
  // of units before it is used.
  EXPECT_EQ(unit[highestunit].hp, 0);
  EXPECT_EQ(fx_fatalmessage([] { repland(0); }), "rep.land: bad lnr");

  // A leader with 8 guards in squad slot 1 and 3 attackers in slot 0.
  const int32_t c = fx_com("Ulf", fx_leader, 4, 0);
  const int32_t attackers = fx_squad(c, 0, 11, 3);
  const int32_t guards = fx_squad(c, 1, 12, 8);
  com[c].sqord[0] = cs_attack;
  com[c].sqord[1] = cs_guard;
  struct movecase {
    const char* name;
    int32_t extra;  // the leader's own ability 152
    int32_t moved;  // guards that come along
  };
  // Five guards come along without the ability, and its value is added: 5 + 2 = 7. With 9 it would
  // be 14, but the squad has only 8.
  const movecase cases[] = {{"five guards", 0, 5}, {"two more", 2, 7}, {"all", 9, 8}};
  for (const movecase& m : cases) {
    SCOPED_TRACE(m.name);
    // The two squads were made one after the other, so this one range covers both and brings back
    // those moved in the round before.
    for (int32_t u = attackers; u < guards + 8; u++) unit[u].lnr = 4;
    unit[com[c].unr].lnr = 4;
    unit[com[c].unr].abkind[0] = 152;
    unit[com[c].unr].abval[0] = static_cast<int16_t>(m.extra);
    // The arguments are the commander, the land left, the land entered and whether guards come
    // along.
    movetoland(c, 4, 0, 1);
    EXPECT_EQ(unit[com[c].unr].lnr, 0);
    for (int32_t i = 0; i < 3; i++) EXPECT_EQ(unit[attackers + i].lnr, 4);
    // Guards are taken in unit order, so the first ones go and the rest stay behind in land 4.
    for (int32_t i = 0; i < 8; i++) EXPECT_EQ(unit[guards + i].lnr, i < m.moved ? 0 : 4) << i;
  }
  // Only from the land it stands in, and alone without the flag.
  unit[com[c].unr].lnr = 4;
  // The leader stands in land 4, so a move out of land 5 does nothing.
  movetoland(c, 5, 0, 1);
  EXPECT_EQ(unit[com[c].unr].lnr, 4);
  for (int32_t u = guards; u < guards + 8; u++) unit[u].lnr = 4;
  movetoland(c, 4, 0, 0);
  EXPECT_EQ(unit[com[c].unr].lnr, 0);
  EXPECT_EQ(unit[guards].lnr, 4);
}

}  // namespace
