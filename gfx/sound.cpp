// The mixer's main-thread side: opening the device, loading samples and
// changing channels under SDL's audio lock.
#include "gfx/sound.h"

#include <SDL.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "art/samples.h"
#include "core/memory.h"
#include "core/runtime.h"
#include "core/tables.h"
#include "gfx/soundstate.h"

int soundoff;
// Set while the device is open. The calls that play or change channels do nothing without it.
static int audioopen;

constexpr int driver_dsound = 4, driver_waveout = 5;
constexpr int bufferframes = 1024;
constexpr int maxvolume = 255, maxpan = 255;
constexpr int32_t mastersteps = 32;
constexpr int64_t maxsamplebytes = INT32_MAX / 4;  // a bigger sample is refused

int sound_init(int driver, const char* dir) {
  // SDL's old audio interface holds one device, so an open one is closed before a new one is
  // opened.
  if (audioopen) sound_close();
  sound_freeall();
  snprintf(sounddir, sizeof sounddir, "%s", dir ? dir : ".");
  // SDL reads this variable when the audio subsystem starts, so it must be set before the call
  // below.
  if (driver == driver_dsound) setenv("SDL_AUDIODRIVER", "dsound", 1);
  if (driver == driver_waveout) setenv("SDL_AUDIODRIVER", "waveout", 1);
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) < 0) {
    printf("SDL_Init audio error\n");
    return 0;
  }
  SDL_AudioSpec want;
  memset(&want, 0, sizeof want);
  want.freq = mixrate;
  want.format = AUDIO_S16LSB;
  want.channels = 2;
  want.samples = bufferframes;
  // SDL calls this on its own audio thread, which is why changes to channels and sample states are
  // made under the audio lock.
  want.callback = sound_mix;
  // With no place for the obtained format SDL converts as needed, so the mixer gets exactly the
  // format asked for.
  if (SDL_OpenAudio(&want, nullptr) < 0) {
    printf("SDL_OpenAudio: %s\n", SDL_GetError());
    return 0;
  }
  audioopen = 1;
  // SDL opens the device paused; this starts the callback.
  SDL_PauseAudio(0);
  return 1;
}

int sound_close() {
  const int n = sound_freeall();
  if (audioopen) SDL_CloseAudio();
  audioopen = 0;
  return n;
}

void sound_setvolume(int percent) {
  // Rounded down to steps of 32nds: 50 percent gives 16. The lowest setting is one step, so even 0
  // percent is not silence.
  int32_t m = percent * mastersteps / 100;
  if (m < 1) m = 1;
  if (m > mastersteps) m = mastersteps;
  // Stored atomically, so the callback can read it without the lock.
  mastervolume.store(m, std::memory_order_relaxed);
}

int soundopen() { return audioopen; }

void sound_check() {
  // The callback leaves its faults in these atomics, and they are reported here on the calling
  // thread. The exchange clears them, so each is reported once.
  if (chainfault.exchange(0)) fatal("Looping to nonexistent sample");
  // Stored as the sample number plus one, so that 0 can mean no fault.
  if (const int32_t s = streamfault.exchange(0))
    dbgprint("*** Warning: sound_mix: the stream of sample %d ended early\n", s - 1);
}

// Sample n's state, read under the lock (the callback may change it).
static int32_t statenow(int32_t n) {
  SDL_LockAudio();
  const int32_t s = samplestates[n].state;
  SDL_UnlockAudio();
  return s;
}

// Sets sample n's state unless the callback got there first; 1 when set.
static int commitstate(int32_t n, int32_t state, int16_t* data, int32_t len) {
  SDL_LockAudio();
  samplestate& s = samplestates[n];
  const int set = s.state == ss_none;
  if (set) s = {state, data, len};
  SDL_UnlockAudio();
  return set;
}

// The whole file into a guarded block of size bytes; fatal unless it
// reads whole.
static uint8_t* loadwhole(const char* path, int32_t size) {
  FILE* f = openforreading(path);
  if (!f) fatal("cannot load sound file");
  uint8_t* b = static_cast<uint8_t*>(mymalloc(size));
  const size_t got = fread(b, 1, static_cast<size_t>(size), f);
  fclose(f);
  if (got != static_cast<size_t>(size)) fatal("cannot load sound file");
  return b;
}

