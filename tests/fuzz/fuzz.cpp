// libFuzzer entry for one reader, chosen at build time by VYR2_FUZZ_TARGET.
#include <cstddef>
#include <cstdint>

#include "core/records.h"
#include "tests/fuzz/targets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static int started = 0;
  if (!started) {
    resetgame(1);
    started = 1;
  }
  fuzzone(VYR2_FUZZ_TARGET, data, size);
  return 0;
}
