// The orders intake: which orders files the host takes, the message a
// refused one earns, and that a refused file leaves the world as if there
// had been none.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "core/options.h"
#include "core/tables.h"
#include "core/textutil.h"
#include "host/orders.h"
#include "tests/fileutil.h"
#include "tests/hostgame.h"

namespace {

namespace fs = std::filesystem;

// Runs whole host turns on a saved game whose orders file for one nation has been spoiled in some
// way, and reads the result from the messages, stats.txt and the world file. For a refused file
// the turn is run a second time from the same start without the file, and both worlds must be
// equal byte for byte. This works only because a turn hosted twice from the same files gives the
// same world. The texts below are compared whole, so they must match the host's wording exactly.
constexpr const char* nofile =
    "Stale Turn\n\nYou had no 2h file. You have not given any new orders this last turn.";
constexpr const char* othergame =
    "Stale Turn\n\nYour 2h file was from another saved game. You have not given any new orders "
    "this last turn.";
constexpr const char* tooold =
    "Stale Turn\n\nYour 2h file was too old. You have not given any new orders this last turn.";
constexpr const char* tooshort =
    "Stale Turn\n\nYour 2h file was too short and could not be used. You have not given any new "
    "orders this last turn.";
constexpr const char* wrongpass =
    "Stale Turn\n\nYour 2h file had an incorrect password. You have not given any new orders this "
    "last turn.";
constexpr const char* corrupt =
    "Corrupted 2h file\n\nYour 2h file containing all your orders was corrupted. Your orders have "
    "not been executed.";

class HostIntake : public HostGameTest {
 public:
  // Cuts a file to n bytes.
  static void cut(const std::string& p, off_t n) { ASSERT_EQ(truncate(p.c_str(), n), 0); }
  // Flips one byte in the middle of a file.
  static void flip(const std::string& p) {
    std::vector<unsigned char> b = slurp(p);
    // More than 100 bytes put the middle well past the 20 that the cut header case keeps.
    ASSERT_GT(b.size(), 100u);
    // Xor with a value other than 0 changes the byte whatever it was.
    b[b.size() / 2] ^= 0x5a;
    FILE* f = fopen(p.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    fwrite(b.data(), 1, b.size(), f);
    fclose(f);
  }
  // A living unit of nation k.
  static int32_t unitof(int32_t k) {
    for (int32_t u = 0; u <= highestunit; u++)
      if (unit[u].hp > 0 && unit[u].owner == k && unit[u].cnr < 0) return u;
    return -1;
  }
  static int32_t comof(int32_t k) {
    for (int32_t c = 0; c <= highestcom; c++)
      if (com[c].unr >= 0 && unit[com[c].unr].owner == k && unit[com[c].unr].hp > 0) return c;
    return -1;
  }
};

struct intakecase {
  const char* name;
  const char* message;  // nullptr: taken, no stale message
  std::function<void(HostIntake&)> make;  // leaves nation 0's orders file as the case has it
};

TEST_F(HostIntake, EachCaseGetsItsMessageAndARefusalLeavesTheWorldAsWithoutTheFile) {
  // The turn overwrites the save directory, so an untouched copy is kept to start each case from.
  const std::string start = path("start");
  fs::copy(path("save"), start, fs::copy_options::recursive);
  const std::string o = ordersfile(0);
  // Files cut to 9 and to 20 bytes are both useless but earn different messages: the first is too
  // short, the second corrupted. The later cases are written as proper files whose contents break
  // a rule, such as a unit of nation 1 claimed by nation 0.
  const intakecase cases[] = {
      {"good", nullptr, [](HostIntake&) {}},
      {"another game", othergame, [](HostIntake& t) { t.writeordersfor(0, t.turn, 999); }},
      {"missing", nofile, [o](HostIntake&) { unlink(o.c_str()); }},
      {"old", tooold, [](HostIntake& t) { t.writeordersfor(0, t.turn - 1, gamenbr); }},
      {"wrong password", wrongpass,
       [](HostIntake& t) { t.writeorders(0, [] { mystrncpy(passwords[0], "guess", passlen); }); }},
      {"flipped byte", corrupt, [o](HostIntake&) { flip(o); }},
      {"cut header", corrupt, [o](HostIntake&) { cut(o, 20); }},
      {"nine bytes", tooshort, [o](HostIntake&) { cut(o, 9); }},
      {"another nation's realm", corrupt,
       [o](HostIntake& t) { fs::copy_file(t.ordersfile(1), o, fs::copy_options::overwrite_existing); }},
      {"another nation's unit", corrupt,
       [](HostIntake& t) { t.writeorders(0, [] { unit[unitof(1)].owner = 0; }); }},
      {"unknown order code", corrupt,
       [](HostIntake& t) { t.writeorders(0, [] { com[comof(0)].ordercode = 99; }); }},
      {"gift beyond the treasury", corrupt, [](HostIntake& t) {
         // One more than the treasury holds, the smallest gift that goes beyond it.
         t.writeorders(0, [] { pmsg[0][0] = pmsg_t{1, 1, "", (uint32_t)kingdom[0].gold + 1}; });
       }},
  };
  statfile = 1;
  for (const intakecase& c : cases) {
    SCOPED_TRACE(c.name);
    // Removed first, since a copy over it would leave files there that the last turn added.
    fs::remove_all(path("save"));
    fs::copy(start, path("save"), fs::copy_options::recursive);
    c.make(*this);
    hostturn();
    const std::vector<std::string> m = messages(0);
    const std::string stats = slurptext(file("stats.txt"));
    // All three results are read before the second run, which writes over them.
    const std::string world = slurptext(file("ftherlnd"));
    for (const std::string& s : m) {
      const bool stale = s.rfind("Stale Turn", 0) == 0 || s.rfind("Corrupted", 0) == 0;
      // An accepted file may still come with ordinary messages; only the two refusal headings are
      // ruled out.
      if (!c.message) EXPECT_FALSE(stale) << s;
    }
    if (!c.message) {
      EXPECT_NE(stats.find("Abysia played this turn\n"), std::string::npos) << stats;
      continue;
    }
    EXPECT_NE(std::find(m.begin(), m.end(), c.message), m.end());
    EXPECT_NE(stats.find("Abysia didn't play this turn\n"), std::string::npos) << stats;
    // The same turn without nation 0's file.
    fs::remove_all(path("save"));
    fs::copy(start, path("save"), fs::copy_options::recursive);
    // In the missing case this repeats the same turn, which checks that hosting it twice gives the
    // same world.
    unlink(o.c_str());
    hostturn();
    // Inside EXPECT_TRUE a difference is reported without printing two whole world files.
    EXPECT_TRUE(slurptext(file("ftherlnd")) == world);
  }
}

TEST_F(HostIntake, AComputerNationsFileIsReadOnlyWithComptrnAndMissingItEarnsNoMessage) {
  // The test needs nation 2 to have no file from the start.
  ASSERT_EQ(access(ordersfile(2).c_str(), F_OK), -1);
  // With comptrn set the host looks for the file of a computer nation, and the stale message must
  // still stay away. It is a global, so it is cleared at the end.
  comptrn = 1;
  hostturn();
  for (const std::string& s : messages(2)) EXPECT_NE(s.rfind("Stale Turn", 0), 0u) << s;
  comptrn = 0;
}

TEST_F(HostIntake, AnEmptyPasswordTakesAnyPasswordInTheFile) {
  // The file carries a password while nation 1 has none in the game, so there is nothing for it to
  // differ from.
  writeorders(1, [] { mystrncpy(passwords[1], "anything", passlen); });
  statfile = 1;
  hostturn();
  EXPECT_NE(slurptext(file("stats.txt")).find("Atlantis played this turn\n"), std::string::npos);
}

}  // namespace
