// The nations' start armies and start spells.
#include "world/startarmy.h"

#include <cstring>

#include "core/create.h"
#include "core/province.h"
#include "core/records.h"
#include "core/runtime.h"
#include "core/spells.h"
#include "core/tables.h"

// nation, theme, commanders {type, {{slot, count, type}...}} in the order they
// are made, known mark, population, resource bonus, popgang.
const startarmy_t startarmies[startarmyrows] = {
    {0, "Blood of Humans", {{992, {{0, 10, 984}, {0, 10, 985}}}, {429, {}}, {-1, {}}}, 0, 0, 0, 0},
    {0, nullptr, {{119, {{0, 6, 81}, {0, 6, 82}}}, {429, {}}, {-1, {}}}, 0, 0, 0, 0},
    {1, nullptr, {{441, {{0, 5, 107}, {0, 10, 110}, {0, 10, 111}}}, {432, {}}, {-1, {}}}, 0, 0, 0, 0},
    {2, nullptr, {{683, {{0, 10, 684}, {0, 1, 689}, {1, 10, 686}}}, {426, {}}, {-1, {}}}, 1, 0, 0, 0},
    {3, nullptr, {{54, {{0, 10, 53}, {0, 5, 61}, {1, 5, 59}}}, {56, {}}, {-1, {}}}, 1, 0, 0, 0},
    {4, "Black Forest", {{1016, {{0, 16, 1013}}}, {1028, {}}, {-1, {}}}, 1, 0, 0, 0},
    {4, nullptr, {{115, {{0, 7, 73}, {0, 7, 75}}}, {427, {}}, {-1, {}}}, 1, 0, 0, 0},
    {5, "Desert Tombs", {{691, {}}, {163, {{0, 10, 166}, {1, 15, 167}}}, {-1, {}}}, 1, 0, 0, 0},
    {5, "Miasma", {{163, {{0, 10, 166}, {1, 15, 167}}}, {-1, {}}, {-1, {}}}, 1, 0, 0, 0},
    {5, nullptr, {{163, {{0, 10, 166}, {1, 15, 167}}}, {-1, {}}, {-1, {}}}, 1, 0, 0, 0},
    {6, nullptr, {{46, {{0, 12, 199}, {1, 12, 201}}}, {431, {}}, {-1, {}}}, 0, 0, 0, 0},
    {7, nullptr, {{418, {{0, 10, 129}, {1, 15, 128}}}, {484, {}}, {-1, {}}}, 1, 0, 0, 0},
    {8, "Ashen Empire", {{260, {{0, 10, 186}, {1, 10, 187}}}, {-1, {}}, {-1, {}}}, 0, 500, 10, 0},
    {8, "Soul Gate", {{678, {{0, 20, 673}}}, {-1, {}}, {-1, {}}}, 0, 750, 10, 1},
    {8, nullptr, {{671, {{0, 10, 664}, {0, 1, 668}, {1, 10, 662}}}, {-1, {}}, {-1, {}}}, 0, 0, 0, 0},
    {9, nullptr, {{148, {{0, 10, 221}, {1, 10, 218}}}, {427, {}}, {-1, {}}}, 0, 0, 0, 0},
    {10, "Carrion Woods", {{232, {{0, 10, 229}, {0, 5, 230}, {1, 10, 228}}}, {430, {}}, {-1, {}}}, 0, 0, 0, 0},
    {10, "New Era", {{699, {{0, 15, 229}, {1, 10, 697}}}, {-1, {}}, {-1, {}}}, 0, 0, 0, 0},
    {10, nullptr, {{231, {{0, 20, 228}, {1, 5, 230}}}, {430, {}}, {-1, {}}}, 0, 0, 0, 0},
    {11, nullptr, {{263, {{0, 10, 142}, {0, 1, 463}, {1, 10, 143}}}, {426, {}}, {-1, {}}}, 0, 0, 0, 0},
    {12, nullptr, {{437, {{0, 8, 279}}}, {786, {}}, {-1, {}}}, 0, 0, 0, 0},
    {13, nullptr, {{445, {{0, 25, 335}}}, {432, {}}, {-1, {}}}, 0, 0, 0, 0},
    {14, nullptr, {{730, {{0, 15, 721}, {1, 15, 722}}}, {731, {}}, {-1, {}}}, 0, 0, 0, 0},
    {15, "Spring and Autumn", {{927, {{0, 8, 794}, {1, 12, 797}}}, {426, {}}, {-1, {}}}, 0, 0, 0, 0},
    {15, "Barbarian Kings", {{930, {{0, 8, 794}, {1, 8, 797}, {2, 10, 938}}}, {426, {}}, {-1, {}}}, 0, 0, 0, 0},
    {15, nullptr, {{805, {{0, 8, 794}, {1, 12, 797}, {2, 5, 788}}}, {426, {}}, {-1, {}}}, 0, 0, 0, 0},
    {16, nullptr, {{881, {{0, 15, 880}, {1, 10, 879}}}, {896, {{0, 10, 880}}}, {-1, {}}}, 0, 0, 0, 0},
};

