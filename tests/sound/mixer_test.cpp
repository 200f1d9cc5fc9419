// The mix function called directly with the device paused: pan, clipping,
// master volume, fades, chains, channel limits, sample formats, streaming
// and the faults found on the audio thread.
#include <unistd.h>

#include "tests/sound/soundfixture.h"

TEST_F(mixer, PanPlacesTheSound) {
  putconstant(row_impact, 16384, 4096);
  const int32_t s = 16384 * 32 * 255 / 256;
  struct row {
    int pan;
    int32_t left, right;
  };
  const row rows[] = {
      {0, s / 32, 0}, {64, s / 32, 64 * s / 4096}, {128, 127 * s / 4096, s / 32}, {255, 0, s / 32}};
  for (const row& r : rows) {
    sound_stop(-1);
    ASSERT_EQ(sound_play(row_impact, 255, r.pan, 0), 0);
    const std::vector<int16_t> m = mix();
    for (int i = 0; i < 1024; i++) {
      ASSERT_EQ(m[2 * i], r.left) << "pan " << r.pan << " frame " << i;
      ASSERT_EQ(m[2 * i + 1], r.right) << "pan " << r.pan << " frame " << i;
    }
  }
  // Master 16 of 32 halves it.
  sound_stop(-1);
  sound_setvolume(50);
  sound_play(row_impact, 255, 0, 0);
  EXPECT_EQ(mix()[0], 16384 * 16 * 255 / 256 / 32);
}

TEST_F(mixer, TwoFullChannelsClipAndDoNotWrap) {
  for (const int16_t x : {int16_t(32767), int16_t(-32768)}) {
    sound_freeall();
    putconstant(row_impact, x, 2048);
    putconstant(row_iron, x, 2048);
    ASSERT_GE(sound_play(row_impact, 255, 0, 0), 0);
    ASSERT_GE(sound_play(row_iron, 255, 0, 0), 0);
    const std::vector<int16_t> m = mix();
    EXPECT_EQ(m[0], x > 0 ? 32766 : -32766);
    EXPECT_EQ(m[1], 0);
  }
}

TEST_F(mixer, FadeOutStopsAfterItsBuffersAndFadeInStays) {
  putconstant(row_impact, 20000, 22050);
  ASSERT_EQ(sound_play(row_impact, 255, 255, 1), 0);
  sound_fade(row_impact, -1, 0, -1.0f);
  // 1024 / 21050 of full volume per buffer: 21 buffers, a little under a
  // second, each quieter than the last.
  int buffers = 0;
  int16_t last = 32767;
  while (sound_isplaying(row_impact) && buffers < 100) {
    const int16_t now = mix()[1];
    EXPECT_LT(now, last);
    last = now;
    buffers++;
  }
  EXPECT_EQ(buffers, 21);
  EXPECT_EQ(mix()[1], 0);

  ASSERT_EQ(sound_play(row_impact, 255, 255, 1), 0);
  sound_fade(row_impact, 0, 255, 0.5f);
  EXPECT_EQ(mix()[1], 0);
  for (int i = 0; i < 50; i++) mix();
  EXPECT_TRUE(sound_isplaying(row_impact));
  const int16_t full = mix()[1];
  EXPECT_GE(full, fullside(20000));
  EXPECT_EQ(mix()[1], full);  // the fade has ended where it stood
}

TEST_F(mixer, MainMusicChainsRoundForEver) {
  putconstant(row_themea, 1000, 1024);
  putconstant(row_themeb, 2000, 1024);
  putconstant(row_themec, 3000, 1024);
  ASSERT_EQ(sound_play(row_themea, 255, 255, 0), 0);
  const int32_t want[] = {1000, 2000, 3000, 1000, 2000, 3000, 1000};
  for (int32_t x : want) {
    const std::vector<int16_t> m = mix();
    EXPECT_EQ(m[1], fullside(x));
    EXPECT_EQ(m[2047], fullside(x));
  }
  // The chained tracks that were never loaded play from disk.
  EXPECT_EQ(samplestates[row_themeb].state, ss_streamed);
  EXPECT_TRUE(sound_isplaying(row_themeb));
  // A looping channel does not chain.
  sound_stop(-1);
  sound_play(row_themea, 255, 255, 1);
  mix();
  EXPECT_EQ(mix()[1], fullside(1000));
}

TEST_F(mixer, ChannelLimitsAndRefusals) {
  putconstant(row_impact, 1000, 100);
  for (int i = 0; i < nsoundchannels; i++) ASSERT_EQ(sound_play(row_impact, 255, 128, 1), i);
  EXPECT_EQ(sound_play(row_impact, 255, 128, 1), -1);
  sound_setchannel(5, 0, -1);
  EXPECT_EQ(sound_play(row_impact, 255, 128, 1), 5);
  // Volume 0 and a row outside the table: -1 without loading anything
  // (sword.smp does not exist, so a load would be fatal).
  EXPECT_EQ(sound_play(row_sword, 0, 128, 0), -1);
  EXPECT_EQ(samplestates[row_sword].state, ss_none);
  EXPECT_EQ(sound_play(-1, 255, 128, 0), -1);
  EXPECT_EQ(sound_play(maxsamples, 255, 128, 0), -1);
  soundoff = 1;
  sound_stop(-1);
  EXPECT_EQ(sound_play(row_impact, 255, 128, 0), -1);
  soundoff = 0;
  EXPECT_EQ(sound_freeall(), 1);
}

