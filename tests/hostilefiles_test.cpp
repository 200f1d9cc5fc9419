// Game files, reports, replays and the configuration file against what a
// hostile user plants: links at the temporary names the writers once used
// (and at the real names), and pipes, directories and devices where a
// reader expects a file.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>

#include "core/config.h"
#include "core/files.h"
#include "core/gamefile.h"
#include "core/options.h"
#include "core/records.h"
#include "core/replay.h"
#include "core/serial.h"
#include "core/turnfiles.h"
#include "tests/hostilefiles.h"
#include "tests/testutil.h"

namespace {

class HostileFiles : public GameDirTest {
 protected:
  HostileFiles() : GameDirTest("hostile") {}
  std::string at(const std::string& name) const { return dir + "/" + name; }
  void plant(const std::string& link, const std::string& target) {
    ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0) << link;
  }
};

// Every writer with a link at its old temporary name, and one with a link
// at the real name: the link's target keeps its bytes, the files are
// written whole and are plain files that read back.
TEST_F(HostileFiles, WritersNeverFollowAPlantedLink) {
  spit(at("victim"), {'p', 'r', 'e', 'c', 'i', 'o', 'u', 's'});
  const std::string victim = at("victim");
  mkdir(at("g").c_str(), 0777);
  for (const char* old : {"g/abysia.trn.tmp", "g/abysia.2h.tmp", "g/ftherlnd.tmp", "g/abysia.chk.new",
                          "g/atlantis.chk.new", "g/ftherlnd.chk.new", "0_0.vcr.tmp", "g/copy.2h.tmp",
                          "g/atlantis.trn"})
    plant(at(old), victim);
  plant(at("vyr2config." + std::to_string(getpid()) + ".tmp"), victim);
  plant(at("vyr2config.new"), victim);

  // A replay, so that nation 0's turn file carries one.
  FILE* v = crvcr(0, w.capital[1], 1, 0, 0, 4242, 0, 0, 0);
  ASSERT_NE(v, nullptr);
  writechecksums(v);
  closegamefile(v, 0);
  for (int p : {0, 1}) {
    FILE* f = createfileheader("g", 7, 2, 1, p, "", 0);
    putturndata(p, f);
    closegamefile(f, 1);
  }
  create2hfile(0, "g", 2, 7);
  create2hfile(1, "g", 2, 7);
  FILE* f = createfileheader("g", 7, 2, 1, -1, "", 0);
  putfather(f);
  closegamefile(f, 0);
  std::vector<unsigned char> plain = {'a', 'b', 'c'};
  spit(at("g/copy.2h"), plain);
  addcrc(at("g/copy.2h").c_str());
  ASSERT_EQ(checkgamefiles("g"), 1);
  writeconfig();

  EXPECT_EQ(slurptext(victim), "precious");
  for (const char* name : {"0_0.vcr", "g/abysia.trn", "g/atlantis.trn", "g/abysia.2h", "g/atlantis.2h",
                           "g/ftherlnd", "g/copy.2h", "g/abysia.chk", "g/atlantis.chk", "g/ftherlnd.chk",
                           "vyr2config"})
    EXPECT_TRUE(isplainfile(at(name))) << name;
  for (const char* name : {"g/abysia.trn", "g/atlantis.trn", "g/abysia.2h", "g/copy.2h"})
    EXPECT_EQ(checkcrc(at(name).c_str()), 1) << name;
  EXPECT_EQ(slurptext(at("g/abysia.chk")), "2h file is OK!\n  gamenbr 7\n  turnnbr 2\n");
  EXPECT_EQ(slurptext(at("g/ftherlnd.chk")), "Fatherland file\n  gamenbr 7\n  turnnbr 2\n");

  int turn;
  char pass[passlen];
  resetgame(1);
  f = readfileheader("g", 7, 2, 1, 0, &turn, pass);
  ASSERT_NE(f, nullptr);
  ASSERT_EQ(getturndata(0, f), 1) << readfail;
  fseek(f, turnbodyend, SEEK_SET);
  EXPECT_EQ(findvcr(0, f), 1);
  fclose(f);
  resetconfig();
  readconfig();
  EXPECT_EQ(gfxdetail, -1);  // read back from the written file
}