void sound_fetch(int32_t n) {
  fatalif(n < 0 || n >= maxsamples, "sound_fetch: bad sample");
  const sample_t& row = sample[n];
  char path[maxpath + 100];
  snprintf(path, sizeof path, "%s/%s", sounddir, row.file);
  dbgprint2("Fetch sample %s %dbits\n", path, row.bits);
  const int32_t size = filesize("%s", path);
  if (size <= 0) fatal("cannot load sound file");
  // Large 16-bit files stay on disk and are read while they play; two bytes make one sample. 8-bit
  // ones are loaded whatever their size, since they must be converted.
  if (size >= streamminbytes && row.bits != 8) {
    dbgprint2("Kept on disk %d\n", n);
    commitstate(n, ss_streamed, nullptr, size / 2);
    return;
  }
  uint8_t* bytes = loadwhole(path, size);
  int32_t off, count;
  if (!sampledata(bytes, size, &off, &count)) fatal("rif sample to short");
  const int32_t len = samplecount(row.bits, row.rate, count);
  // Worked out in 64 bits, so that doubling len cannot overflow before the test.
  if (2 * static_cast<int64_t>(len) > maxsamplebytes) fatal("sound_fetch: out of mem");
  // An empty sample still gets a block of two bytes.
  int16_t* data = static_cast<int16_t*>(mymalloc(2 * len > 0 ? 2 * len : 2));
  if (row.bits == 8) {
    // RIFF 8-bit data are unsigned: made signed by adding 128.
    if (isriff(bytes, size))
      for (int32_t i = 0; i < count; i++) bytes[off + i] = static_cast<uint8_t>(bytes[off + i] + 128);
    // Rates below doublebelowrate are written twice over. The factor must agree with samplecount,
    // whose len sized the block.
    expand8(reinterpret_cast<const int8_t*>(bytes + off), count, data, row.rate < doublebelowrate ? 2 : 1);
  } else {
    decode16(bytes + off, len, data);
  }
  myfree(bytes);
  // If the state was set in the meantime, that entry stays and this copy is dropped.
  if (!commitstate(n, ss_memory, data, len)) myfree(data);
}

// The first free channel up to the highest in use, or the one after it;
// -1 when all are busy. Under the lock.
static int32_t freechannelslot() {
  int32_t ch = 0;
  while (ch <= highestchannel && channels[ch].sample != -1) ch++;
  return ch < nsoundchannels ? ch : -1;
}

// Starts channel ch on a sample or buffer. Under the lock.
static void startchannel(int32_t ch, int32_t n, const int16_t* data, int32_t len, int fd, int volume, int pan,
                         int loop) {
  soundchannel& c = channels[ch];
  // A slot can still hold the file of an earlier stream, whose descriptor would otherwise be lost.
  if (c.fd >= 0) close(c.fd);
  if (volume > maxvolume) volume = maxvolume;
  c.pan = static_cast<uint8_t>(pan < 0 ? 0 : pan > maxpan ? maxpan : pan);
  c.loop = loop ? 1 : 0;
  c.pos = 0;
  // Volume equal to target with a rate of 0 means no fade is running.
  c.volume = c.target = volume / 255.0f;
  c.rate = 0.0f;
  c.data = data;
  c.len = len;
  c.fd = fd;
  c.sample = n;
  if (ch > highestchannel) highestchannel = ch;
}

