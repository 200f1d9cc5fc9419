// vyr2tool replays: every replay of a file fought again against its checksums.
#include "tools/vyr2tool/replays.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "battle/scenario.h"
#include "core/config.h"
#include "core/files.h"
#include "core/gamefile.h"
#include "core/recio.h"
#include "core/records.h"
#include "core/replay.h"
#include "core/runtime.h"
#include "core/serial.h"
#include "core/tempdir.h"
#include "core/turnfiles.h"

namespace {

constexpr const char* vcrmarkertext = "_vcr_VCR";

// "vyr2tool replays: path: why" on stderr; exit code 1.
int replaysfail(const char* path, const char* why) {
  fprintf(stderr, "vyr2tool replays: %s: %s\n", path, why);
  return 1;
}

// One replay found in the file: where its bytes lie and what it holds.
struct found {
  long from, to;
  int32_t land, seed;
};

// Where the replays start: 0 in a replay file, after the body in a turn
// file. -1 after the refusal's message.
long replaystart(const char* path, FILE* f) {
  char start[8] = {0};
  const size_t got = fread(start, 1, 8, f);
  rewind(f);
  if (got == 8 && memcmp(start, vcrmarkertext, 8) == 0) return 0;
  int turn = 0;
  char pass[passlen], name[256];
  const long at = ftell(f);
  if (!readheaderstream(f, 0, -1, -1, &turn, pass, name, sizeof name)) {
    replaysfail(path, rfherror == rfhnotgamefile ? "neither a turn file nor a replay" : "damaged header");
    return -1;
  }
  // The realm and turn-file flag of the header, as dump reads them.
  const long body = ftell(f);
  fseek(f, at + 6, SEEK_SET);
  int32_t h[8];
  for (int32_t& x : h) x = fgetint(f);
  fseek(f, body, SEEK_SET);
  const int32_t realm = h[5], tflag = h[3];
  if (!tflag || realm < 0 || realm >= maxplayers) {
    replaysfail(path, "neither a turn file nor a replay");
    return -1;
  }
  if (!checkcrc(path)) {
    replaysfail(path, "checksum does not hold");
    return -1;
  }
  resetgame(1);
  if (!getturndata(realm, f)) {
    replaysfail(path, readfail);
    return -1;
  }
  return turnbodyend;
}

// Every replay from start on, read whole to find where the next begins:
// 1, or 0 after the refusal's message.
int findall(const char* path, FILE* f, long start, std::vector<found>* out) {
  fseek(f, start, SEEK_SET);
  while (findvcr(0, f)) {
    found r{ftell(f) - 4, 0, 0, 0};
    vcrparams vp{};
    vcrextra extra;
    if (!readvcr(&vp, 1, f) || readchecksums(f) == -2) return replaysfail(path, readfail), 0;
    readvcrextra(f, &extra);
    r.to = ftell(f);
    r.land = vp.land;
    r.seed = vp.seed;
    out->push_back(r);
  }
  return 1;
}

// The bytes of one replay copied to a file of their own in the scratch
// directory: its path, or "" when it could not be written.
std::string copyout(FILE* f, const found& r, int32_t n) {
  const std::string to = std::string(temppath) + "/replay" + std::to_string(n) + ".vcr";
  std::vector<char> buf(static_cast<size_t>(r.to - r.from));
  fseek(f, r.from, SEEK_SET);
  if (fread(buf.data(), 1, buf.size(), f) != buf.size()) return "";
  FILE* g = fopen(to.c_str(), "wb");
  if (!g) return "";
  const int ok = fwrite(buf.data(), 1, buf.size(), g) == buf.size();
  if (fclose(g) != 0 || !ok) return "";
  return to;
}

// Fights the replays one by one: the exit code.
int fightall(const char* path, FILE* f, const std::vector<found>& all) {
  int rc = 0;
  for (size_t n = 0; n < all.size(); n++) {
    const found& r = all[n];
    const std::string copy = copyout(f, r, static_cast<int32_t>(n));
    if (copy.empty()) return replaysfail(temppath, "cannot write a replay copy");
    battleresult res{};
    const int32_t m = replaybattle(copy.c_str(), &res);
    remove(copy.c_str());
    if (m == -2) return replaysfail(path, "a replay that cannot be fought");
    if (m == -1) {
      printf("replay %zu land %d seed %d ok\n", n, r.land, r.seed);
    } else {
      printf("replay %zu land %d seed %d inconsistent %d\n", n, r.land, r.seed, m);
      rc = 1;
    }
    fflush(stdout);
  }
  return rc;
}

// Finds and fights the replays of the open file: the exit code.
int replaysof(const char* path, FILE* f) {
  fileversion = gamefileversion;
  const long start = replaystart(path, f);
  if (start < 0) return 1;
  std::vector<found> all;
  if (!findall(path, f, start, &all)) return 1;
  if (start == 0 && all.empty()) return replaysfail(path, "no replay");
  // The copies go into a scratch directory of this run's own, which every
  // way out removes.
  const char* env = getenv("TMPDIR");
  const char* base = env && env[0] ? env : "/tmp";
  if (!createscratchtemp(base, "vyr2rpl")) return replaysfail(base, strerror(errno));
  const int rc = fightall(path, f, all);
  cleantemp();
  return rc;
}

}  // namespace

// vyr2tool replays FILE: 0 all ok, 1 inconsistent or damaged, 2 usage.
int tool_replays(int argc, char** argv) {
  if (argc != 2 || argv[1][0] == '-') {
    fprintf(stderr, "usage: vyr2tool replays FILE\n");
    return 2;
  }
  const char* path = argv[1];
  setfatalcatch(1);
  try {
    setpaths();
    usebuiltdata();
    if (!fileexists("%s/plains.v3m", datapath)) return replaysfail(datapath, "no battle maps");
    FILE* f = openforreading(path);
    if (!f) return replaysfail(path, openreason);
    const int rc = replaysof(path, f);
    fclose(f);
    return rc;
  } catch (const fatal_stop&) {
    return 1;  // fatal has written its message on stderr
  }
}
