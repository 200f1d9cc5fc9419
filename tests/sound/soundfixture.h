// A private sound directory and the mixer opened on SDL's dummy driver,
// with helpers that write sample files and mix buffers directly.
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "art/samples.h"
#include "core/runtime.h"
#include "core/tables.h"
#include "gfx/sound.h"
#include "gfx/soundstate.h"
#include "tests/fileutil.h"

// Rows of the sample table the tests use.
constexpr int32_t row_impact = 84, row_iron = 86, row_sword = 8, row_club = 0, row_click = 5, row_arme = 77;
constexpr int32_t row_themea = 75, row_themeb = 76, row_themec = 88;

// What a sample value becomes on its loud side at master 32 and volume 255.
inline int32_t fullside(int32_t x) { return x * 32 * 255 / 256 / 32; }

struct mixerdevice : testing::Test {
  std::string dir;

  // A new directory with rawsound/ in it; "" when none can be made.
  static std::string newdir() {
    char t[] = "/tmp/vyr2sound_XXXXXX";
    if (!mkdtemp(t)) return "";
    const std::string d = t;
    mkdir((d + "/rawsound").c_str(), 0700);
    return d;
  }
  void SetUp() override {
    dir = newdir();
    ASSERT_FALSE(dir.empty());
  }
  void TearDown() override {
    sound_close();
    setfatalcatch(0);
    removetree(dir);
  }
  std::string path(int32_t row) const { return dir + "/" + sample[row].file; }
  void put(int32_t row, const std::vector<uint8_t>& bytes) const {
    FILE* f = fopen(path(row).c_str(), "wb");
    ASSERT_NE(f, nullptr);
    if (!bytes.empty()) fwrite(bytes.data(), 1, bytes.size(), f);
    fclose(f);
  }
  void put16(int32_t row, const std::vector<int16_t>& s) const { put(row, encode16(s)); }
  void putconstant(int32_t row, int16_t x, size_t n) const { put16(row, std::vector<int16_t>(n, x)); }
};

struct mixer : mixerdevice {
  void SetUp() override {
    mixerdevice::SetUp();
    if (!getenv("SDL_AUDIODRIVER")) setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_EQ(sound_init(1, dir.c_str()), 1);
    SDL_PauseAudio(1);
    sound_setvolume(100);
  }
  // One buffer of frames stereo frames, mixed as the callback would.
  static std::vector<int16_t> mix(int frames = 1024) {
    std::vector<uint8_t> b(4 * static_cast<size_t>(frames), 0xaa);
    SDL_LockAudio();
    sound_mix(nullptr, b.data(), static_cast<int>(b.size()));
    SDL_UnlockAudio();
    std::vector<int16_t> s(2 * static_cast<size_t>(frames));
    decode16(b.data(), 2 * frames, s.data());
    return s;
  }
};
