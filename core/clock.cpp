// Millisecond clocks on the monotonic clock.
#include "core/clock.h"

#include <chrono>
#include <thread>

using monoclock = std::chrono::steady_clock;

static const monoclock::time_point programstart = monoclock::now();
static uint32_t tickbase = 0;

// The platform-style tick counter: milliseconds since program start, 32 bits.
static uint32_t platformticks() {
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(monoclock::now() - programstart).count();
  return static_cast<uint32_t>(static_cast<uint64_t>(ms));
}

void initticks() { tickbase = platformticks(); }

uint32_t getticks() { return platformticks() - tickbase; }

int32_t clockms() { return static_cast<int32_t>(platformticks()); }

void mysleep(int32_t ms) {
  if (ms < 0) ms = 0;
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}