// A pipe, a directory and a device given as the world file, a nation's
// turn file (which carries the replays) and its orders file: refused at
// once, with the reason, and left where they are.
TEST_F(HostileFiles, GameFilesThatAreNotRegularFilesAreRefused) {
  mkdir(at("g").c_str(), 0777);
  struct kind {
    const char* name;
    int realm, tflag;
    const char* report;
  } kinds[] = {{"g/ftherlnd", -1, 1, "ftherlnd.chk"}, {"g/abysia.trn", 0, 1, nullptr},
               {"g/atlantis.2h", 1, 0, "atlantis.chk"}};
  for (const kind& k : kinds)
    for (const char* thing : {"pipe", "directory", "/dev/null", "/dev/zero"}) {
      const std::string path = at(k.name), what = std::string(k.name) + " as " + thing;
      std::unique_ptr<fifoguard> pipe;
      if (std::string(thing) == "pipe") {
        pipe = std::make_unique<fifoguard>(path);
        ASSERT_TRUE(pipe->ok()) << what;
      } else if (std::string(thing) == "directory") {
        ASSERT_EQ(mkdir(path.c_str(), 0777), 0) << what;
      } else {
        plant(path, thing);
      }
      int turn = -1;
      char pass[passlen];
      EXPECT_EQ(readfileheader("g", 0, -1, k.tflag, k.realm, &turn, pass), nullptr) << what;
      EXPECT_EQ(rfherror, 0) << what;
      EXPECT_EQ(std::string(openfail), "not a regular file: " + path) << what;
      EXPECT_EQ(checkcrc(path.c_str()), 0) << what;
      EXPECT_EQ(fatalof([&] { addcrc(path.c_str()); }), "addcrc: can't open " + path + ": not a regular file")
          << what;
      // Verification reports the world and orders files it cannot read and
      // goes on; a turn file is not one it checks.
      ASSERT_EQ(checkgamefiles("g"), 1) << what;
      std::set<std::string> want{k.name + 2};
      if (k.report) {
        want.insert(k.report);
        EXPECT_EQ(slurptext(at(std::string("g/") + k.report)), "Error: cannot read the file\n") << what;
      }
      EXPECT_EQ(entries(at("g")), want) << what;
      if (k.report) unlink(at(std::string("g/") + k.report).c_str());
      struct stat st;
      ASSERT_EQ(lstat(path.c_str(), &st), 0) << what;
      if (pipe) {
        EXPECT_TRUE(S_ISFIFO(st.st_mode)) << what;
      } else if (std::string(thing) == "directory") {
        EXPECT_TRUE(S_ISDIR(st.st_mode)) << what;
      }
      pipe.reset();
      if (rmdir(path.c_str()) != 0) unlink(path.c_str());
    }
}

// The configuration file as a pipe, a directory or a device: the defaults
// stay and the thing is neither read nor removed.
TEST_F(HostileFiles, ConfigurationThatIsNotARegularFileKeepsTheDefaults) {
  const std::string path = at("vyr2config");
  for (const char* thing : {"pipe", "directory", "/dev/zero"}) {
    std::unique_ptr<fifoguard> pipe;
    if (std::string(thing) == "pipe") {
      pipe = std::make_unique<fifoguard>(path);
      ASSERT_TRUE(pipe->ok());
    } else if (std::string(thing) == "directory") {
      ASSERT_EQ(mkdir(path.c_str(), 0777), 0);
    } else {
      plant(path, thing);
    }
    resetconfig();
    fsw = 1234;
    readconfig();
    EXPECT_EQ(fsw, 1234) << thing;
    EXPECT_EQ(gfxdetail, -1) << thing;
    struct stat st;
    EXPECT_EQ(lstat(path.c_str(), &st), 0) << thing << " was removed";
    pipe.reset();
    if (rmdir(path.c_str()) != 0) unlink(path.c_str());
  }
}

// A write that cannot be finished stops with the path and the reason and
// leaves no temporary and no changed file behind.
TEST_F(HostileFiles, FailedGameFileWritesNameThePathAndTheReason) {
  mkdir(at("g").c_str(), 0777);
  mkdir(at("g/abysia.trn").c_str(), 0777);
  FILE* f = createfileheader("g", 1, 1, 1, 0, "", 0);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(fatalof([&] { closegamefile(f, 1); }),
            "Write error! Disc full??? " + at("g/abysia.trn") + ": Is a directory");
  EXPECT_EQ(entries(at("g")), std::set<std::string>{"abysia.trn"});
  EXPECT_TRUE(entries(at("g/abysia.trn")).empty());

  // A fatal stop while a file is being written drops its temporary.
  f = createfileheader("g", 1, 1, 1, 1, "", 0);
  ASSERT_NE(f, nullptr);
  fatalof([] { fatal("elsewhere"); });
  EXPECT_EQ(entries(at("g")), std::set<std::string>{"abysia.trn"});

  spit(at("h"), {'x'});  // a file where the game directory should be
  EXPECT_EQ(fatalof([] { createfileheader("h", 1, 1, 1, 0, "", 0); }),
            "cfh: can't open " + at("h/abysia.trn") + ": Not a directory");
  EXPECT_EQ(fatalof([&] { addcrc(at("none").c_str()); }),
            "addcrc: can't open " + at("none") + ": No such file or directory");
  snprintf(temppath, pathlen, "%s/notthere", dir.c_str());
  EXPECT_EQ(fatalof([] { crvcr(0, 1, 1, 0, 0, 1, 0, 0, 0); }),
            "crvcr: can't open " + at("notthere/0_0.vcr") + ": No such file or directory");
}

}  // namespace
