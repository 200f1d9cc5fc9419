// Sound sample files: 8-bit signed raw (.smp), 16-bit signed little-endian
// raw (.sw) and RIFF WAVE, whose 44-byte header is dropped when read. The
// mixer plays mono 16-bit samples at 22050 Hz; 8-bit samples of a table
// rate below 16000 Hz are doubled on the way in.
#pragma once

#include <cstdint>
#include <vector>

constexpr int32_t mixrate = 22050;         // samples per second played
constexpr int32_t riffheaderbytes = 44;    // dropped from a RIFF file
constexpr int32_t riffminbytes = 50;       // a shorter RIFF file is refused
constexpr int32_t streamminbytes = 250000; // 16-bit files this big stay on disk
constexpr int32_t doublebelowrate = 16000; // 8-bit rates below it are doubled

// 1 when the bytes begin with 'R', 'I', 'F' (a RIFF WAVE file).
int isriff(const uint8_t* data, int32_t size);

// Where the sample data lie in a file's bytes: the offset past any RIFF
// header and the byte count. 1, or 0 for a RIFF file under 50 bytes.
int sampledata(const uint8_t* data, int32_t size, int32_t* offset, int32_t* count);

// The 16-bit samples that count data bytes of a sample of that table width
// and rate make (8-bit: doubled below 16000 Hz; 16-bit: two bytes each).
int32_t samplecount(int32_t bits, int32_t rate, int32_t count);

// Each signed byte becomes b x 256, written repeat times in a row.
void expand8(const int8_t* src, int32_t count, int16_t* dst, int32_t repeat);

// count signed little-endian samples from the bytes at src.
void decode16(const uint8_t* src, int32_t count, int16_t* dst);

// A whole sample file's bytes as the 16-bit samples the mixer plays; bits
// and rate are the table's. 1, or 0 with why set ("rif sample to short").
int decodesample(const uint8_t* data, int32_t size, int32_t bits, int32_t rate, std::vector<int16_t>* out,
                 const char** why);

// File bodies: 8-bit signed raw (the high byte, rounded), 16-bit signed
// little-endian raw, and a 16-bit mono RIFF WAVE file at the given rate.
std::vector<uint8_t> encode8(const std::vector<int16_t>& s);
std::vector<uint8_t> encode16(const std::vector<int16_t>& s);
std::vector<uint8_t> wavfile(const std::vector<int16_t>& s, int32_t rate);
