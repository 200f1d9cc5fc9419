// Map keyword files: the text readers, the header, description and geometry
// passes, the keyword check, the map list and the writer.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "core/config.h"
#include "core/options.h"
#include "core/records.h"
#include "core/runtime.h"
#include "core/turnfiles.h"
#include "tests/fileutil.h"
#include "world/mapfile.h"
#include "world/mapimage.h"
#include "world/maplist.h"
#include "world/maptext.h"

namespace {

// The four readers differ in where they stop and what they trim, and the tables pin that down for
// a buffer that is reused from case to case, so a reader that left it unwritten would show the
// previous result.
TEST(MapText, ReadersTakeTheirPartOfTheLine) {
  char d[restoflinesize];
  struct rcase { const char* src; const char* want; };
  // Blanks at both ends go and the one between the words stays. The text ends at the newline, so
  // "next" is not taken, and a line of blanks gives an empty string and length 0.
  for (const rcase& c : {rcase{"  a b \t\nnext", "a b"}, rcase{" \t\r\n", ""}, rcase{"", ""}, rcase{"x\r\n", "x"}}) {
    EXPECT_EQ(restofline(c.src, d), (int)strlen(c.want)) << c.src;
    EXPECT_STREQ(d, c.want);
  }
  std::string longline(3000, 'x');
  EXPECT_EQ(restofline(longline.c_str(), d), 2499);
  // Newlines before the opening quote are skipped and blanks before the closing one are dropped.
  // Without a closing quote the text runs to the end of the source, trimmed the same way.
  for (const rcase& c : {rcase{" \"ab c \n\"", "ab c"}, rcase{"\n\n \"x\"", "x"}, rcase{" none", ""},
                         rcase{" \"open to the end \n", "open to the end"}, rcase{"\"\"", ""}}) {
    trimquoted(c.src, d, 100);
    EXPECT_STREQ(d, c.want) << c.src;
  }
  // The size counts the terminating zero: with 4, three of the six letters fit, and the number
  // kept is returned.
  EXPECT_EQ(trimquoted(" \"abcdef\"", d, 4), 3);
  EXPECT_STREQ(d, "abc");
  // Unlike trimquoted, this reader keeps the blank before the closing quote and the newline inside
  // an open one.
  for (const rcase& c : {rcase{" \"a b \" x", "a b "}, rcase{" no\n\"x\"", ""}, rcase{"\"open\nline", "open\nline"}}) {
    getquoted(c.src, d, 100);
    EXPECT_STREQ(d, c.want) << c.src;
  }
  int v[2];
  EXPECT_EQ(lineints(" 3 7\n9", v, 2), 2);
  EXPECT_EQ(v[1], 7);
  EXPECT_EQ(lineints("spell 3", v, 1), 0);
}

// The passes under test work on global state, so every test starts from reset globals and a map
// directory of its own. Tests that write files must use write(), which puts them where mappath
// points.
class MapFiles : public ::testing::Test {
 protected:
  std::string dir;
  void SetUp() override {
    char t[] = "/tmp/vyr2_mapfile_XXXXXX";
    ASSERT_NE(mkdtemp(t), nullptr);
    dir = t;
    snprintf(mappath, pathlen, "%s", dir.c_str());
    // With the catch on, a fatal stop arrives as a fatal_stop exception, which the choosemap tests
    // rely on; without it they could not go on to check the message.
    setfatalcatch(1);
    resetgame(1);
    resetmaplands();
    clearmapheader();
    for (int l = 0; l < maxlands; l++) landgeo[l] = landgeo_t{};
    highestland = 12;
  }
  void TearDown() override {
    // choosemap takes its choice from this global, so a name left here would decide the map in the
    // next test too.
    newmapfile[0] = 0;
    setfatalcatch(0);
    removetree(dir);
  }
  void write(const std::string& name, const std::string& text) {
    FILE* f = fopen((dir + "/" + name).c_str(), "wb");
    fputs(text.c_str(), f);
    fclose(f);
  }
  // The list ends at its first 0 or, when full, at landnbrs entries with no 0 after them, so the
  // bound has to be tested before the entry.
  int nbrcount(int l) {
    int n = 0;
    while (n < landnbrs && landgeo[l].nbrs[n]) n++;
    return n;
  }
};

TEST_F(MapFiles, PassesReadTheirKeywords) {
  const std::string head = "#vyr2title T\n#imagefile t.tga\n";
  // the geometry pass
  landgeo[5].terrain = ter_nostart;
  // The pass reads exactly the text's length.
  auto geo = [](const std::string& t) { return readmapgeo(t.c_str(), static_cast<int32_t>(t.size())); };
  // Both spellings are read, and naming the pair from each side leaves one entry per list.
  // Province 5 keeps its earlier ter_nostart bit beside the new value: 16 is 0x10, giving 0x210.
  // The #nostart in the middle of a line counts as well.
  ASSERT_EQ(geo(head + "#neighbour 3 7\n#neighbor 7 3\n#terrain 5 16\n-- see #nostart 4\n#terrain 0 8\n"), 1);
  EXPECT_EQ(nbrcount(3), 1);
  EXPECT_EQ(nbrcount(7), 1);
  EXPECT_EQ(landgeo[5].terrain, 0x210u);
  EXPECT_EQ(landgeo[4].terrain, ter_nostart);
  EXPECT_EQ(readmapgeo("#neighbour 3 4", 14), 0);
  EXPECT_EQ(geo(head + "#vyrversion 215\n"), -1);
  EXPECT_STREQ(maperror, "Duzovodoz version is too old");

  // the header scan, from after the title to the next one
  const std::string h = " T\n#independents 25\n#features 250\n#start 4\n#startspell \"x\"\n#specstart 3 9\n"
                        "#scenario\n#defaultmapzoom 1.5\n#description \"d\"\n#vyr2title U\n#start 8\n";
  // Values above the limits are lowered, 25 to 10 and 250 to 100. highstart is the index of the
  // last start, so 0 means one; it would be 1 if the #start after the second title were read.
  ASSERT_EQ(scanmapheader(h.c_str(), (int)h.size()), 1);
  EXPECT_EQ(mapindep, 10);
  EXPECT_EQ(mapfeatures, 100);
  EXPECT_EQ(highstart, 0);
  EXPECT_EQ(startlands[0], 4);
  EXPECT_EQ(specstart[3], 9);
  EXPECT_EQ(mapisscenario, 1);
  EXPECT_FLOAT_EQ(defaultmapzoom, 1.5f);
  EXPECT_STREQ(mapdescr, "d");
  clearmapheader();
  // A header without these keywords leaves -1, which tells "not given" from a given 0.
  ASSERT_EQ(scanmapheader(" T\n", 3), 1);
  EXPECT_EQ(mapindep, -1);
  EXPECT_EQ(mapfeatures, -1);
  std::string many = " T\n";
  for (int i = 0; i < 101; i++) many += "#start 1\n";
  EXPECT_EQ(scanmapheader(many.c_str(), (int)many.size()), -1);
  EXPECT_STREQ(maperror, "too many #start");

  // the description pass: an open quote runs to the next quote anywhere
  const std::string dtext = "#description \"a\nb  \n#imagefile x.tga\n\"";
  // The quoted text swallows the #imagefile line, yet that line still sets the picture name: the
  // two keywords are searched for independently. The newline before the closing quote is trimmed,
  // the blanks inside are not.
  EXPECT_EQ(readmapdescr(dtext.c_str(), (int)dtext.size()), 1);
  EXPECT_STREQ(mapdescr, "a\nb  \n#imagefile x.tga");
  EXPECT_STREQ(global_mappic, "x.tga");
}

TEST_F(MapFiles, CheckRefusesUnknownKeywordsAndProvincesAboveTheImage) {
  struct ccase { const char* text; const char* reason; };
  // A null reason marks a text that must pass. Province 12 is the highest allowed, so 12 in the
  // first text and 13 further down test both sides of the limit.
  const ccase cases[] = {
      {"#vyr2title T\n#terrain 12 4\n#neighbour 1 12\n-- # not a keyword, #9 neither\n#startspell \"x\"\n", nullptr},
      {"#mag_fire 3\n#landplayers 2\n#features 3\n", nullptr},
      {"#vyr2title T\n#frobnicate 3\n", "unknown keyword #frobnicate"},
      {"#terrain 13 4\n", "#terrain province 13 above the image's 12"},
      {"#neighbour 2 13\n", "#neighbour province 13"},
      {"#neighbor 13 2\n", "#neighbor province 13"},
      {"#nostart 99\n", "#nostart province 99"},
      {"#start 13\n", "#start province 13"},
      {"#specstart 3 13\n", "#specstart province 13"},
      {"#landname 13 \"x\"\n", "#landname province 13"},
  };
  for (const ccase& c : cases) {
    const int r = checkmaptext(c.text, (int)strlen(c.text), 12);
    if (!c.reason) {
      EXPECT_EQ(r, 1) << c.text << ": " << maperror;
    } else {
      EXPECT_EQ(r, -1) << c.text;
      EXPECT_NE(strstr(maperror, c.reason), nullptr) << c.text << ": " << maperror;
    }
  }
}

TEST_F(MapFiles, WriterAndGeometryPassRoundTrip) {
  for (int l = 1; l <= 12; l++) {
    landgeo[l].terrain = (uint32_t)(l * 37) & 0x7ff;
    // The provinces form a ring, 12 joining back to 1 through the remainder, and are linked in
    // both directions because addnbor fills one list per call.
    addnbor(l, l % 12 + 1), addnbor(l % 12 + 1, l);
  }
  addnbor(2, 9), addnbor(9, 2);
  snprintf(land[4].name, namelen, "%s", "Vale");
  const std::string path = dir + "/w.map";
  ASSERT_EQ(cmf(path.c_str(), "w.tga"), 1) << maperror;
  const std::string text = slurptext(path);
  EXPECT_NE(text.find("\n#vyr2title A map with 12 provinces.\n#imagefile w.tga\n#vyrversion 175\n"), std::string::npos);
  EXPECT_NE(text.find("#landname 4 \"Vale\"\n#terrain 4 148\n"), std::string::npos);
  // A mutual pair is written once, from its lower province; the reader has to restore both
  // directions.
  EXPECT_EQ(text.find("#neighbour 9 2"), std::string::npos);
  EXPECT_NE(text.find("#neighbour 2 9\n"), std::string::npos);
  landgeo_t saved[13];
  memcpy(saved, landgeo, sizeof saved);
  // A 0 in the first entry empties a list, so what is compared below must come from the file.
  for (int l = 1; l <= 12; l++) landgeo[l].terrain = 0, landgeo[l].nbrs[0] = 0;
  ASSERT_EQ(loadmapfile("w.map", 3), 1);
  for (int l = 1; l <= 12; l++) {
    EXPECT_EQ(landgeo[l].terrain, saved[l].terrain) << l;
    // The order within a list may change on the way through the file, so entries are looked up
    // rather than compared by position; the count after the loop catches a lost one.
    for (int j = 0; j < landnbrs; j++) {
      bool found = false;
      for (int k = 0; k < landnbrs && saved[l].nbrs[k]; k++) found |= saved[l].nbrs[k] == landgeo[l].nbrs[j];
      EXPECT_TRUE(found || landgeo[l].nbrs[j] == 0) << l;
    }
    EXPECT_EQ(nbrcount(l), [&] { int n = 0; while (n < landnbrs && saved[l].nbrs[n]) n++; return n; }()) << l;
  }
  EXPECT_EQ(checkmaptext(text.c_str(), (int)text.size(), 12), 1) << maperror;
}

TEST_F(MapFiles, ListGivesEachFileItsEntriesInNameOrder) {
  EXPECT_EQ(ismapfile("a.MAP"), 1);
  EXPECT_EQ(ismapfile(".map"), 0);
  EXPECT_EQ(ismapfile("amap"), 0);
  write("c.map", "#landplayers 30\n#vyr2title Third\n#imagefile c.tga\n#start 3\n");
  write("a.map", "#vyr2title First\n#imagefile a.tga\n#seaplayers 2\n#vyr2title Second\n#imagefile b.tga\n#scenario\n");
  write("b.map", "-- no title here\n#start 5\n");
  write("d.map", "#vyr2title Old\n#imagefile d.tga\n#title ancient\n");
  write("e.map", "#vyr2title Bare\n");
  write("f.map", "#vyr2title Far\n#imagefile ../f.tga\n");
  write("g.map", "#vyr2title Many\n#imagefile g.tga\n#landplayers 26\n");
  write("notes.txt", "#vyr2title X\n#imagefile x.tga\n");
  static mapblock b;
  static maplist list;
  loadallmaps(&b);
  ASSERT_EQ(nmaps, 6);
  EXPECT_STREQ(mapnames[0], "a.map");
  scanmaplist(&b, &list);
  // a.map gives two entries, one per title, and c.map one. A keyword belongs to the title above
  // it, so #seaplayers goes to the first entry of a.map and #scenario to the second.
  ASSERT_EQ(list.count, 3);
  EXPECT_EQ(list.entry[0].file, 0);
  EXPECT_EQ(list.entry[0].seaplayers, 2);
  EXPECT_EQ(list.entry[1].file, 0);
  EXPECT_EQ(list.entry[1].scenario, 1);
  EXPECT_EQ(list.entry[2].file, 2);
  EXPECT_EQ(list.entry[2].landplayers, -1);  // before the title: not looked at
  freemapblock(&b);
  const char* reasons[][2] = {{"d.map", "map ancient is from Duzovodoz I"}, {"e.map", "map Bare has no imagefile"},
                              {"f.map", "not a plain file name"}, {"g.map", "bad #landplayers"}, {"b.map", "no #vyr2title"}};
  // scanmaplist passes over these files, so each is scanned alone here to see the reason left in
  // maperror.
  for (auto& r : reasons) {
    const std::string t = slurptext(dir + "/" + r[0]);
    maplist one;
    one.count = 0;
    EXPECT_EQ(scanmapfile(t.c_str(), (int)t.size(), 0, &one), -1) << r[0];
    EXPECT_NE(strstr(maperror, r[1]), nullptr) << r[0] << ": " << maperror;
  }

  // the allowed-entry test
  mapentry e{};
  e.landplayers = 4, e.seaplayers = 1;
  EXPECT_EQ(maprefusal(e, 4, 1), 0);
  // A wish of -1 accepts whatever the map has.
  EXPECT_EQ(maprefusal(e, -1, -1), 0);
  EXPECT_EQ(maprefusal(e, 5, 1), 3);
  EXPECT_EQ(maprefusal(e, 4, 0), 2);
  // The sea count 0 alone gave 2 above; with a human in a kingdom the map keeps for the computer,
  // 1 comes first.
  e.computer[5] = 2;
  kingdom[5].controller = ctl_human;
  EXPECT_EQ(maprefusal(e, 4, 0), 1);
  kingdom[5].controller = ctl_computer;
  EXPECT_EQ(maprefusal(e, 4, 1), 0);

  // the choice by --mapfile: the header scan stops at its file's end
  char name[mapnamelen], image[mappiclen];
  snprintf(newmapfile, mapfilelen, "%s", "c.map");
  ASSERT_EQ(choosemap(-1, -1, name, image), 1);
  EXPECT_STREQ(name, "c.map");
  EXPECT_STREQ(image, "c.tga");
  EXPECT_STREQ(maptitle, "Third");
  EXPECT_EQ(highstart, 0);
  snprintf(newmapfile, mapfilelen, "%s", "a.map");
  // Of the two entries in a.map the first is taken. It has no #start, so highstart must go back to
  // -1 instead of keeping the 0 from c.map.
  ASSERT_EQ(choosemap(-1, -1, name, image), 1);
  EXPECT_STREQ(image, "a.tga");
  EXPECT_EQ(highstart, -1);
  snprintf(newmapfile, mapfilelen, "%s", "d.map");
  EXPECT_EQ(choosemap(-1, -1, name, image), 0);
  snprintf(newmapfile, mapfilelen, "%s", "zzz.map");
  try {
    choosemap(-1, -1, name, image);
    ADD_FAILURE() << "no fatal stop";
  } catch (const fatal_stop& s) {
    EXPECT_STREQ(s.what(), "Map specified by --mapfile was not found");
  }
}

TEST_F(MapFiles, TextOnlyChoiceAsksAgainAndStopsAtTheEndOfInput) {
  write("a.map", "#vyr2title First\n#imagefile a.tga\n");
  write("b.map", "#vyr2title Second\n#imagefile b.tga\n#scenario\n#seaplayers 3\n");
  const std::string in = dir + "/in";
  // Map numbers are 1000 plus the entry's index. 7 matches nothing and 1001 is refused, so each
  // leads to another prompt before 1000 is accepted.
  write("in", "7\n1001\n1000\n");
  ASSERT_NE(freopen(in.c_str(), "r", stdin), nullptr);
  char name[mapnamelen], image[mappiclen];
  testing::internal::CaptureStdout();
  EXPECT_EQ(choosemap(-1, 2, name, image), 1);  // 1001 is refused: 3 sea nations only
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_STREQ(name, "a.map");
  EXPECT_EQ(out, "--------------\n1000 First\n1 Cancel\nChoose map number\nChoose map number\nChoose map number\n");
  testing::internal::CaptureStdout();
  try {
    // The three answers are used up, so this call meets the end of input and must stop instead of
    // asking for ever. With no sea count wished for, the second map is now listed.
    choosemap(-1, -1, name, image);
    ADD_FAILURE() << "no fatal stop";
  } catch (const fatal_stop& s) {
    EXPECT_NE(strstr(s.what(), "end of input"), nullptr) << s.what();
  }
  const std::string out2 = testing::internal::GetCapturedStdout();
  EXPECT_NE(out2.find("1001 * Second\n"), std::string::npos) << out2;
}

}  // namespace
