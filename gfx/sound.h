// The sound mixer: 32 channels of mono 16-bit samples, held in memory or
// streamed from disk, each with a volume, a fade and a stereo position,
// mixed into signed 16-bit stereo at 22050 Hz that SDL pulls through the
// callback sound_mix in 1024-frame buffers.
//
// Samples are named by their row in the sample table (0..88) and loaded on
// first play. sound_mix runs on SDL's audio thread; every other function
// runs on the main thread and changes the channel and sample records only
// under SDL's audio lock.
#pragma once

#include <cstdint>

constexpr int32_t nsoundchannels = 32;
constexpr int32_t nsamplestates = 100;
constexpr int32_t rawbuffersample = 99999;  // the sample of a raw buffer's channel

// 1 while sound is switched off in the preferences: nothing plays.
extern int soundoff;

// Opens the audio device (driver 4 sets SDL_AUDIODRIVER=dsound, 5 waveout,
// any other leaves SDL's choice) and starts the callback; samples are read
// from sounddir. 1, or 0 after printing "SDL_Init audio error" or
// "SDL_OpenAudio: REASON": sound then stays off. A second call first
// closes what the first opened.
int sound_init(int driver, const char* sounddir);
// Stops every channel, frees the samples and closes the device; the number
// of samples freed.
int sound_close();
// Master volume: percent x 32 / 100, kept within 1..32.
void sound_setvolume(int percent);
// 1 while the audio device is open.
int soundopen();

// Loads sample n, or marks it streamed (16-bit files of 250000 bytes or
// more). Fatal "cannot load sound file" for a missing or empty file, "rif
// sample to short" for a RIFF file under 50 bytes.
void sound_fetch(int32_t n);
// Plays sample n (volume 1..255, pan 0 left .. 255 right, loop 0/1): the
// channel, or -1 when audio is closed, sound is off, the volume is below 1,
// n is outside the table, its stream does not open or all 32 channels play.
int sound_play(int32_t n, int volume, int pan, int loop);
// Plays a caller's 16-bit buffer of len samples, which must outlive it.
void sound_playbuffer(const int16_t* buf, int32_t len, int volume, int pan, int loop);
// 1 while some channel plays sample n (-1: any sample), else 0.
int sound_isplaying(int32_t n);
// Fades the channels of sample n (-1 all): the volume starts at start/255
// (-1 keeps it) and moves by rate per second toward target/255; a fade down
// stops the channel when it arrives, a fade up stays there.
void sound_fade(int32_t n, int start, int target, float rate);
// Stops the channels of sample n, -1 all.
void sound_stop(int32_t n);
// Channel ch: volume 0 stops it, another volume (-1 keeps) is set and ends
// any fade; a pan other than -1 is set.
void sound_setchannel(int32_t ch, int volume, int pan);
// Stops every channel and frees every loaded sample: the number freed.
int sound_freeall();

// The main thread's pass over what the audio thread found: fatal "Looping
// to nonexistent sample" when a chain's file did not open, a log warning
// for a stream that ended before its length. The other functions above
// call it first.
void sound_check();

// The callback: mixes every playing channel into len bytes of stereo
// signed 16-bit at stream and advances the channels.
void sound_mix(void* unused, uint8_t* stream, int len);
