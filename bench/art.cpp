// Decodes every sprite of the 22 sprite files and the font once, from the
// generated data directory (build/gamedata, or the directory given), and
// prints the time it took.
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "art/trs.h"
#include "core/files.h"
#include "core/memory.h"

int main(int argc, char** argv) {
  const std::string dir = argc > 1 ? argv[1] : "build/gamedata";
  std::vector<std::vector<uint8_t>> files;
  // The index one past the sprite files stands for the font, so nsprfiles + 1 files are read.
  for (int i = 0; i <= nsprfiles; i++) {
    const std::string name = i < nsprfiles ? std::string(sprfilename[i]) + ".trs" : "smallfont.trs";
    const std::string path = dir + "/" + name;
    FILE* f = openforreading(path.c_str());
    if (!f) {
      fprintf(stderr, "bench_art: %s\n", openfail);
      return 1;
    }
    std::vector<uint8_t> v;
    uint8_t buf[65536];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0) v.insert(v.end(), buf, buf + n);
    fclose(f);
    files.push_back(std::move(v));
  }
  // The files are already in memory when the clock starts, so the figure covers decoding and not
  // reading.
  const auto t0 = std::chrono::steady_clock::now();
  long sprites = 0, pixels = 0, refused = 0;
  // One buffer serves every sprite, so its storage can be reused from one decode to the next.
  std::vector<uint8_t> rgba;
  for (const auto& f : files) {
    const int n = sfs(f.data(), static_cast<int32_t>(f.size()));
    for (int i = 0; i < n; i++) {
      trsentry e;
      // A refused sprite is counted and the loop goes on, so one run reports the total of
      // refusals.
      if (!trsrgba(f.data(), static_cast<int32_t>(f.size()), i, &rgba, &e)) refused++;
      sprites++;
      pixels += static_cast<long>(e.width) * e.height;
    }
  }
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  printf("decoded %ld sprites (%ld pixels, %ld refused) of %d files in %.1f ms\n", sprites, pixels, refused,
         nsprfiles + 1, ms);
  // Any refused sprite makes the exit status 1, which lets a script use the run as a check of the
  // data.
  return refused ? 1 : 0;
}
