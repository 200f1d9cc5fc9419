// The synthesised samples: every file the sample table names has a recipe,
// is made the same way every time, sounds (neither silence nor a copy of
// another file), and the music is long enough to be streamed. The build's
// data directory holds every file.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>
#include <string>

#include "art/samples.h"
#include "art/synth.h"
#include "core/tables.h"
#include "tests/fileutil.h"

// Root mean square of the samples, of full scale.
static double rms(const std::vector<int16_t>& s) {
  double sum = 0;
  for (int16_t x : s) sum += double(x) * x;
  return s.empty() ? 0 : std::sqrt(sum / s.size()) / 32768.0;
}

// The share of neighbouring samples that change sign: about 0.5 for white
// noise, far lower for tones and filtered sounds.
static double crossings(const std::vector<int16_t>& s) {
  int n = 0;
  for (size_t i = 1; i < s.size(); i++) n += (s[i - 1] < 0) != (s[i] < 0);
  return s.size() > 1 ? double(n) / (s.size() - 1) : 0;
}

TEST(Synth, EveryTableFileSoundsAndIsItsOwn) {
  std::map<std::string, std::vector<int16_t>> made;
  for (int32_t i = 0; i < maxsamples; i++) {
    const sample_t& row = sample[i];
    if (made.count(row.file)) continue;
    std::vector<int16_t> s;
    ASSERT_EQ(synthfile(row.file, playedrate(row.bits, row.rate), &s), 1) << row.file;
    EXPECT_GT(rms(s), 0.02) << row.file << " is (nearly) silent";
    for (const auto& [name, other] : made) EXPECT_NE(s, other) << row.file << " repeats " << name;
    made[row.file] = s;
  }
  std::vector<int16_t> none;
  EXPECT_EQ(synthfile("nosuch.smp", 11025, &none), 0);
}

TEST(Synth, SoundsOfTheirKind) {
  auto make = [](const char* f, int32_t rate) {
    std::vector<int16_t> s;
    synthfile(f, rate, &s);
    return s;
  };
  // The GUI's click and hover tick are short and quiet; the tick shorter.
  const auto click = make("rawsound/game_click.sw", 22050), tick = make("rawsound/game_highlight.sw", 22050);
  EXPECT_LT(click.size(), 22050u / 10);
  EXPECT_LT(tick.size(), click.size());
  // Thunder rolls on for seconds; a howl and death cries are tones, not hiss.
  EXPECT_GT(make("thunder.smp", 11025).size(), 11025u * 2);
  for (const char* f : {"howl.smp", "rawsound/m_death.sw", "rawsound/f_death.sw", "rawsound/00_abysia.sw"}) {
    const auto s = make(f, std::strstr(f, ".smp") ? 11025 : 22050);
    EXPECT_LT(crossings(s), 0.2) << f;
  }
  // The same file is made the same way twice.
  EXPECT_EQ(make("sword.smp", 11025), make("sword.smp", 11025));
  EXPECT_EQ(synththeme(3, 22050), synththeme(3, 22050));
}

TEST(Synth, MusicIsStreamedAndNationsDiffer) {
  for (int32_t k = 0; k < nthemes; k++) {
    const auto s = synththeme(k, mixrate);
    EXPECT_GE(2 * s.size(), (size_t)streamminbytes) << "theme " << k;
    if (k > 0) {
      EXPECT_NE(s, synththeme(k - 1, mixrate));
    }
  }
  for (int32_t k = 0; k < nmaintracks; k++) EXPECT_GE(2 * synthmaintrack(k, mixrate).size(), (size_t)streamminbytes);
}

// Every row's file in the generated data directory, in its table format.
TEST(Synth, DataDirectoryHoldsEveryFile) {
  for (int32_t i = 0; i < maxsamples; i++) {
    const sample_t& row = sample[i];
    const std::string path = std::string(VYR2_BINARY_DIR) + "/gamedata/" + row.file;
    const std::vector<unsigned char> got = slurp(path);
    std::vector<uint8_t> want;
    ASSERT_EQ(synthrow(row, &want), 1) << row.file;
    EXPECT_TRUE(got == want) << path << " is missing or not what the generator makes";
  }
}
