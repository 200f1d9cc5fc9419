// Writes the seed corpus of every fuzz target from a fixture game
// directory: seeds GAMEDIR OUTDIR (OUTDIR/<target>/ must exist).
#include <cstdio>
#include <string>
#include <vector>

#include "core/gamefile.h"
#include "core/listio.h"
#include "core/recio.h"
#include "core/records.h"
#include "core/replay.h"
#include "core/rnd.h"
#include "core/serial.h"
#include "core/turnfiles.h"
#include "world/garrison.h"
#include "world/startarmy.h"
#include "tests/fileutil.h"
#include "tests/fuzz/targets.h"

// One seed: the version byte (for body targets) and the bytes from..to.
static void seed(const std::string& out, int target, const char* name,
                 const std::vector<unsigned char>& v, size_t from, size_t to) {
  std::string path = out + "/" + fuzzname[target] + "/" + name;
  FILE* f = fopen(path.c_str(), "wb");
  if (!f) return;
  if (target != fz_header && target != fz_mod) fputc(gamefileversion - oldestfileversion, f);
  if (to > from) fwrite(v.data() + from, 1, to - from, f);
  fclose(f);
}

// Offset of the body of a game file (after its header); 0 when not one.
static long bodyof(const std::string& path) {
  FILE* f = fopen(path.c_str(), "rb");
  if (!f) return 0;
  int turn;
  char pass[passlen], name[256];
  long at = readheaderstream(f, 0, -1, -1, &turn, pass, name, sizeof name) ? ftell(f) : 0;
  fclose(f);
  return at;
}

// 1 for a kingdom with a controller: the fixture's nations and the
// independents.
static int inplay(int32_t k) { return kingdom[k].controller != ctl_none; }

// The world body as putfather writes it, with only the kingdoms in play
// (and their Vyrlance records and books) in its kingdom lists.
static std::vector<unsigned char> compactworld() {
  FILE* f = tmpfile();
  if (!f) return {};
  put_gameinfo(f);
  put_string(global_mappic, f);
  fputfloat(mapimgscale, f);
  putlist(f, listlen(highestland, maxlands), put_land);
  putlist(f, maxkingdoms, put_kingdom, inplay);
  putlist(f, listlen(highestunit, maxunits), put_unit);
  putlist(f, listlen(highestcom, maxcoms), put_com);
  putlist(f, maxkingdoms, put_vyr, inplay);
  putlist(f, maxkingdoms, put_spellbook, inplay);
  putlist(f, maxmercs, put_merc, [](int32_t i) { return merc[i].mcnr >= 0; });
  putmany(mercsused, 1, mercbands, f);
  putlist(f, listlen(highestench, maxench), put_ench, [](int32_t i) { return ench[i].espell > 0; });
  for (int i = 0; i < gameinfo.hofsize && i < maxhof; i++) put_hofentry(i, f);
  put_itemsinplay(f);
  put_warmatrix(f);
  fputint(highestusedhero, f);
  putmany(usedheroes, 2, highestusedhero + 1, f);
  for (int i = 0; i < maxkingdoms; i++) put_chainstring(passwords[i], f);
  put_endstats(f);
  fputint(headercheck, f);
  fflush(f);
  long n = ftell(f);
  rewind(f);
  std::vector<unsigned char> v(n > 0 ? n : 0);
  size_t got = fread(v.data(), 1, v.size(), f);
  fclose(f);
  v.resize(got);
  return v;
}

