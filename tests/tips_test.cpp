/*
 * Checks the two tip lists: where they end, that certain texts are in them, and that each tip is
 * usable. The lists are arrays of strings closed by an "end" entry, with a separate constant for
 * the number of tips. The first test ties the marker to that constant, and the others rely on the
 * constant for their loops.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "host/tips.h"

namespace {

// Entries before "end"; -1 when the list has no end within its bounds.
int countentries(const char* const* list, int capacity) {
  // The capacity includes the slot of the marker. The whole entry must equal "end", so a tip that
  // merely contains the word doesn't stop the count.
  for (int i = 0; i < capacity; i++)
    if (std::strcmp(list[i], "end") == 0) return i;
  return -1;
}

// Compares whole texts, case and punctuation included, so any rewording of a required tip counts
// as missing.
bool haspltip(const char* text) {
  for (int i = 0; i < nplaytips; i++)
    if (std::strcmp(playtips[i], text) == 0) return true;
  return false;
}

}  // namespace

TEST(Tips, ListsEndWhereExpected) {
  // One more than the number of tips, as the marker stands right after the last one: ten tips put
  // it at index 10.
  EXPECT_EQ(countentries(keyboardtips, nkeyboardtips + 1), 10);
  EXPECT_EQ(countentries(playtips, nplaytips + 1), 88);
}

TEST(Tips, KeyboardTipsAreTheFixedTexts) {
  // Sized by the constant, so too many texts here fail to compile, and too few leave null pointers
  // that fail the comparison below.
  const char* fixed[nkeyboardtips] = {
      "Press '?' to view keyboard shortcuts",
      "Press 'm' to return to messages",
      "Use 'PgUp' & 'PgDn' to zoom map\n\nUse arrow keys or middle mouse button to scroll map",
      "Use 'a', 'ctrl' & 'shift' to select and deselect multiple commanders",
      "Use 'PgUp', 'PgDn' & arrow keys to change the battle view",
      "Press 'space' to pause the battle replay and 'q' to quit the replay",
      "Use arrow keys to easily increase/decrease money spent on mercenaries or defence",
      "Press 'Esc' to close windows",
      "Give orders to commanders by holding the mouse over him and pressing for instance 'shift'+'R' for research",
      "Press alt-return to switch between window and fullscreen mode\n\nPress alt-tab to leave Zazeroved UZ "
      "temporarily",
  };
  // Compared index by index, so the order is fixed too.
  for (int i = 0; i < nkeyboardtips; i++) EXPECT_STREQ(keyboardtips[i], fixed[i]) << i;
}

// These tips may stand anywhere in the list.
TEST(Tips, RequiredPlayTipsArePresent) {
  const char* required[] = {
      "Large squads are less likely to rout",
      "Every five temples increase your maximum vyrlance strength by one",
      "Routed units flee into any of the neighboring friendly provinces",
      "Patrol reduces unrest, but it also kills a small part of the population for each point of unrest reduced",
      "Low taxes reduces unrest and has the same population growth as the normal tax of 100",
      "Mindless units dissolve instead of rout",
      "Province defence values of 10 and more can reveal enemy scouts",
      "It is possible to set a commander to cast the same ritual spell every month. This is done by using the "
      "'M' (monthly ritual) order shortcut.",
      "When viewing battles press 'f' for fast forward and 'n' to skip a battle turn.",
  };
  for (const char* t : required) EXPECT_TRUE(haspltip(t)) << t;
}

// Tips are copied into a 2000-character buffer; none may be cut, empty or
// shown twice.
TEST(Tips, EveryTipFitsAndIsDistinct) {
  // Shared by both loops, so a play tip that repeats a keyboard tip is caught as well.
  std::set<std::string> seen;
  for (int i = 0; i < nkeyboardtips; i++) {
    EXPECT_GT(std::strlen(keyboardtips[i]), 0u);
    EXPECT_LE(std::strlen(keyboardtips[i]), 2000u) << i;
    // The second part of the insert result is false when the text was already in the set.
    EXPECT_TRUE(seen.insert(keyboardtips[i]).second) << keyboardtips[i];
  }
  for (int i = 0; i < nplaytips; i++) {
    EXPECT_GT(std::strlen(playtips[i]), 0u);
    EXPECT_LE(std::strlen(playtips[i]), 2000u) << i;
    EXPECT_TRUE(seen.insert(playtips[i]).second) << playtips[i];
  }
}