int sound_play(int32_t n, int volume, int pan, int loop) {
  sound_check();
  if (n < 0 || n >= maxsamples) return -1;
  if (!audioopen || soundoff || volume < 1) return -1;
  int32_t state = statenow(n);
  // A sample is loaded the first time it is played, and a file that cannot be read is fatal there.
  if (state == ss_none) {
    sound_fetch(n);
    state = statenow(n);
  }
  int fd = -1;
  if (state == ss_streamed) {
    // Opened before the lock is taken, so that the disk does not hold up the callback.
    fd = opensamplefile(n);
    if (fd < 0) {
      dbgprint("*** Warning: sound_play: cannot open %s/%s\n", sounddir, sample[n].file);
      return -1;
    }
  }
  SDL_LockAudio();
  const int32_t ch = freechannelslot();
  if (ch >= 0) {
    const samplestate& s = samplestates[n];
    // Null data tells the channel to read from fd, which it owns from here on.
    startchannel(ch, n, s.state == ss_memory ? s.data : nullptr, s.len, fd, volume, pan, loop);
  }
  SDL_UnlockAudio();
  // No channel took the file over, so it is closed here.
  if (ch < 0 && fd >= 0) close(fd);
  return ch;
}

void sound_playbuffer(const int16_t* buf, int32_t len, int volume, int pan, int loop) {
  sound_check();
  if (!audioopen || soundoff || volume < 1 || !buf || len < 0) return;
  SDL_LockAudio();
  const int32_t ch = freechannelslot();
  // The buffer is not copied: it must stay valid until the channel has stopped.
  if (ch >= 0) startchannel(ch, rawbuffersample, buf, len, -1, volume, pan, loop);
  SDL_UnlockAudio();
}

int sound_isplaying(int32_t n) {
  sound_check();
  if (!audioopen) return 0;
  int found = 0;
  SDL_LockAudio();
  // n -1 asks whether anything is playing at all, raw buffers included.
  for (int32_t ch = 0; ch <= highestchannel && !found; ch++)
    found = n == -1 ? channels[ch].sample != -1 : channels[ch].sample == n;
  SDL_UnlockAudio();
  return found;
}

void sound_fade(int32_t n, int start, int target, float rate) {
  sound_check();
  if (!audioopen) return;
  SDL_LockAudio();
  for (soundchannel& c : channels) {
    // n -1 also reaches free channels. That does no harm, as startchannel sets volume, target and
    // rate afresh.
    if (n != -1 && c.sample != n) continue;
    // start -1 fades from the present volume.
    if (start != -1) c.volume = start / 255.0f;
    c.rate = rate;
    c.target = target / 255.0f;
  }
  SDL_UnlockAudio();
}

void sound_stop(int32_t n) {
  sound_check();
  if (!audioopen) return;
  SDL_LockAudio();
  for (int32_t ch = 0; ch < nsoundchannels; ch++)
    if (channels[ch].sample != -1 && (n == -1 || channels[ch].sample == n)) freechannel(ch);
  // Once after the loop, because several channels may have been freed.
  lowerhighest();
  SDL_UnlockAudio();
}

void sound_setchannel(int32_t ch, int volume, int pan) {
  sound_check();
  if (!audioopen) return;
  SDL_LockAudio();
  if (ch >= 0 && ch <= highestchannel) {
    soundchannel& c = channels[ch];
    // Volume 0 ends the sound and frees its channel; -1 leaves the volume as it is.
    if (volume == 0) {
      freechannel(ch);
      lowerhighest();
    } else {
      if (volume != -1) {
        c.volume = c.target = volume / 255.0f;
        // Stops a running fade, which would otherwise go on changing the new volume.
        c.rate = 0.0f;
      }
      if (pan != -1) c.pan = static_cast<uint8_t>(pan < 0 ? 0 : pan > maxpan ? maxpan : pan);
    }
  }
  SDL_UnlockAudio();
}

int sound_freeall() {
  // Has room for each sample state. The blocks are collected under the lock and freed after it, so
  // the callback waits less.
  int16_t* loaded[nsamplestates];
  int n = 0;
  SDL_LockAudio();
  // The channels stop before the sample data go, or the callback would read freed memory.
  for (int32_t ch = 0; ch < nsoundchannels; ch++)
    if (channels[ch].sample != -1) freechannel(ch);
  highestchannel = -1;
  for (samplestate& s : samplestates) {
    if (s.state == ss_memory) loaded[n++] = s.data;
    s = {ss_none, nullptr, 0};
  }
  SDL_UnlockAudio();
  for (int i = 0; i < n; i++) myfree(loaded[i]);
  return n;
}
