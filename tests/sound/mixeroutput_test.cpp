// The mixer on a running device: the dummy driver calling back while the
// main thread plays, fades, stops and chains (the thread-sanitizer run),
// and the disk driver writing the exact mix of a scripted sequence.
#include <unistd.h>

#include <chrono>
#include <thread>

#include "tests/sound/soundfixture.h"

// Waits up to a few seconds for every channel to end; 1 when they did.
static int waitsilent() {
  for (int i = 0; i < 1000; i++) {
    if (!sound_isplaying(-1)) return 1;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return 0;
}

TEST_F(mixerdevice, CallbackRunsBesideTheMainThread) {
  if (!getenv("SDL_AUDIODRIVER")) setenv("SDL_AUDIODRIVER", "dummy", 1);
  putconstant(row_impact, 3000, 300);
  putconstant(row_iron, 2000, 30000);
  putconstant(row_themea, 1000, 700);
  putconstant(row_themeb, 1100, 500);
  putconstant(row_themec, 1200, 900);
  ASSERT_EQ(sound_init(1, dir.c_str()), 1);
  // A short sample ends by itself: the callback is running.
  ASSERT_GE(sound_play(row_impact, 255, 128, 0), 0);
  EXPECT_EQ(waitsilent(), 1);
  for (int i = 0; i < 200; i++) {
    const int ch = sound_play(i % 3 ? row_iron : row_themea, 1 + i % 255, i % 256, i % 5 == 0);
    if (i % 7 == 0) sound_fade(row_iron, -1, 0, -4.0f);
    if (i % 11 == 0) sound_stop(row_themea);
    if (ch >= 0 && i % 13 == 0) sound_setchannel(ch, 100, 30);
    sound_setvolume(i % 100);
    sound_isplaying(row_themeb);
    if (i % 17 == 0) sound_freeall();
    std::this_thread::sleep_for(std::chrono::microseconds(300));
  }
  sound_stop(-1);
  EXPECT_FALSE(sound_isplaying(-1));
}

// The disk driver's file: the silence before, each sample played once
// with its exact values, and silence between and after.
TEST_F(mixerdevice, DiskDriverWritesTheExactMix) {
  putconstant(row_impact, 8000, 5000);
  put(row_sword, std::vector<uint8_t>(300, 40));  // 8-bit, doubled: 600 samples
  const std::string out = dir + "/mix.raw";
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", out.c_str(), 1);
  setenv("SDL_DISKAUDIODELAY", "2", 1);
  ASSERT_EQ(sound_init(1, dir.c_str()), 1);
  sound_setvolume(100);
  ASSERT_GE(sound_play(row_impact, 255, 128, 0), 0);
  ASSERT_EQ(waitsilent(), 1);
  ASSERT_GE(sound_play(row_sword, 255, 0, 0), 0);
  ASSERT_EQ(waitsilent(), 1);
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  sound_close();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  setenv("SDL_AUDIODRIVER", "dummy", 1);

  const std::vector<unsigned char> raw = slurp(out);
  ASSERT_GE(raw.size(), 4u * 5600);
  EXPECT_EQ(raw.size() % 4096, 0u);  // whole 1024-frame buffers
  std::vector<int16_t> m(raw.size() / 2);
  decode16(raw.data(), (int32_t)m.size(), m.data());
  // Runs of equal non-silent frames, in order.
  struct run {
    int16_t left, right;
    size_t frames;
  };
  std::vector<run> runs;
  for (size_t f = 0; f < m.size() / 2; f++) {
    const int16_t l = m[2 * f], r = m[2 * f + 1];
    if (l == 0 && r == 0) {
      if (!runs.empty() && runs.back().frames) runs.push_back({0, 0, 0});
      continue;
    }
    if (runs.empty() || runs.back().frames == 0 || runs.back().left != l || runs.back().right != r) {
      if (!runs.empty() && runs.back().frames == 0) runs.pop_back();
      runs.push_back({l, r, 0});
    }
    runs.back().frames++;
  }
  if (!runs.empty() && runs.back().frames == 0) runs.pop_back();
  const int32_t s = 8000 * 32 * 255 / 256;
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0].left, 127 * s / 4096);
  EXPECT_EQ(runs[0].right, s / 32);
  EXPECT_EQ(runs[0].frames, 5000u);
  EXPECT_EQ(runs[1].left, fullside(40 * 256));
  EXPECT_EQ(runs[1].right, 0);
  EXPECT_EQ(runs[1].frames, 600u);
}

// Without a usable driver sound stays off with the message, and every play
// is refused at once.
TEST_F(mixerdevice, NoDeviceRunsSilent) {
  putconstant(row_impact, 1000, 100);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  setenv("SDL_AUDIODRIVER", "nosuchdriver", 1);
  testing::internal::CaptureStdout();
  EXPECT_EQ(sound_init(1, dir.c_str()), 0);
  const std::string said = testing::internal::GetCapturedStdout();
  EXPECT_TRUE(said == "SDL_Init audio error\n" || said == "SDL_OpenAudio: No available audio device\n") << said;
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  EXPECT_FALSE(soundopen());
  EXPECT_EQ(sound_play(row_impact, 255, 128, 0), -1);
  EXPECT_EQ(samplestates[row_impact].state, ss_none);
  EXPECT_FALSE(sound_isplaying(-1));
  sound_fade(-1, -1, 0, -1.0f);
  sound_stop(-1);
}
