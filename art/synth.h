// The synthesised content of every sample file the sample table names:
// effects that fit their names (a clash of swords, a bow string, thunder,
// a howl, death cries, the GUI's click and hover tick) and a generated tune
// for each nation and for the main music.
#pragma once

#include <cstdint>
#include <vector>

struct sample_t;

// The rate a sample is played at: 8-bit samples of a table rate below
// 16000 Hz are doubled (11025), everything else plays at 22050.
int32_t playedrate(int32_t bits, int32_t rate);

// The samples of a file (its name in the sample table) made at rate: 1, or
// 0 for a name that has no recipe.
int synthfile(const char* file, int32_t rate, std::vector<int16_t>* out);

// Nation theme k (0..13) and main-music track k (0..2); each is long
// enough to be streamed from disk.
constexpr int32_t nthemes = 14, nmaintracks = 3;
std::vector<int16_t> synththeme(int32_t k, int32_t rate);
std::vector<int16_t> synthmaintrack(int32_t k, int32_t rate);

// A table row's file as it is stored: 8-bit signed raw or 16-bit signed
// little-endian raw by the row's bits. 1, or 0 for a file with no recipe.
int synthrow(const sample_t& row, std::vector<uint8_t>* out);
