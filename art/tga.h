// TGA images: the header reader, the RGBA converter and the writers.
//
// Every reader takes the file's bytes and their length and never reads
// past them: a header, a pixel block or a run-length packet that does not
// fit is refused with a log line, never read (images are outside input).
#pragma once

#include <cstdint>
#include <vector>

// The largest width or height of an image.
constexpr int tgamaxsize = 20000;
// The length of the fixed header.
constexpr int tgaheadlen = 18;
// tgainfo's answer for 32-bit pixels: the image type plus this.
constexpr int tga32bit = 3200;

// The fields of the last header read.
struct tgaheader {
  int idlen, cmaptype, type, bits, desc, xorigin, yorigin, width, height;
};
extern tgaheader lasttga;

// Reads the header of a file of len bytes: the image type (2 or 10 for
// 24-bit, 3202 or 3210 for 32-bit), with the size, the offset of the first
// pixel byte and whether the bottom row comes first; -1 with a log line
// ("tgainfo: ...") for a header it refuses, a size of 0 or above tgamaxsize,
// or an uncompressed file too short for its pixels.
int tgainfo(const uint8_t* data, int32_t len, int* width, int* height, int* start, int* bottomup);

// Converts the file into width x height RGBA pixels, bottom row first, at
// dst (room for width x height x 4 bytes, the size tgainfo gives) under an
// alpha mode (1 white clear, 2 brightness, 3 inverse brightness for
// run-length files, 4 magenta shadow and black clear, else opaque; 32-bit
// files keep their own alpha). The type as tgainfo, or -1 with a log line
// for a refused header or a run-length packet past the file or the image;
// dst is then not to be used.
int tga2rgba32(const uint8_t* data, int32_t len, uint8_t* dst, int alphamode, int* width,
               int* height);

// Encodes width x height pixels given in memory order, 3 (bits 24: red,
// green, blue) or 4 (bits 32: and alpha) bytes each, as a TGA file: type 2
// or 10 (run-length), the first memory row stored as the top row (topfirst)
// or as the bottom row.
std::vector<uint8_t> tgaencode(const uint8_t* pixels, int width, int height, int bits, int type,
                               int topfirst);

// Writes RGB (savetga24) or RGBA (savetga32) pixels as an uncompressed TGA
// with the first row on top, for keeps. 1, or -1 when the file cannot be
// written.
int savetga24(const uint8_t* rgb, int width, int height, const char* path);
int savetga32(const uint8_t* rgba, int width, int height, const char* path);

// Writes bytes to path for keeps (a temporary beside it, renamed when
// whole). 1, or 0 with errno set.
int writekeeps(const char* path, const std::vector<uint8_t>& bytes);