// A row holds at most nine names, and the unused entries are null, which ends the list. The Ashen
// Empire row fills all nine. Rows are keyed apart from startarmies, so a theme may have its own
// row here and none there: "Serpent Cult" gets its own spells but the themeless army of nation 2.
// A name must be in the spell table, or the set-up of the kingdom that uses it ends in a fatal
// error.
const startspells_t startspelllist[startspellrows] = {
    {0, "Blood of Humans", {"Flare"}},
    {0, nullptr, {"Flare"}},
    {1, nullptr, {"Friendly Currents"}},
    {2, "Serpent Cult", {"Summon Horned Serpents"}},
    {2, nullptr, {"Communion Master", "Communion Slave"}},
    {3, nullptr, {"Sleep"}},
    {4, "Black Forest", {"Sanguine Heritage"}},
    {4, nullptr, {"Legions of Steel"}},
    {5, "Desert Tombs", {"Terror", "Revive Grave Consort", "Revive Tomb Priest", "Revive Tomb King"}},
    {5, "Miasma", {"Summon Bog Beast", "Decay"}},
    {5, nullptr, {"Terror"}},
    {6, nullptr, {"Astral Window"}},
    {7, nullptr, {"Wind Guide"}},
    {8, "Ashen Empire",
     {"Raise Skeletons", "Revive Lictor", "Revive Censor", "Revive Acolyte", "Revive Bishop", "Revive Arch Bishop",
      "Revive Wailing Lady", "Revive Spectator", "Revive Dusk Elder"}},
    {8, "Soul Gate",
     {"Dark Knowledge", "Revive Wailing Lady", "Revive Shadow Tribune", "Revive Spectator", "Revive Dusk Elder",
      "Revive Wraith Centurion", "Revive Wraith Consul", "Revive Wraith Senator"}},
    {8, nullptr, {"Dust to Dust", "Body Ethereal", "Apostacy"}},
    {9, "Diabolical Faith", {"Bind Harlequin"}},
    {9, nullptr, {"Holy Pyre"}},
    {10, "Carrion Woods", {"Tangle Vines", "Carrion Lord", "Carrion Lady", "Carrion Centaur"}},
    {10, "New Era", {"Panic", "Tune of Fear", "Tune of Growth", "Tune of Dancing Death"}},
    {10, nullptr, {"Panic", "Tune of Fear", "Tune of Growth", "Tune of Dancing Death"}},
    {11, "Midgård", {"Ghost Wolves"}},
    {11, "Helheim", {"Reanimation", "Phantasmal Warrior"}},
    {11, nullptr, {"Phantasmal Warrior"}},
    {12, "Utgård", {"Curse", "Luck"}},
    {12, "Niefelheim", {"Breath of Winter", "Mirethorn"}},
    {12, nullptr, {"Curse", "Reanimation"}},
    {13, nullptr, {"Mind Burn"}},
    {14, nullptr, {"Bind Fiend", "Bind Spine Devil"}},
    {15, "Spring and Autumn", {"Demon of Heavenly Rivers", "Demon of Heavenly Fires", "Spirit Mastery", "Flight"}},
    {15, "Barbarian Kings", {"Celestial Soldiers", "Celestial Servant", "Spirit Mastery", "Flight"}},
    {15, nullptr, {"Celestial Soldiers", "Celestial Servant", "Flight"}},
    {16, nullptr, {"Seven Year Fever", "Blindness"}},
};

