// The mixer's records, shared by the main thread (gfx/sound.cpp) and the
// audio callback (gfx/soundmix.cpp). The main thread writes them only under
// SDL's audio lock, which the callback holds while it runs.
#pragma once

#include <atomic>
#include <cstdint>

#include "core/files.h"
#include "gfx/sound.h"

// Sample states.
constexpr int32_t ss_none = 0, ss_memory = 1, ss_streamed = 2;

struct soundchannel {
  int32_t sample = -1;            // -1 free; rawbuffersample for a raw buffer
  int32_t pos = 0, len = 0;       // in samples
  const int16_t* data = nullptr;  // null for a streamed channel
  int fd = -1;                    // the open stream, -1 none
  float volume = 0, target = 0;   // 0..1
  float rate = 0;                 // fade: volume change per 21050 frames
  uint8_t pan = 0;                // 0 left .. 255 right
  uint8_t loop = 0;
};

struct samplestate {
  int32_t state;  // ss_none, ss_memory, ss_streamed
  int16_t* data;  // ss_memory: owned here
  int32_t len;    // in samples
};

extern soundchannel channels[nsoundchannels];
extern int32_t highestchannel;  // -1 none
extern samplestate samplestates[nsamplestates];
extern char sounddir[maxpath];
extern std::atomic<int32_t> mastervolume;  // 1..32, set without the lock
// Found by the callback, reported by sound_check: a sample number + 1, or 0.
extern std::atomic<int32_t> chainfault, streamfault;

// Opens sample n's file for streaming without allocating (the callback
// calls it): a descriptor of a regular file, or -1.
int opensamplefile(int32_t n);
// The size of an open file in bytes, 0 when unknown.
int32_t openfilesize(int fd);
// Frees channel ch, closing its stream.
void freechannel(int32_t ch);
// Lowers the highest channel past free ones.
void lowerhighest();
