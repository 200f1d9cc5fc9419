/*
 * Checks how game files are written, verified and read back, down to single bytes. Tests make a
 * file through createfileheader and closegamefile, or through rawheader when the writer would not
 * produce it, then damage it with slurp and spit and look at the refusal. Many results come back
 * in globals such as storedcrc, rfherror, rfhmessage, filemasterpass and fileversion, which
 * describe the latest call and must be read before the next one. The last test replays stored fuzz
 * inputs; it stands outside the GameFile fixture, so it does its own setting up and restoring.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/config.h"
#include "core/gamefile.h"
#include "core/recio.h"
#include "core/records.h"
#include "core/runtime.h"
#include "core/tables.h"
#include "core/turnfiles.h"
#include "tests/hostilefiles.h"
#include "tests/testutil.h"

namespace {

// Gives each test an empty save directory by redirecting the global savepath, and puts the old
// path back afterwards. The game used is nearly always called "g", so its files lie in dir/g,
// which does not exist until a test writes or makes it.
class GameFile : public ::testing::Test {
 protected:
  std::string dir;
  char oldsave[pathlen];
  void SetUp() override {
    // mkdtemp overwrites the six X's with the name it chose, so this must be a writable array and
    // not a pointer to a literal.
    char tmpl[] = "/tmp/gamefile_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir = tmpl;
    // savepath is shared by the whole process; without this copy, later tests would look for saves
    // in a directory that has been removed.
    strcpy(oldsave, savepath);
    snprintf(savepath, pathlen, "%s", dir.c_str());
    resetgame(1);
    // With this on, a fatal stop arrives as a fatal_stop exception, which the EXPECT_THROW checks
    // depend on. TearDown switches it off again.
    setfatalcatch(1);
  }
  void TearDown() override {
    setfatalcatch(0);
    strcpy(savepath, oldsave);
    if (!removetree(dir)) ADD_FAILURE() << "cleanup";
  }
  std::string gpath(const char* file) { return dir + "/g/" + file; }

  // A header of any version, written field by field.
  void rawheader(const char* file, int version, int turn, int tflag, int gnr, int realm,
                 bool withmaster, int check = 12345) {
    std::string d = dir + "/g";
    // The result is ignored because the directory is often there already: several tests call
    // rawheader more than once.
    mkdir(d.c_str(), 0777);
    FILE* f = fopen(gpath(file).c_str(), "wb");
    // A failed ASSERT leaves this helper only, and the calling test carries on. The macro also
    // needs the enclosing function to return void.
    ASSERT_NE(f, nullptr);
    const unsigned char m[6] = {1, 2, 4, 'V', 'Y', 'R'};
    fwrite(m, 1, 6, f);
    // Eight integers in file order: a zero, the version, turn, .trn flag, game number and realm,
    // then two more zeros. HeaderBytesMatchTheLayout expects the same order from the real writer.
    for (int v : {0, version, turn, tflag, gnr, realm, 0, 0}) fputint(v, f);
    put_string("g", f);
    put_chainstring("secret", f);
    if (withmaster) put_chainstring("boss", f);
    // The header ends with this integer, and the reader accepts 12345. Another value, as
    // HeaderVersions passes, makes it report the header as damaged.
    fputint(check, f);
    fputint(777, f);  // a body word
    fclose(f);
  }
};

// Known answers. The expected values were worked out apart from this code: a
// throwaway python3 script read the 500 numbers of data/randtab.cpp and ran
// s := (s + randtab[(b + (s & 255)) & 255]) mod 2^32 over the bytes from
// s = 0, keeping s & 65535.
std::vector<unsigned char> fox() {
  const char* t = "The quick brown fox jumps over the lazy dog";
  return std::vector<unsigned char>(t, t + strlen(t));
}
std::vector<unsigned char> long600() {  // byte i is (37 i + 11) & 255
  std::vector<unsigned char> v;
  // 37 is odd, so the pattern runs through all 256 byte values before it repeats; i = 0 gives 11
  // and i = 7 gives 270 & 255 = 14.
  for (int i = 0; i < 600; i++) v.push_back((unsigned char)((i * 37 + 11) & 255));
  return v;
}

// Each row is checked three ways: summed in memory, summed with two stored bytes behind it, and
// written to disk for addcrc and checkcrc.
TEST_F(GameFile, ChecksumKnownAnswers) {
  struct {
    const char* what;
    std::vector<unsigned char> bytes;
    int32_t crc;
  } cases[] = {
      {"empty", {}, 0},
      {"one zero", {0x00}, 17767},  // randtab[0] & 65535
      {"one ff", {0xff}, 46505},    // randtab[255] & 65535
      {"12 34", {0x12, 0x34}, 38942},
      {"34 12", {0x34, 0x12}, 38827},  // the order counts
      {"43 letters", fox(), 449},
      {"600 bytes", long600(), 48564},  // past the table's 500 entries; the sum wraps 2^32
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(calccrc(c.bytes.data(), (int32_t)c.bytes.size(), 0), c.crc);
    // With stored set the last two bytes are the checksum found, not summed.
    auto withcrc = c.bytes;
    // Low byte first: 0xcd then 0xab must come back as 0xabcd. The value need not match the sum,
    // since calccrc reports the two separately.
    withcrc.push_back(0xcd);
    withcrc.push_back(0xab);
    // Cleared so that the value left by the previous row cannot satisfy the check below.
    storedcrc = 0;
    EXPECT_EQ(calccrc(withcrc.data(), (int32_t)withcrc.size(), 1), c.crc);
    EXPECT_EQ(storedcrc, 0xabcd);
    // The same bytes as a file: addcrc appends exactly this checksum.
    std::string p = dir + "/kat";
    spit(p, c.bytes);
    EXPECT_EQ(addcrc(p.c_str()), c.crc);
    auto v = slurp(p);
    ASSERT_EQ(v.size(), c.bytes.size() + 2);
    EXPECT_EQ(v[v.size() - 2] | (v[v.size() - 1] << 8), c.crc);
    EXPECT_EQ(checkcrc(p.c_str()), 1);
  }
  // A null buffer is accepted when the length is zero; the last line of this test shows that it is
  // a fatal stop with a length of 3.
  EXPECT_EQ(calccrc(nullptr, 0, 0), 0);
  const unsigned char one = 5;
  EXPECT_EQ(calccrc(&one, 1, 1), 0);  // too short to hold a checksum
  // -1 lies outside 0..65535, so it cannot be mistaken for a checksum read from two bytes.
  EXPECT_EQ(storedcrc, -1);
  EXPECT_THROW(calccrc(nullptr, 3, 0), fatal_stop);
}

// The checksum a finished game file gets is summed from the file on disk.
TEST_F(GameFile, ClosedGameFileCarriesTheKnownChecksum) {
  // 49 bytes: the magic, 0..39, "end"; the crc known answer is 12362.
  std::vector<unsigned char> body = {1, 2, 4, 'V', 'Y', 'R'};
  for (int i = 0; i < 40; i++) body.push_back((unsigned char)i);
  for (char c : {'e', 'n', 'd'}) body.push_back((unsigned char)c);
  std::string p = dir + "/small.bin";
  FILE* f = opengamefile(p.c_str());
  ASSERT_NE(f, nullptr);
  fwrite(body.data(), 1, body.size(), f);
  // The second argument asks for the checksum to be appended, and the return value is that
  // checksum. With 0, as in HeaderBytesMatchTheLayout, the file ends where the writing stopped.
  EXPECT_EQ(closegamefile(f, 1), 12362);
  auto v = slurp(p);
  ASSERT_EQ(v.size(), body.size() + 2);
  EXPECT_EQ(std::vector<unsigned char>(v.begin(), v.begin() + 49), body);
  // 12362 is 48 * 256 + 74, so the file ends in 74 and then 48.
  EXPECT_EQ(v[49], 12362 & 255);
  EXPECT_EQ(v[50], 12362 >> 8);
  EXPECT_EQ(checkcrc(p.c_str()), 1);

  // 600 known bytes through the file writer give the buffer's answer.
  auto l = long600();
  f = opengamefile(p.c_str());
  fwrite(l.data(), 1, l.size(), f);
  EXPECT_EQ(closegamefile(f, 1), 48564);

  // A file longer than the writer's read buffer: the same sum as in memory.
  std::vector<unsigned char> big(70000);
  for (size_t i = 0; i < big.size(); i++) big[i] = (unsigned char)(i * 131 >> 3);
  f = opengamefile(p.c_str());
  fwrite(big.data(), 1, big.size(), f);
  EXPECT_EQ(closegamefile(f, 1), calccrc(big.data(), (int32_t)big.size(), 0));
  EXPECT_EQ(checkcrc(p.c_str()), 1);
}

TEST_F(GameFile, AddcrcThenCheckcrcAndOneFlippedByte) {
  std::string p = dir + "/f";
  std::vector<unsigned char> body;
  for (int i = 0; i < 300; i++) body.push_back((unsigned char)(i * 7));
  spit(p, body);
  int32_t crc = addcrc(p.c_str());
  auto withcrc = slurp(p);
  ASSERT_EQ(withcrc.size(), body.size() + 2);
  EXPECT_EQ(withcrc[300] | (withcrc[301] << 8), crc);
  EXPECT_EQ(checkcrc(p.c_str()), 1);
  // The first three positions lie at the start, middle and end of the 300 body bytes; 300 and 301
  // are the checksum itself. Damage to either part must be noticed.
  for (size_t pos : {size_t(0), size_t(150), size_t(299), size_t(300), size_t(301)}) {
    auto bad = withcrc;
    bad[pos] ^= 0x01;
    spit(p, bad);
    EXPECT_EQ(checkcrc(p.c_str()), 0) << "flipped byte " << pos;
  }
  auto swapped = withcrc;
  // Bytes 10 and 11 hold 70 and 77, so the swap really changes the file. A plain sum of the bytes
  // would miss it; this one depends on their order.
  std::swap(swapped[10], swapped[11]);
  spit(p, swapped);
  EXPECT_EQ(checkcrc(p.c_str()), 0);
}

// Files of zero or one byte cannot hold a checksum and fail, as a missing file does. Two zero
// bytes are the shortest file that passes: an empty body followed by its sum, 0.
TEST_F(GameFile, CheckcrcOfTinyOrMissingFileIsZero) {
  std::string p = dir + "/tiny";
  spit(p, {});
  EXPECT_EQ(checkcrc(p.c_str()), 0);
  spit(p, {0});
  EXPECT_EQ(checkcrc(p.c_str()), 0);
  EXPECT_EQ(checkcrc((dir + "/none").c_str()), 0);
  spit(p, {0, 0});  // the checksum of nothing is 0
  EXPECT_EQ(checkcrc(p.c_str()), 1);
}

TEST_F(GameFile, HeaderBytesMatchTheLayout) {
  strcpy(masterpass, "boss");
  FILE* f = createfileheader("g", 77, 5, 1, 2, "pw", 99);
  // The writer needs the directory too: nothing here has made dir/g, so createfileheader does it.
  // The final argument, 99, appears nowhere in the expected bytes.
  ASSERT_NE(f, nullptr);
  closegamefile(f, 0);
  auto v = slurp(gpath("pythium.trn"));
  std::vector<unsigned char> want = {1, 2, 4, 'V', 'Y', 'R'};
  // Appends an integer low byte first, whatever the byte order of the machine. The cast to
  // unsigned keeps the shifts well defined for negative values.
  auto i32 = [&](int32_t x) {
    for (int k = 0; k < 4; k++) want.push_back((unsigned char)((uint32_t)x >> (8 * k)));
  };
  for (int x : {0, 212, 5, 1, 77, 2, 0, 0}) i32(x);
  // Every byte of a plain string is xored with one fixed mask, and so is its terminating zero,
  // which is therefore stored as the mask itself.
  want.push_back('g' ^ xorstringmask);
  want.push_back(xorstringmask);
  // Here the key moves on by each plain character. From a start of k, 'p' is xored with k, 'w'
  // with k + 112, and the terminator with k + 231, all modulo 256. The terminator is pushed before
  // the loop ends, so it belongs to the string.
  unsigned char key = chainstringkey;
  for (const char* c = "pw";; c++) {
    want.push_back((unsigned char)(*c ^ key));
    if (!*c) break;
    key = (unsigned char)(key + *c);
  }
  want.push_back(chainstringkey);  // D1: no master password outside the world file
  i32(12345);
  EXPECT_EQ(v, want);
  EXPECT_EQ(entries(dir + "/g"), std::set<std::string>{"pythium.trn"});  // no temporary left
}

TEST_F(GameFile, MasterPasswordOnlyInTheWorldFile) {
  strcpy(masterpass, "boss");
  // Written with .trn flag 1 but read below with flag 0: the flag selects the suffix of a nation's
  // file and makes no difference for the world file, realm -1.
  closegamefile(createfileheader("g", 1, 0, 1, -1, "", 0), 0);
  closegamefile(createfileheader("g", 1, 0, 0, 3, "pw", 0), 1);
  int turn = -1;
  char pass[50];
  FILE* f = readfileheader("g", 0, -1, 0, -1, &turn, pass);
  ASSERT_NE(f, nullptr);
  EXPECT_STREQ(filemasterpass, "boss");
  fclose(f);
  f = readfileheader("g", 0, -1, 0, 3, &turn, pass);
  ASSERT_NE(f, nullptr);
  EXPECT_STREQ(pass, "pw");
  // The world file was read just before and left "boss" here, so an empty string shows that each
  // header read replaces the value.
  EXPECT_STREQ(filemasterpass, "");
  fclose(f);
}

// A refusal is a null stream plus rfherror. A wrong turn and a missing file both leave rfherror at
// 0, so callers cannot tell them apart by that code alone. Zero as the game number and -1 as the
// turn switch off those comparisons.
TEST_F(GameFile, HeaderReadRefusals) {
  closegamefile(createfileheader("g", 42, 6, 1, 4, "", 0), 0);
  int turn = -1;
  char pass[50];
  FILE* f = readfileheader("g", 43, -1, 1, 4, &turn, pass);
  EXPECT_EQ(f, nullptr);
  EXPECT_EQ(rfherror, rfhwronggame);
  f = readfileheader("g", 42, 5, 1, 4, &turn, pass);
  EXPECT_EQ(f, nullptr);
  EXPECT_EQ(rfherror, 0);
  // The turn is handed back even though the file was refused, so the caller learns which turn the
  // file holds.
  EXPECT_EQ(turn, 6);
  f = readfileheader("g", 42, 6, 1, 4, &turn, pass);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(gnumber, 42);
  // The file was closed without a checksum, so nothing follows the header and fgetint returns 0 at
  // the end of the file.
  EXPECT_EQ(fgetint(f), 0);  // stands at the (empty) body
  fclose(f);

  // The world file's turn is never compared.
  closegamefile(createfileheader("g", 42, 6, 1, -1, "", 0), 0);
  f = readfileheader("g", 0, 5, 1, -1, &turn, pass);
  ASSERT_NE(f, nullptr);
  fclose(f);

  spit(gpath("ulm.trn"), {'n', 'o', 't', ' ', 'a', ' ', 'g', 'a', 'm', 'e'});
  EXPECT_EQ(readfileheader("g", 0, -1, 1, 4, &turn, pass), nullptr);
  EXPECT_EQ(rfherror, rfhnotgamefile);
  EXPECT_EQ(readfileheader("g", 0, -1, 1, 5, &turn, pass), nullptr);  // missing
  EXPECT_EQ(rfherror, 0);
  EXPECT_EQ(readfileheader("../g", 0, -1, 1, 4, &turn, pass), nullptr);
  // An unreadable file or a bad game name gives null, but a realm out of range or a null result
  // pointer is treated as a programming error and stops.
  EXPECT_THROW(readfileheader("g", 0, -1, 1, 26, &turn, pass), fatal_stop);
  EXPECT_THROW(readfileheader("g", 0, -1, 1, 4, nullptr, pass), fatal_stop);
}

// Versions 182 and 213 lie just outside the accepted 183..212. Each accepted case then reads 777,
// which comes out right only if the reader consumed exactly the header's bytes.
TEST_F(GameFile, HeaderVersions) {
  int turn = -1;
  char pass[50];
  rawheader("abysia.2h", 182, 3, 0, 9, 0, true);
  EXPECT_EQ(readfileheader("g", 0, -1, 0, 0, &turn, pass), nullptr);
  EXPECT_EQ(rfherror, rfhbadversion);
  EXPECT_STREQ(rfhmessage, "Save files are too old 212 182 (g), nation 0, .trn 0\n");

  rawheader("abysia.2h", 213, 3, 0, 9, 0, true);
  EXPECT_EQ(readfileheader("g", 0, -1, 0, 0, &turn, pass), nullptr);
  EXPECT_EQ(rfherror, rfhbadversion);
  EXPECT_NE(strstr(rfhmessage, "myversion212 fileversion213 nation0"), nullptr);

  // A header of version 203 has no master password field. If the reader expected one, it would
  // take the check value for text and miss the body word.
  rawheader("abysia.2h", 203, 3, 0, 9, 0, false);
  FILE* f = readfileheader("g", 0, -1, 0, 0, &turn, pass);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(fileversion, 203);
  EXPECT_STREQ(pass, "secret");
  EXPECT_STREQ(filemasterpass, "");
  EXPECT_EQ(fgetint(f), 777);
  fclose(f);

  rawheader("abysia.2h", 212, 3, 0, 9, 0, true);
  f = readfileheader("g", 0, -1, 0, 0, &turn, pass);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(fileversion, 212);
  EXPECT_EQ(turn, 3);
  EXPECT_STREQ(filemasterpass, "boss");
  EXPECT_EQ(fgetint(f), 777);
  fclose(f);

  rawheader("abysia.2h", 212, 3, 0, 9, 0, true, 12346);
  EXPECT_EQ(readfileheader("g", 0, -1, 0, 0, &turn, pass), nullptr);
  EXPECT_EQ(rfherror, rfhdamaged);
}

TEST_F(GameFile, TruncatedHeadersAreRefused) {
  rawheader("abysia.2h", 212, 3, 0, 9, 0, true);
  auto whole = slurp(gpath("abysia.2h"));
  int turn;
  char pass[50];
  // The last four bytes are the body word, so the longest cut tried is one byte short of a whole
  // header. Cutting just the body would leave a header the reader accepts.
  for (size_t n = 0; n + 4 < whole.size(); n++) {
    spit(gpath("abysia.2h"), std::vector<unsigned char>(whole.begin(), whole.begin() + n));
    FILE* f = readfileheader("g", 0, -1, 0, 0, &turn, pass);
    EXPECT_EQ(f, nullptr) << "length " << n;
    if (f) fclose(f);
    EXPECT_NE(rfherror, 0) << "length " << n;
  }
}

// Bad arguments to the writer stop the program, where the reader answers a bad game name with
// null. The realms tried lie just outside -1..25, and the turns just outside 0..30000.
TEST_F(GameFile, CreateFileHeaderStops) {
  EXPECT_THROW(createfileheader("g", 1, 0, 1, 26, "", 0), fatal_stop);
  EXPECT_THROW(createfileheader("g", 1, 0, 1, -2, "", 0), fatal_stop);
  EXPECT_THROW(createfileheader(nullptr, 1, 0, 1, 0, "", 0), fatal_stop);
  EXPECT_THROW(createfileheader("a/b", 1, 0, 1, 0, "", 0), fatal_stop);
  EXPECT_THROW(createfileheader("g", 1, 30001, 1, 0, "", 0), fatal_stop);
  EXPECT_THROW(createfileheader("g", 1, -1, 1, 0, "", 0), fatal_stop);
  // Realms 18..25 have no file-name stem.
  EXPECT_THROW(createfileheader("g", 1, 0, 1, 20, "", 0), fatal_stop);
}

// A single dot inside a name is allowed, but two in a row are refused anywhere, as are slashes,
// backslashes and colons, so a name cannot lead out of the save directory. A name of 201
// characters is too long.
TEST_F(GameFile, GameNameRule) {
  struct {
    const char* name;
    int ok;
  } cases[] = {{"mygame", 1}, {"My Game 2", 1}, {"a.b", 1},  {"", 0},     {nullptr, 0},
               {"..", 0},     {".", 0},         {"a/b", 0},  {"/abs", 0}, {"a\\b", 0},
               {"x..y", 0},   {"c:game", 0}};
  for (auto& c : cases) EXPECT_EQ(validgamename(c.name), c.ok) << (c.name ? c.name : "null");
  EXPECT_EQ(validgamename(std::string(201, 'a').c_str()), 0);
}

TEST_F(GameFile, AbandonedWriteKeepsTheOldFile) {
  closegamefile(createfileheader("g", 1, 1, 1, 0, "", 0), 0);
  auto before = slurp(gpath("abysia.trn"));
  // Turn 2 replaces turn 1, so the new bytes would differ. The comparison is made while this
  // stream is still open, because the old file has to survive until closegamefile.
  FILE* f = createfileheader("g", 1, 2, 1, 0, "", 0);
  EXPECT_EQ(slurp(gpath("abysia.trn")), before);
  abandongamefile(f);
  EXPECT_EQ(slurp(gpath("abysia.trn")), before);
  EXPECT_EQ(entries(dir + "/g"), std::set<std::string>{"abysia.trn"});
}

TEST_F(GameFile, VerificationReports) {
  // abysia: a good orders file; atlantis: damaged; pythium: none but an old report.
  closegamefile(createfileheader("g", 31, 4, 0, 0, "", 0), 1);
  closegamefile(createfileheader("g", 31, 4, 0, 1, "", 0), 1);
  auto v = slurp(gpath("atlantis.2h"));
  v[20] ^= 0x40;
  spit(gpath("atlantis.2h"), v);
  spit(gpath("pythium.chk"), {'o', 'l', 'd'});
  spit(gpath("man.2h"), {});
  spit(gpath("ulm.2h"), {7});
  // ctis: the checksum holds but the header is not a game file's.
  spit(gpath("ctis.2h"), {'x', 'y', 'z'});
  // With a valid checksum the three letters pass the first test and reach the header reader, which
  // gives the other message, "something is rotten".
  addcrc(gpath("ctis.2h").c_str());
  spit(gpath("ftherlnd.chk"), {'o', 'l', 'd'});
  // The world file gets no checksum and still earns a good report below.
  closegamefile(createfileheader("g", 31, 4, 1, -1, "", 0), 0);

  ASSERT_EQ(checkgamefiles("g"), 1);
  EXPECT_EQ(slurptext(gpath("abysia.chk")), "2h file is OK!\n  gamenbr 31\n  turnnbr 4\n");
  EXPECT_EQ(slurptext(gpath("atlantis.chk")), "Error: corrupted file\n");
  EXPECT_EQ(slurptext(gpath("man.chk")), "Error: corrupted file\n");
  EXPECT_EQ(slurptext(gpath("ulm.chk")), "Error: corrupted file\n");
  EXPECT_EQ(slurptext(gpath("ctis.chk")), "Error: something is rotten\n");
  // A report without its orders file is stale and has to be deleted, or players would read the
  // result of an earlier run.
  EXPECT_FALSE(fopen(gpath("pythium.chk").c_str(), "rb"));
  EXPECT_EQ(slurptext(gpath("ftherlnd.chk")), "Fatherland file\n  gamenbr 31\n  turnnbr 4\n");

  remove(gpath("ftherlnd").c_str());
  ASSERT_EQ(checkgamefiles("g"), 1);
  EXPECT_FALSE(fopen(gpath("ftherlnd.chk").c_str(), "rb"));
  EXPECT_EQ(checkgamefiles("../g"), 0);
}

// Every nation 0..16 has an orders file of the fixture game; the first and
// the last are damaged. Each nation gets its own report.
TEST_F(GameFile, VerificationCoversAllSeventeenNations) {
  fx_build();
  // The checksum and header checks are the same for each nation; what this loop guards is the
  // range, so no nation is left out at either end.
  for (int p = 0; p < 17; p++) create2hfile(p, "g", 4, 31);
  closegamefile(createfileheader("g", 31, 4, 0, 17, "", 0), 1);  // a stem, not a player
  closegamefile(createfileheader("g", 31, 4, 1, -1, "", 0), 0);
  for (int p : {0, 16}) {
    std::string path = gpath((std::string(nationstem[p]) + ".2h").c_str());
    auto v = slurp(path);
    ASSERT_GT(v.size(), 60u);
    v[v.size() / 2] ^= 0x10;
    spit(path, v);
    // Old reports are planted for the two damaged files, so the check must overwrite them and not
    // just find a report in place.
    spit(gpath((std::string(nationstem[p]) + ".chk").c_str()), {'o', 'l', 'd'});
  }
  ASSERT_EQ(checkgamefiles("g"), 1);
  for (int p = 0; p < 17; p++) {
    std::string report = slurptext(gpath((std::string(nationstem[p]) + ".chk").c_str()));
    if (p == 0 || p == 16)
      EXPECT_EQ(report, "Error: corrupted file\n") << nationstem[p];
    else
      EXPECT_EQ(report, "2h file is OK!\n  gamenbr 31\n  turnnbr 4\n") << nationstem[p];
  }
  // Realm 17 has a file-name stem and a sound orders file, but the check ends at nation 16 and
  // writes nothing for it.
  EXPECT_FALSE(fopen(gpath("oceania.chk").c_str(), "rb"));
  EXPECT_EQ(slurptext(gpath("ftherlnd.chk")), "Fatherland file\n  gamenbr 31\n  turnnbr 4\n");
}

// A refused file gets its own report and the others are still checked: a
// too-old and a too-new orders file between sound ones, a directory and a
// pipe in the place of orders files, and a world file of a newer version.
TEST_F(GameFile, VerificationReportsEachRefusedFileAndGoesOn) {
  rawheader("abysia.2h", 182, 3, 0, 9, 0, true);
  // rawheader appends no checksum. Without this call the file would be reported as corrupted and
  // the version message would never be reached.
  addcrc(gpath("abysia.2h").c_str());
  closegamefile(createfileheader("g", 9, 3, 0, 1, "", 0), 1);
  rawheader("pythium.2h", 213, 3, 0, 9, 2, true);
  addcrc(gpath("pythium.2h").c_str());
  ASSERT_EQ(mkdir(gpath("man.2h").c_str(), 0777), 0);
  ASSERT_EQ(mkfifo(gpath("ulm.2h").c_str(), 0666), 0);  // opening it would wait
  closegamefile(createfileheader("g", 9, 3, 0, 16, "", 0), 1);
  rawheader("ftherlnd", 213, 3, 1, 9, -1, true);

  ASSERT_EQ(checkgamefiles("g"), 1);
  // The seven are abysia, atlantis, pythium, man, ulm, nation 16 and the world file. Two of them
  // are sound, which leaves five refused.
  EXPECT_EQ(verifiedfiles, 7);
  EXPECT_EQ(refusedfiles, 5);
  const std::string sound = "2h file is OK!\n  gamenbr 9\n  turnnbr 3\n";
  EXPECT_EQ(slurptext(gpath("atlantis.chk")), sound);
  EXPECT_EQ(slurptext(gpath((std::string(nationstem[16]) + ".chk").c_str())), sound);
  EXPECT_EQ(slurptext(gpath("abysia.chk")),
            "Error: something is rotten\n  Save files are too old 212 182 (g), nation 0, .trn 0\n");
  std::string newer = slurptext(gpath("pythium.chk"));
  // rfind with position 0 can match only at the start, so this tests for a prefix. The text after
  // it is left open because the message has a middle part not pinned down here.
  EXPECT_EQ(newer.rfind("Error: something is rotten\n  Duzovodoz version is too old\n  ", 0), 0u)
      << newer;
  EXPECT_NE(newer.find("\n  myversion212 fileversion213 nation2\n"), std::string::npos) << newer;
  EXPECT_EQ(slurptext(gpath("man.chk")), "Error: cannot read the file\n");
  EXPECT_EQ(slurptext(gpath("ulm.chk")), "Error: cannot read the file\n");
  std::string world = slurptext(gpath("ftherlnd.chk"));
  EXPECT_EQ(world.rfind("Error: something is rotten\n  Duzovodoz version is too old\n", 0), 0u)
      << world;
  EXPECT_NE(world.find("myversion212 fileversion213 nation-1\n"), std::string::npos) << world;

  // An empty game directory: nothing found, nothing refused.
  removetree(dir + "/g");
  ASSERT_EQ(mkdir((dir + "/g").c_str(), 0777), 0);
  ASSERT_EQ(checkgamefiles("g"), 1);
  // The counters must start afresh in each run; otherwise the 7 and 5 from above would still be
  // there.
  EXPECT_EQ(verifiedfiles, 0);
  EXPECT_EQ(refusedfiles, 0);
}

}  // namespace

#include <filesystem>

#include "tests/fuzz/targets.h"

namespace {

// Every input the fuzz targets ever stored is read again without a stop;
// every file under the regression directory belongs to a target and is read.
TEST(GameFileFuzz, FuzzRegressions) {
  namespace fs = std::filesystem;
  const fs::path top = fs::path(VYR2_SOURCE_DIR) / "tests/fuzz/regress";
  ASSERT_TRUE(fs::is_directory(top)) << top;
  // Counted over the whole tree, while the loop below reads only files directly inside a target's
  // directory. A misspelt directory or a file nested too deep makes the two counts differ.
  int present = 0;
  for (const auto& e : fs::recursive_directory_iterator(top))
    if (e.is_regular_file() && e.path() != top / "README.md") present++;
  // Fatal stops have to become exceptions here too, or one bad input would end the test program
  // and the remaining files would go unread.
  setfatalcatch(1);
  resetgame(1);
  int replayed = 0;
  for (int t = 0; t < fz_count; t++) {
    const fs::path dir = top / fuzzname[t];
    if (!fs::is_directory(dir)) continue;  // no input kept for this target yet
    for (const auto& e : fs::directory_iterator(dir)) {
      if (!e.is_regular_file()) continue;
      auto v = slurp(e.path().string());
      EXPECT_NO_THROW(fuzzone(t, v.data(), v.size())) << e.path();
      replayed++;
    }
  }
  EXPECT_EQ(replayed, present) << "files under " << top << " outside a target's directory";
  // Short and empty inputs to every target.
  const uint8_t small[4] = {29, 0xff, 0xff, 0xff};
  for (int t = 0; t < fz_count; t++)
    for (size_t n = 0; n <= 4; n++) EXPECT_NO_THROW(fuzzone(t, small, n)) << fuzzname[t];
  setfatalcatch(0);
  // fuzzone sets this global from the input's first byte and does not restore it, so later tests
  // would otherwise run under a leftover version.
  fileversion = gamefileversion;
}

}  // namespace