namespace {

// The row matching nat and theme exactly, else nat's row without theme.
template <class T, int N>
int32_t findrow(const T (&rows)[N], int32_t nat, const char* theme) {
  // The themeless row is only remembered, so the scan can still find an exact match further down
  // and the result does not depend on which of the two comes first. In startarmies, nation 8 with
  // "Soul Gate" returns row 13; with a theme the table lacks it runs to the end and returns row
  // 14.
  int32_t other = -1;
  for (int32_t i = 0; i < N; i++) {
    if (rows[i].nation != nat) continue;
    if (!rows[i].theme) {
      // With several themeless rows for one nation the first one wins.
      if (other < 0) other = i;
    } else if (theme && strcmp(rows[i].theme, theme) == 0) {
      return i;
    }
  }
  // Still -1 when the nation has no themeless row and no theme matched; callers must test for that
  // before indexing.
  return other;
}

// The name of kingdom knr's theme, "" for a row without one.
const char* themename(int32_t knr, const char* caller) {
  const int32_t sd = vyr[knr].specvyr;
  // Checked before sd indexes the theme table; caller is the message of the fatal error, so each
  // entry point reports under its own name.
  fatalif(sd < 0 || sd >= maxspecvyr, caller);
  return specvyr[sd].name ? specvyr[sd].name : "";
}

// A commander of type for knr standing in the capital: its cnr, or -1.
int32_t placecom(int32_t type, int32_t knr, int32_t cap) {
  const int32_t c = newcom(type, knr);
  if (c < 0) return -1;
  // The commander's position is kept in his own unit record, reached through com[c].unr. It is
  // filled in here because newcom is not told the province.
  unit_t& u = unit[com[c].unr];
  u.lnr = static_cast<int16_t>(cap);
  u.home = static_cast<int16_t>(cap);
  return c;
}

// Commander c's groups: one squad number per slot, units in the capital.
void placegroups(int32_t c, const startgroup_t* groups, int32_t knr, int32_t cap) {
  // Squad numbers already drawn, by slot. Groups naming the same slot share one: nation 1's three
  // groups all use slot 0, so one number covers 5 + 10 + 10 units, while nation 2's groups in
  // slots 0, 0 and 1 take two numbers.
  int32_t snr[3] = {-1, -1, -1};
  // Groups left out of a table row are zero, so a count of 0 ends the list and a commander written
  // with {} gets no troops.
  for (int32_t i = 0; i < 4 && groups[i].count > 0; i++) {
    const int32_t slot = groups[i].slot;
    // Must come before slot is used as an index into snr and the commander's squads.
    fatalif(slot < 0 || slot > 2, "startarmy: bad slot");
    if (snr[slot] < 0) {
      snr[slot] = newsquadnr(knr);
      // Without a number the commander's squad entry stays as it was; newunits is then passed the
      // negative number, and a later group of this slot asks again.
      if (snr[slot] >= 0) com[c].squads[slot] = static_cast<int16_t>(snr[slot]);
    }
    newunits(groups[i].type, knr, groups[i].count, cap, snr[slot]);
  }
}

// The army the nation's features describe.
void featurearmy(int32_t knr, int32_t cap) {
  const int32_t c = placecom(getfeat(knr, feat_startcom), knr, cap);
  if (c >= 0) {
    const int32_t n = getfeat(knr, feat_startcount);
    // A count feature that is zero or negative means 20 units.
    const int32_t count = n > 0 ? n : 20;
    const int32_t type = getfeat(knr, feat_startunit);
    if (type > 0) {
      // The three empty groups end the loop in placegroups after the first.
      const startgroup_t g[4] = {{0, static_cast<int16_t>(count), static_cast<int16_t>(type)}, {}, {}, {}};
      placegroups(c, g, knr, cap);
    }
  }
  // Outside the test on c, so the scout is placed even when the commander could not be made.
  const int32_t scout = getfeat(knr, feat_startscout);
  if (scout > 0) placecom(scout, knr, cap);
}

// The table row's commanders and groups in the capital (the first through
// popgang for a gang row), and the row's changes to the capital.
void tablearmy(const startarmy_t& a, int32_t knr, int32_t cap) {
  for (int32_t i = 0; i < 3 && a.coms[i].type >= 0; i++) {
    const startcom_t& sc = a.coms[i];
    // Only the first commander of a gang row goes this way, and only his first group is used:
    // "Soul Gate" asks popgang for 20 of type 673 with type 678.
    if (a.gang && i == 0) {
      const int32_t c = popgang(sc.groups[0].type, sc.type, sc.groups[0].count, knr, cap);
      // The home province is set here because this path bypasses placecom.
      if (c >= 0) unit[com[c].unr].home = static_cast<int16_t>(cap);
      continue;
    }
    const int32_t c = placecom(sc.type, knr, cap);
    // A commander who could not be made loses his groups, but the loop goes on to the next one.
    if (c >= 0) placegroups(c, sc.groups, knr, cap);
  }
  land_t& l = land[cap];
  if (a.knownmark) l.knownfeature[1] = 1;
  // Replaces the capital's value rather than adding to it; "Ashen Empire" sets 500 here and a
  // resource bonus of 10. Zero leaves the value from the world set-up.
  if (a.population > 0) l.population = static_cast<uint16_t>(a.population);
  if (a.resbonus > 0) l.resbonus = a.resbonus;
}

}  // namespace

