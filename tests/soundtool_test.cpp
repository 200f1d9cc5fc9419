// vyr2tool sound: a table sample written as a WAV file holds the samples
// the mixer would play; bad arguments and missing files are refused.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "art/samples.h"
#include "core/tables.h"
#include "tests/fileutil.h"
#include "tools/vyr2tool/sound.h"

// Runs "vyr2tool sound" with the words; its exit status.
static int runsound(std::vector<std::string> words) {
  words.insert(words.begin(), "sound");
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  return tool_sound((int)argv.size(), argv.data());
}

TEST(SoundTool, WritesTheSampleAsTheMixerPlaysIt) {
  const std::string data = std::string(VYR2_BINARY_DIR) + "/gamedata";
  for (int n : {8, 14, 80}) {  // 8-bit doubled, 16-bit .smp, 16-bit raw
    const std::string out = "sample" + std::to_string(n) + ".wav";
    ASSERT_EQ(runsound({std::to_string(n), out, "--data", data}), 0) << n;
    const std::vector<unsigned char> wav = slurp(out);
    const std::vector<unsigned char> raw = slurp(data + "/" + sample[n].file);
    std::vector<int16_t> want, got;
    const char* why = nullptr;
    ASSERT_EQ(decodesample(raw.data(), (int32_t)raw.size(), sample[n].bits, sample[n].rate, &want, &why), 1);
    ASSERT_EQ(decodesample(wav.data(), (int32_t)wav.size(), 16, mixrate, &got, &why), 1);
    EXPECT_EQ(got, want) << n;
    EXPECT_EQ(wav[24] | wav[25] << 8, mixrate);
    unlink(out.c_str());
  }
  EXPECT_EQ(runsound({"89", "x.wav", "--data", data}), 2);
  EXPECT_EQ(runsound({"five", "x.wav"}), 2);
  EXPECT_EQ(runsound({"5"}), 2);
  EXPECT_EQ(runsound({"5", "x.wav", "--data", "/nonexistent"}), 1);
  EXPECT_EQ(slurp("x.wav").size(), 0u);
}
