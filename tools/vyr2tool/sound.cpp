/*
 * Turns one row of the sample table into a WAV file. The row's file is read whole from the data
 * directory, decoded to samples at the mixer's rate and wrapped as WAV bytes in memory. The output
 * is opened only after all that has succeeded, so a missing or refused sample creates nothing. Bad
 * arguments end with 2, later failures with 1.
 */
#include "tools/vyr2tool/sound.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "art/samples.h"
#include "core/files.h"
#include "core/config.h"
#include "core/tables.h"

static int soundusage() {
  fprintf(stderr, "usage: vyr2tool sound N OUT.wav [--data DIR]\n");
  return 2;
}

// One line on stderr; exit status 1.
static int soundfail(const char* what) {
  fprintf(stderr, "vyr2tool sound: %s\n", what);
  return 1;
}

// The whole file into v: 1, or 0 with openfail or errno telling why.
static int readwhole(const char* path, std::vector<uint8_t>* v) {
  FILE* f = openforreading(path);
  if (!f) return 0;
  uint8_t buf[65536];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, f)) > 0) v->insert(v->end(), buf, buf + n);
  // fread returns 0 at the end and on an error alike; ferror tells them apart and must be asked
  // before fclose.
  const int bad = ferror(f);
  fclose(f);
  return !bad;
}

// Sample N as the mixer plays it (mono, 16-bit, 22050 Hz) written to OUT
// for keeps.
int tool_sound(int argc, char** argv) {
  const char *num = nullptr, *out = nullptr, *data = nullptr;
  for (int i = 1; i < argc; i++) {
    if (std::strcmp(argv[i], "--data") == 0 && i + 1 < argc) data = argv[++i];
    else if (!num) num = argv[i];
    else if (!out) out = argv[i];
    else return soundusage();
  }
  if (!num || !out) return soundusage();
  char* end = nullptr;
  const long n = strtol(num, &end, 10);
  // An empty N would otherwise pass as 0; 12x stops at the x and is refused as well.
  if (*num == 0 || *end != 0 || n < 0 || n >= maxsamples) return soundusage();
  setpaths();
  // snprintf returns the length it needed, so a result of the buffer's size or more means the path
  // was cut.
  if (data && snprintf(datapath, sizeof datapath, "%s", data) >= (int)sizeof datapath)
    return soundfail(toolongtext(data));
  const sample_t& row = sample[n];
  char path[maxpath];
  if (snprintf(path, sizeof path, "%s/%s", datapath, row.file) >= (int)sizeof path) return soundfail(toolongtext(path));
  std::vector<uint8_t> bytes;
  if (!readwhole(path, &bytes))
    return soundfail(openfail[0] ? openfail : pathfailtext("cannot read", path, strerror(errno)));
  if (bytes.empty()) return soundfail(pathfailtext("cannot load sound file", path, "empty"));
  std::vector<int16_t> s;
  const char* why = "";
  if (!decodesample(bytes.data(), (int32_t)bytes.size(), row.bits, row.rate, &s, &why))
    return soundfail(pathfailtext(why, path, "refused"));
  const std::vector<uint8_t> wav = wavfile(s, mixrate);
  FILE* f = openforkeeps(out);
  if (!f) return soundfail(pathfailtext("cannot create", out, strerror(errno)));
  if (fwrite(wav.data(), 1, wav.size(), f) != wav.size()) {
    // errno is saved before the cleanup can change it; a short write that left it at 0 is reported
    // as EIO.
    const int e = errno ? errno : EIO;
    abandonkeeps(f);
    return soundfail(pathfailtext("cannot write", out, strerror(e)));
  }
  if (!commitkeeps(f)) return soundfail(pathfailtext("cannot write", out, strerror(errno)));
  printf("sample %ld (%s): %zu samples, %.2f s\n", n, row.file, s.size(), (double)s.size() / mixrate);
  return 0;
}