int main(int argc, char** argv) {
  if (argc != 3) {
    fprintf(stderr, "usage: seeds GAMEDIR OUTDIR\n");
    return 2;
  }
  std::string dir = argv[1], out = argv[2];
  resetgame(1);
  const char* files[] = {"ftherlnd", "abysia.trn", "atlantis.trn", "abysia.2h", "atlantis.2h"};
  for (const char* name : files) {
    std::string path = dir + "/" + name;
    std::vector<unsigned char> v = slurp(path);
    long body = bodyof(path);
    if (v.empty() || body == 0) {
      fprintf(stderr, "seeds: %s is not a game file\n", path.c_str());
      return 1;
    }
    seed(out, fz_header, name, v, 0, v.size());
    std::string n(name);
    if (n == "ftherlnd") {
      seed(out, fz_world, name, v, body, v.size());
      seed(out, fz_battle, name, v, body, v.size());
    } else if (n.size() > 3 && n.compare(n.size() - 3, 3, ".2h") == 0) {
      seed(out, fz_orders, name, v, body, v.size() - 2);
    } else {
      seed(out, fz_turn, name, v, body, v.size() - 2);
      // The replays after the turn body.
      FILE* f = fopen(path.c_str(), "rb");
      fseek(f, body, SEEK_SET);
      fileversion = gamefileversion;
      resetgame(1);
      if (getturndata(0, f) && turnbodyend < (long)v.size() - 2)
        seed(out, fz_replay, name, v, turnbodyend, v.size() - 2);
      fclose(f);
    }
  }
  // The parked forces of a battle in land 2 of the fixture world.
  std::string world = dir + "/ftherlnd";
  FILE* f = fopen(world.c_str(), "rb");
  fseek(f, bodyof(world), SEEK_SET);
  resetgame(1);
  int ok = getfather(f);
  fclose(f);
  if (!ok) return 1;
  std::string path = out + "/tmpfl/forces";
  FILE* g = fopen(path.c_str(), "wb+");
  sf(2, g);
  fflush(g);
  long n = ftell(g);
  rewind(g);
  std::vector<unsigned char> v(n);
  size_t got = fread(v.data(), 1, n, g);
  fclose(g);
  seed(out, fz_tmpfl, "forces", v, 0, got);
  // Battles: the fixture world with the nations' start armies in their
  // capitals and garrisons in the independent lands, then nation 1 marching
  // on nation 0's capital and nation 0 on land 6; written with only the
  // kingdoms in play, so the fuzzer mutates a small file.
  seedrnd(1);
  for (int32_t k = 0; k < 3; k++) startforces(k);
  for (int32_t l = 4; l <= 6; l++) placegarrison(l, 4);
  const int32_t meet[2][3] = {{1, 2, 1}, {0, 1, 6}};  // owner, from, to
  for (const auto& m : meet) {
    for (int32_t u = 0; u <= highestunit; u++)
      if (unit[u].owner == m[0] && unit[u].lnr == m[1]) unit[u].lnr = (int16_t)m[2];
    std::string name = "meet" + std::to_string(m[2]);
    std::vector<unsigned char> w = compactworld();
    if (w.empty()) return 1;
    seed(out, fz_battle, name.c_str(), w, 0, w.size());
  }
  // A mod that keeps every reader busy.
  const std::string mod =
      "#modname \"Seed\"\n#version 1.2\n#description \"A seed\"\n"
      "#newweapon 600\n#name \"Club\"\n#dmg 5\n#range 3\n#flyspr 3 2\n#end\n"
      "#newarmor 200\n#prot 4\n#type 4\n#end\n"
      "#newmonster 1500\n#name \"Beast\"\n#hp 20 #mr 12\n#weapon \"Club\"\n#armor \"Nothing\"\n"
      "#fireres 50\n#magicskill 2 3\n#gemprod 1 2\n#shapechange 5\n#descr \"Big\"\n#goodleader\n#end\n"
      "#selectspell \"Nothing\"\n#end\n#selectitem \"No Item\"\n#end\n"
      "#selectnametype 100\n#addname \"Zed\"\n#clear\n#end\n"
      "#selectnation 1\n#name \"N\"\n#color 0.1 0.2 0.3\n#clearrec\n#addrecunit 1500\n#addreccom 5\n"
      "#startsite \"x\"\n#defmult1 30\n#end\n#poppergold 300\n";
  const std::vector<unsigned char> mv(mod.begin(), mod.end());
  seed(out, fz_mod, "all", mv, 0, mv.size());
  return 0;
}
