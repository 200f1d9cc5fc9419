// The sample file formats: raw 8-bit and 16-bit bodies, RIFF headers
// dropped, 8-bit doubling by table rate, and the WAV files written.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "art/samples.h"

// Checks that sample files decode to 16-bit values and that the encoders and the WAV writer
// reverse that decoding. The helper here builds a file from the letters RIFF, zeros up to
// riffheaderbytes and then a body, so decoding has to work from those four letters and the length
// alone. A table test runs decodesample and holds its output length against samplecount. Later
// tests probe the shortest files accepted and feed the output of wavfile back through
// decodesample.
static std::vector<uint8_t> riffwith(const std::vector<uint8_t>& body) {
  std::vector<uint8_t> v(riffheaderbytes + body.size(), 0);
  std::memcpy(v.data(), "RIFF", 4);
  std::copy(body.begin(), body.end(), v.begin() + riffheaderbytes);
  return v;
}

TEST(SampleFiles, RawAndRiffBodies) {
  struct row {
    const char* what;
    std::vector<uint8_t> file;
    int32_t bits, rate;
    std::vector<int16_t> want;
  };
  // The same six bytes serve both widths. As 16-bit little-endian, 0x01 0x80 is 0x8001, or -32767;
  // as 8-bit RIFF each byte has 128 taken off and is scaled by 256, so 0x01 gives -127 * 256.
  const std::vector<uint8_t> six = {0x01, 0x80, 0xff, 0x7f, 0x00, 0x00};
  const row rows[] = {
      {"8-bit raw at 11025 is doubled", {0x01, 0xff, 0x80}, 8, 11025, {256, 256, -256, -256, -32768, -32768}},
      {"8-bit raw at 22050 is not", {0x7f, 0x00}, 8, 22050, {32512, 0}},
      {"16-bit raw little-endian, an odd byte left", {0x34, 0x12, 0x00, 0x80, 0x55}, 16, 22050, {0x1234, -32768}},
      {"16-bit RIFF drops its 44 bytes", riffwith(six), 16, 22050, {-32767, 32767, 0}},
      {"8-bit RIFF is unsigned", riffwith(six), 8, 22050, {-127 * 256, 0, 127 * 256, -256, -32768, -32768}},
  };
  for (const row& r : rows) {
    std::vector<int16_t> out;
    const char* why = nullptr;
    ASSERT_EQ(decodesample(r.file.data(), (int32_t)r.file.size(), r.bits, r.rate, &out, &why), 1) << r.what;
    EXPECT_EQ(out, r.want) << r.what;
    const int32_t size = (int32_t)r.file.size();
    // samplecount takes the length of the body, so a header comes off first. The five-byte raw
    // file at 16 bits must count 2, its odd byte dropped.
    const int32_t body = size - (isriff(r.file.data(), size) ? riffheaderbytes : 0);
    EXPECT_EQ((int32_t)out.size(), samplecount(r.bits, r.rate, body)) << r.what;
  }
}

TEST(SampleFiles, ShortRiffIsRefusedAndAFileThatOnlyLooksLikeOneIsData) {
  std::vector<int16_t> out;
  const char* why = nullptr;
  std::vector<uint8_t> header = riffwith({});  // a header and nothing after it
  EXPECT_EQ(decodesample(header.data(), (int32_t)header.size(), 16, 22050, &out, &why), 0);
  EXPECT_STREQ(why, "rif sample to short");
  // The limit lies between five and six body bytes: 44 + 5 = 49 is refused, 44 + 6 = 50 gives
  // three 16-bit samples.
  std::vector<uint8_t> fortynine = riffwith({1, 2, 3, 4, 5});
  EXPECT_EQ(decodesample(fortynine.data(), 49, 16, 22050, &out, &why), 0);
  std::vector<uint8_t> fifty = riffwith({1, 2, 3, 4, 5, 6});
  EXPECT_EQ(decodesample(fifty.data(), 50, 16, 22050, &out, &why), 1);
  EXPECT_EQ(out.size(), 3u);
  // "RI" alone is not a RIFF file: both bytes are sound.
  const uint8_t ri[] = {'R', 'I'};
  EXPECT_EQ(decodesample(ri, 2, 16, 22050, &out, &why), 1);
  EXPECT_EQ(out.size(), 1u);
}

TEST(SampleFiles, EncodersRoundTripAndWavHeader) {
  const std::vector<int16_t> s = {0, 1000, -1000, 32767, -32768, 127, 128};
  const std::vector<uint8_t> raw16 = encode16(s);
  std::vector<int16_t> back(s.size());
  decode16(raw16.data(), (int32_t)s.size(), back.data());
  EXPECT_EQ(back, s);
  // 8-bit keeps the high byte, rounded, within -128..127.
  const std::vector<uint8_t> raw8 = encode8(s);
  // 1000 / 256 is 3.9 and rounds to 4, and -1000 gives -4, or 0xfc. 32767 would round to 128 and
  // is held at 127. 127 falls just short of a half and gives 0, while 128 is exactly a half and
  // gives 1.
  const std::vector<uint8_t> want8 = {0, 4, 0xfc, 0x7f, 0x80, 0, 1};
  EXPECT_EQ(raw8, want8);

  const std::vector<uint8_t> w = wavfile(s, 22050);
  ASSERT_EQ(w.size(), riffheaderbytes + 2 * s.size());
  EXPECT_EQ(std::memcmp(w.data(), "RIFF", 4), 0);
  EXPECT_EQ(std::memcmp(w.data() + 8, "WAVEfmt ", 8), 0);
  EXPECT_EQ(std::memcmp(w.data() + 36, "data", 4), 0);
  // Bytes promote to int, so the top one is cast before its shift by 24; otherwise a value of 0x80
  // or more would reach the sign bit.
  auto u32 = [&w](int at) { return w[at] | w[at + 1] << 8 | w[at + 2] << 16 | (uint32_t)w[at + 3] << 24; };
  // The RIFF size leaves out the first 8 bytes: seven samples make a file of 44 + 14 = 58 bytes
  // and a field of 50.
  EXPECT_EQ(u32(4), w.size() - 8);
  EXPECT_EQ(u32(24), 22050u);            // rate
  EXPECT_EQ(u32(28), 44100u);            // bytes per second
  EXPECT_EQ(w[22] | w[23] << 8, 1);      // mono
  EXPECT_EQ(w[34] | w[35] << 8, 16);     // bits
  EXPECT_EQ(u32(40), 2 * s.size());
  // Read back as a RIFF sample, the header drops and the data stay.
  std::vector<int16_t> out;
  const char* why = nullptr;
  ASSERT_EQ(decodesample(w.data(), (int32_t)w.size(), 16, 22050, &out, &why), 1);
  EXPECT_EQ(out, s);
}
