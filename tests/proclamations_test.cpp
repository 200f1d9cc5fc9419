/*
 * Checks the table of proclamations for global enchantments against a list written out by hand,
 * and against the size of a message. Each entry has a text, an optional exhortation, and for both
 * a string with one letter per argument. The tests compare those letters with the list, count the
 * %s in each format, and work out the longest text the arguments can produce. The length check
 * relies on the count being right, since it takes two characters off for each letter.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/records.h"
#include "core/tables.h"
#include "host/proclamations.h"

namespace {

// Expected argument kinds per enchantment; exargs nullptr: no exhortation.
struct expect_t {
  int32_t ench;
  const char* args;
  const char* exargs;
};
// The order of the letters matters as well as their number: swapping two would still fit the
// format but put the wrong name in its place.
const expect_t expected[] = {
    {14, "GTGN", "GG"},   {15, "GTG", "NG"},     {16, "NGTNNN", "N"}, {17, "GTGG", "GGG"},
    {20, "GGT", "GGN"},   {24, "NGGT", ""},      {27, "GTNGNG", "NG"}, {30, "NGT", "NG"},
    {33, "GTRNG", ""},    {35, "NGT", "G"},      {41, "GNT", "GG"},   {42, "GTG", "NGGG"},
    {44, "GT", ""},       {46, "GNTP", "G"},     {47, "GT", "GNGR"},  {48, "GT", "G"},
    {49, "GT", ""},       {51, "NGT", "GG"},     {53, "NGGT", "GN"},  {55, "GTN", "G"},
    {56, "NGTGR", nullptr}, {57, "GTp", "GNGG"}, {75, "GNT", "rN"},
};

// Number of %s in format; -1 when it holds any other conversion or a lone %.
int countstrings(const char* format) {
  int n = 0;
  for (const char* c = format; *c; c++) {
    if (*c != '%') continue;
    // A % at the very end is caught here too, because c[1] is then the closing zero. A doubled %%
    // also gives -1.
    if (c[1] != 's') return -1;
    n++;
    c++;
  }
  return n;
}

// Longest text an argument kind can stand for.
size_t argmax(char kind) {
  switch (kind) {
    // The buffer sizes include the closing zero, so the longest text is one shorter.
    case pa_godname: return namelen - 1;
    case pa_godtitle: return godtitlelen - 1;
    case pa_nation: return sizeof(nation_t::name) - 1;
    case pa_throne:
    case pa_rthrone: return std::strlen("throne of darkness");
    case pa_hisher:
    case pa_heshe: return 3;
  }
  ADD_FAILURE() << "unknown argument kind " << kind;
  return 0;
}

size_t expandedmax(const char* format, const char* args) {
  // Each %s is two characters that vanish once filled in. A format of 20 characters with two
  // arguments keeps 16, to which the longest text of each argument is added.
  size_t len = std::strlen(format) - 2 * std::strlen(args);
  for (const char* a = args; *a; a++) len += argmax(*a);
  return len;
}

}  // namespace

TEST(Proclamations, TableMatchesEveryEnchantmentOnce) {
  // Equal sizes together with exactly one match per listed number also rule out extra entries in
  // the table.
  ASSERT_EQ(sizeof(expected) / sizeof(expected[0]), size_t(nproclamations));
  for (const expect_t& e : expected) {
    int found = 0;
    for (const proclamation_t& p : proclamations) found += p.ench == e.ench;
    EXPECT_EQ(found, 1) << e.ench;
    const proclamation_t* p = findproclamation(e.ench);
    ASSERT_NE(p, nullptr) << e.ench;
    EXPECT_EQ(p->ench, e.ench);
    EXPECT_STREQ(p->args, e.args) << e.ench;
    if (e.exargs == nullptr) {
      EXPECT_EQ(p->exhort, nullptr) << e.ench;
      // Without an exhortation the argument string is empty, not null, so it can still be
      // measured.
      EXPECT_STREQ(p->exargs, "") << e.ench;
    } else {
      ASSERT_NE(p->exhort, nullptr) << e.ench;
      EXPECT_STREQ(p->exargs, e.exargs) << e.ench;
    }
  }
}

TEST(Proclamations, FormatsTakeExactlyTheirArguments) {
  for (const proclamation_t& p : proclamations) {
    EXPECT_EQ(countstrings(p.text), int(std::strlen(p.args))) << p.ench;
    if (p.exhort) {
      EXPECT_EQ(countstrings(p.exhort), int(std::strlen(p.exargs))) << p.ench;
    }
  }
}

TEST(Proclamations, MotherOakOpensWithBlankLine) {
  const proclamation_t* p = findproclamation(46);
  ASSERT_NE(p, nullptr);
  // Searching backwards from position 0 can only match at the very start, so this asks whether the
  // text begins with two line breaks.
  EXPECT_EQ(std::string(p->text).rfind("\n\n", 0), 0u);
  for (const proclamation_t& q : proclamations) {
    if (q.ench != 46) {
      EXPECT_NE(q.text[0], '\n') << q.ench;
    }
  }
}

TEST(Proclamations, OtherNumbersHaveNone) {
  for (int32_t n : {0, -1, 10, 19, 56 + 1000, 79}) EXPECT_EQ(findproclamation(n), nullptr) << n;
}

// With the longest names, heading + text (+ exhortation for the others)
// must fit in one message without being cut.
TEST(Proclamations, LongestAnnouncementFitsAMessage) {
  // The one who cast the enchantment gets a heading with its name and the text alone; the others
  // get a fixed heading, the text and the exhortation. Both must leave room for the closing zero.
  const size_t ownheading = std::strlen("A global enchantment for .\n\n") + namelen - 1;
  const size_t otherheading = std::strlen("A dire portent.\n\n");
  for (const proclamation_t& p : proclamations) {
    size_t body = expandedmax(p.text, p.args);
    EXPECT_LE(ownheading + body, size_t(msgtextlen - 1)) << p.ench;
    if (p.exhort) body += expandedmax(p.exhort, p.exargs);
    EXPECT_LE(otherheading + body, size_t(msgtextlen - 1)) << p.ench;
  }
}
