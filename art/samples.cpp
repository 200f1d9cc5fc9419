/*
 * Turns sound file bytes into 16-bit samples and back. On the way in, decodesample has sampledata
 * find the body and samplecount size the output, then fills it through decode16 or expand8;
 * encode8, encode16 and wavfile go the other way. No state is kept between calls.
 */
#include "art/samples.h"

#include <cstddef>
#include <cstring>

int isriff(const uint8_t* data, int32_t size) {
  return size >= 3 && data[0] == 'R' && data[1] == 'I' && data[2] == 'F';
}

int sampledata(const uint8_t* data, int32_t size, int32_t* offset, int32_t* count) {
  *offset = 0;
  *count = size > 0 ? size : 0;
  if (!isriff(data, size)) return 1;
  // The header is skipped by length and its fields go unread; width and rate come from
  // decodesample's caller.
  if (size < riffminbytes) return 0;
  *offset = riffheaderbytes;
  *count = size - riffheaderbytes;
  return 1;
}

// Widths other than 8 count as 16: 1001 bytes make 500 samples and the odd byte is dropped. 1000
// bytes of 8-bit data make 2000 samples at 11025 Hz but 1000 at 16000.
int32_t samplecount(int32_t bits, int32_t rate, int32_t count) {
  if (bits != 8) return count / 2;
  return rate < doublebelowrate ? 2 * count : count;
}

void expand8(const int8_t* src, int32_t count, int16_t* dst, int32_t repeat) {
  for (int32_t i = 0; i < count; i++) {
    const int16_t v = static_cast<int16_t>(src[i] * 256);
    for (int32_t r = 0; r < repeat; r++) *dst++ = v;
  }
}

void decode16(const uint8_t* src, int32_t count, int16_t* dst) {
  for (int32_t i = 0; i < count; i++)
    dst[i] = static_cast<int16_t>(static_cast<uint16_t>(src[2 * i] | (src[2 * i + 1] << 8)));
}

int decodesample(const uint8_t* data, int32_t size, int32_t bits, int32_t rate, std::vector<int16_t>* out,
                 const char** why) {
  int32_t off, count;
  out->clear();
  if (!sampledata(data, size, &off, &count)) {
    *why = "rif sample to short";
    return 0;
  }
  const uint8_t* body = data + off;
  out->resize(static_cast<size_t>(samplecount(bits, rate, count)));
  if (bits != 8) {
    decode16(body, count / 2, out->data());
    return 1;
  }
  // RIFF 8-bit data are unsigned: made signed by adding 128.
  std::vector<int8_t> s(static_cast<size_t>(count));
  const int riff = isriff(data, size);
  // The cast wraps modulo 256: byte 128 becomes 256 and then 0, byte 0 becomes -128 and 255
  // becomes 127.
  for (int32_t i = 0; i < count; i++) s[i] = static_cast<int8_t>(riff ? body[i] + 128 : body[i]);
  expand8(s.data(), count, out->data(), rate < doublebelowrate ? 2 : 1);
  return 1;
}

std::vector<uint8_t> encode8(const std::vector<int16_t>& s) {
  std::vector<uint8_t> v(s.size());
  for (size_t i = 0; i < s.size(); i++) {
    // Adding half a step before the shift rounds to nearest: 100 gives 0, 200 gives 1. 32767 would
    // give 128, which the cap keeps from wrapping to -128.
    int32_t b = (s[i] + 128) >> 8;
    if (b > 127) b = 127;
    v[i] = static_cast<uint8_t>(static_cast<int8_t>(b));
  }
  return v;
}

std::vector<uint8_t> encode16(const std::vector<int16_t>& s) {
  std::vector<uint8_t> v(2 * s.size());
  for (size_t i = 0; i < s.size(); i++) {
    const uint16_t u = static_cast<uint16_t>(s[i]);
    v[2 * i] = static_cast<uint8_t>(u & 0xff);
    v[2 * i + 1] = static_cast<uint8_t>(u >> 8);
  }
  return v;
}

// Writes a little-endian integer of n bytes at p.
static void putle(uint8_t* p, uint32_t x, int n) {
  for (int i = 0; i < n; i++) p[i] = static_cast<uint8_t>(x >> (8 * i));
}

std::vector<uint8_t> wavfile(const std::vector<int16_t>& s, int32_t rate) {
  constexpr uint32_t fmtbytes = 16, pcm = 1, mono = 1, bytespersample = 2, bitspersample = 16;
  const uint32_t databytes = static_cast<uint32_t>(2 * s.size());
  std::vector<uint8_t> v = encode16(s);
  v.insert(v.begin(), riffheaderbytes, 0);
  // Taken after the insert, which may move the buffer.
  uint8_t* h = v.data();
  std::memcpy(h, "RIFF", 4);
  // The RIFF size leaves out its own first 8 bytes: 100 samples are 200 data bytes and give 236.
  putle(h + 4, riffheaderbytes - 8 + databytes, 4);
  std::memcpy(h + 8, "WAVEfmt ", 8);
  putle(h + 16, fmtbytes, 4);
  putle(h + 20, pcm, 2);
  putle(h + 22, mono, 2);
  putle(h + 24, static_cast<uint32_t>(rate), 4);
  putle(h + 28, static_cast<uint32_t>(rate) * bytespersample, 4);
  putle(h + 32, bytespersample, 2);
  putle(h + 34, bitspersample, 2);
  std::memcpy(h + 36, "data", 4);
  putle(h + 40, databytes, 4);
  return v;
}
