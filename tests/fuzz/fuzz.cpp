// libFuzzer entry for one reader, chosen at build time by VYR2_FUZZ_TARGET.
// Fatal stops are caught in-process; every one is a finding (abort).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "core/records.h"
#include "core/runtime.h"
#include "tests/fuzz/targets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static int started = 0;
  if (!started) {
    resetgame(1);
    started = 1;
  }
  setfatalcatch(1);
  try {
    fuzzone(VYR2_FUZZ_TARGET, data, size);
  } catch (const fatal_stop& e) {
    fprintf(stderr, "fuzz: fatal stop: %s\n", e.what());
    abort();
  }
  return 0;
}