TEST_F(mixer, EightBitIsDoubledAndRiffDropsItsHeader) {
  // Raw 8-bit at 11025: each signed byte twice.
  put(row_sword, {10, static_cast<uint8_t>(-20), 30});
  ASSERT_EQ(sound_play(row_sword, 255, 255, 0), 0);
  std::vector<int16_t> m = mix();
  const int32_t want[] = {2560, 2560, -5120, -5120, 7680, 7680, 0};
  for (int i = 0; i < 7; i++) EXPECT_EQ(m[2 * i + 1], fullside(want[i])) << i;
  EXPECT_FALSE(sound_isplaying(row_sword));

  // RIFF: 44 bytes dropped; 8-bit data unsigned, 16-bit as they are.
  std::vector<uint8_t> riff8(riffheaderbytes, 0), riff16(riffheaderbytes, 0);
  riff8[0] = riff16[0] = 'R', riff8[1] = riff16[1] = 'I', riff8[2] = riff16[2] = 'F';
  for (uint8_t b : {128 + 10, 128 - 10, 128, 128, 128, 128}) riff8.push_back(b);
  for (uint8_t b : {0xe8, 0x03, 0x18, 0xfc, 0, 0}) riff16.push_back(b);  // 1000, -1000, 0
  put(row_club, riff8);
  put(row_click, riff16);
  ASSERT_EQ(sound_play(row_club, 255, 255, 0), 0);
  m = mix();
  EXPECT_EQ(m[1], fullside(2560));
  EXPECT_EQ(m[5], fullside(-2560));
  EXPECT_EQ(samplestates[row_club].len, 12);
  ASSERT_EQ(sound_play(row_click, 255, 255, 0), 0);
  m = mix();
  EXPECT_EQ(m[1], fullside(1000));
  EXPECT_EQ(m[3], fullside(-1000));
  EXPECT_EQ(samplestates[row_click].len, 3);
}

TEST_F(mixer, BadSampleFilesStopWithTheirMessages) {
  setfatalcatch(1);
  std::vector<uint8_t> header(riffheaderbytes, 0);
  header[0] = 'R', header[1] = 'I', header[2] = 'F';
  put(row_click, header);
  put(row_impact, {});
  struct row {
    int32_t n;
    const char* message;
  };
  const row rows[] = {
      {row_click, "rif sample to short"},
      {row_impact, "cannot load sound file"},
      {row_sword, "cannot load sound file"}};
  for (const row& r : rows) {
    try {
      sound_play(r.n, 255, 128, 0);
      ADD_FAILURE() << r.message;
    } catch (const fatal_stop& e) {
      EXPECT_STREQ(e.what(), r.message);
    }
  }
}

TEST_F(mixer, BigSixteenBitFilesStreamAndLoop) {
  constexpr size_t n = streamminbytes / 2;
  std::vector<int16_t> ramp(n);
  for (size_t i = 0; i < n; i++) ramp[i] = static_cast<int16_t>(i % 2000);
  put16(row_arme, ramp);
  put16(row_impact, std::vector<int16_t>(ramp.begin(), ramp.end() - 1));  // 2 bytes short: loaded
  ASSERT_EQ(sound_play(row_arme, 255, 255, 1), 0);
  EXPECT_EQ(samplestates[row_arme].state, ss_streamed);
  EXPECT_EQ(samplestates[row_arme].len, (int32_t)n);
  ASSERT_EQ(sound_play(row_impact, 255, 0, 0), 1);
  EXPECT_EQ(samplestates[row_impact].state, ss_memory);
  size_t pos = 0;
  for (int b = 0; b < 130; b++) {
    const std::vector<int16_t> m = mix();
    const size_t got = std::min<size_t>(1024, n - pos);
    for (size_t i = 0; i < got; i += 97) ASSERT_EQ(m[2 * i + 1], fullside(ramp[pos + i])) << pos + i;
    pos = pos + got == n ? 0 : pos + got;  // the stream rewinds at its end
  }
}

TEST_F(mixer, FaultsOnTheAudioThreadReachTheMainThread) {
  // A stream cut short while it plays: silence after what came, the
  // channel stops, the main thread logs it and goes on.
  std::vector<int16_t> big(streamminbytes / 2, 5000);
  put16(row_arme, big);
  ASSERT_EQ(sound_play(row_arme, 255, 255, 0), 0);
  mix();
  ASSERT_EQ(truncate(path(row_arme).c_str(), 1000), 0);
  const std::vector<int16_t> m = mix();
  EXPECT_EQ(m[1], 0);
  EXPECT_FALSE(sound_isplaying(row_arme));
  // A streamed file gone before it plays is refused.
  ASSERT_EQ(unlink(path(row_arme).c_str()), 0);
  EXPECT_EQ(sound_play(row_arme, 255, 255, 0), -1);

  // A chain to a file that does not open: the channel is freed on the audio
  // thread and the main thread's next pass stops the program.
  putconstant(row_themea, 1000, 100);
  ASSERT_EQ(sound_play(row_themea, 255, 255, 0), 0);
  mix();
  setfatalcatch(1);
  try {
    sound_check();
    ADD_FAILURE() << "no stop";
  } catch (const fatal_stop& e) {
    EXPECT_STREQ(e.what(), "Looping to nonexistent sample");
  }
  sound_check();  // reported once
}