// The row for nation nat under theme, -1 none.
int32_t findstartarmy(int32_t nat, const char* theme) { return findrow(startarmies, nat, theme); }

int32_t findstartspells(int32_t nat, const char* theme) { return findrow(startspelllist, nat, theme); }

// Kingdom knr's start army: its features' army, else its table row.
void startarmy(int32_t knr) {
  fatalif(knr < 0 || knr >= maxplayers, "startarmy: bad knr");
  const int32_t cap = kingdom[knr].capital;
  fatalif(cap < 1 || cap >= maxlands, "startarmy: bad capital");
  // Read before the features are looked at, so a bad theme is fatal even for a nation whose army
  // comes from its features.
  const char* theme = themename(knr, "startarmy: bad theme");
  if (getfeat(knr, feat_startcom) > 0) {
    featurearmy(knr, cap);
    // The table row is skipped entirely, including its changes to the capital's population,
    // resource bonus and known mark.
    return;
  }
  // The kingdom number itself serves as the nation number in the tables.
  const int32_t row = findstartarmy(knr, theme);
  if (row < 0) {
    dbgprint("*** Warning: no start army for nation %d\n", knr);
    return;
  }
  tablearmy(startarmies[row], knr, cap);
}

// Kingdom knr's start spells added to its book by name.
void startspells(int32_t knr) {
  fatalif(knr < 0 || knr >= maxplayers, "startspells: bad knr");
  const int32_t row = findstartspells(knr, themename(knr, "startspells: bad theme"));
  if (row < 0) return;
  // Stops at the first null or after nine names, whichever comes first.
  for (int32_t i = 0; i < startspellmax && startspelllist[row].spells[i]; i++)
    addtospellbook_byname(startspelllist[row].spells[i], knr);
}

void startforces(int32_t knr) {
  // A return from startarmy without any army still lets the spells be added.
  startarmy(knr);
  startspells(knr);
}
