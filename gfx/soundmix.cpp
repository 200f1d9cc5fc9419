// The audio callback and the records it shares with the main thread. The
// callback allocates nothing: its buffers are static and streams are plain
// descriptors, opened, read and closed with system calls only.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "core/tables.h"
#include "gfx/soundstate.h"

soundchannel channels[nsoundchannels];
int32_t highestchannel = -1;
samplestate samplestates[nsamplestates];
char sounddir[maxpath];
std::atomic<int32_t> mastervolume{16};
std::atomic<int32_t> chainfault{0}, streamfault{0};

constexpr int32_t maxmixframes = 22528;
constexpr int32_t clampmix = 32766;
constexpr double fadeframes = 21050.0;  // frames per unit of fade rate
constexpr int32_t centrepan = 128, fullpan = 255;

static int32_t mixbuf[2 * maxmixframes];
static int16_t streambuf[maxmixframes];
static uint8_t streambytes[2 * maxmixframes];

int opensamplefile(int32_t n) {
  if (n < 0 || n >= maxsamples) return -1;
  char path[maxpath];
  const size_t d = strnlen(sounddir, sizeof sounddir), f = strlen(sample[n].file);
  if (d + 1 + f + 1 > sizeof path) return -1;
  memcpy(path, sounddir, d);
  path[d] = '/';
  memcpy(path + d + 1, sample[n].file, f + 1);
  const int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    return -1;
  }
  return fd;
}

int32_t openfilesize(int fd) {
  struct stat st;
  if (fstat(fd, &st) != 0 || st.st_size < 0) return 0;
  return st.st_size > INT32_MAX ? INT32_MAX : static_cast<int32_t>(st.st_size);
}

void freechannel(int32_t ch) {
  soundchannel& c = channels[ch];
  if (c.fd >= 0) close(c.fd);
  c.fd = -1;
  c.sample = -1;
  c.data = nullptr;
}

void lowerhighest() {
  while (highestchannel >= 0 && channels[highestchannel].sample == -1) highestchannel--;
}

// Reads n samples of a stream into streambuf; a short read (the file cut
// or gone) leaves silence after what came. 1 when all n came.
static int readstream(int fd, int32_t n) {
  size_t want = 2 * static_cast<size_t>(n), got = 0;
  while (got < want) {
    const ssize_t r = read(fd, streambytes + got, want - got);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) break;
    got += static_cast<size_t>(r);
  }
  memset(streambytes + got, 0, want - got);
  for (int32_t i = 0; i < n; i++)
    streambuf[i] = static_cast<int16_t>(static_cast<uint16_t>(streambytes[2 * i] | (streambytes[2 * i + 1] << 8)));
  return got == want;
}

// Adds s to a mix slot, kept within +-32766.
static inline void addclamped(int32_t* slot, int32_t s) {
  int32_t x = *slot + s;
  if (x > clampmix) x = clampmix;
  if (x < -clampmix) x = -clampmix;
  *slot = x;
}

// A non-looping channel at its end moves on to the sample's next one: in
// memory its data, else opened as a stream ("Looping to nonexistent
// sample" goes to the main thread when it does not open). A raw buffer or
// a sample without a next one stops.
static void chain(int32_t ch) {
  soundchannel& c = channels[ch];
  const int32_t next = c.sample == rawbuffersample ? -1 : sample[c.sample].next;
  if (next < 0 || next >= maxsamples) {
    freechannel(ch);
    return;
  }
  if (c.fd >= 0) close(c.fd);
  c.fd = -1;
  c.pos = 0;
  c.sample = next;
  samplestate& s = samplestates[next];
  if (s.state == ss_memory) {
    c.data = s.data;
    c.len = s.len;
    return;
  }
  const int fd = opensamplefile(next);
  if (fd < 0) {
    freechannel(ch);
    chainfault.store(next + 1);
    return;
  }
  s.state = ss_streamed;
  s.len = openfilesize(fd) / 2;
  c.fd = fd;
  c.data = nullptr;
  c.len = s.len;
}

// Mixes channel ch's next piece of at most frames samples into mixbuf.
static void mixchannel(int32_t ch, int32_t frames, int32_t master) {
  soundchannel& c = channels[ch];
  int32_t n = c.len - c.pos;
  if (n > frames) n = frames;
  if (n < 0) n = 0;
  const int16_t* src = c.data ? c.data + c.pos : streambuf;
  int stopafter = 0;
  if (!c.data && c.fd >= 0 && !readstream(c.fd, n)) {
    streamfault.store(c.sample + 1);
    stopafter = 1;
  } else if (!c.data && c.fd < 0) {
    memset(streambuf, 0, sizeof(int16_t) * static_cast<size_t>(n));
  }
  const int32_t v = static_cast<int32_t>(c.volume * 255.0f);
  if (c.rate != 0.0f) {
    c.volume += static_cast<float>(frames * c.rate / fadeframes);
    if (c.rate > 0 && c.volume >= c.target) c.rate = 0.0f;
    else if (c.rate < 0 && c.volume <= c.target) stopafter = 1;
  }
  // Each sample is scaled by master and volume; the side the pan leans to
  // takes a 32nd of it, the other side pan / 4096 of it.
  const int32_t p = c.pan;
  for (int32_t i = 0; i < n; i++) {
    const int32_t s = src[i] * master * v / 256;
    int32_t* out = mixbuf + 2 * i;
    if (p < centrepan) {
      addclamped(out, s / 32);
      addclamped(out + 1, p * s / 4096);
    } else {
      addclamped(out, (fullpan - p) * s / 4096);
      addclamped(out + 1, s / 32);
    }
  }
  c.pos += n;
  if (stopafter) {
    freechannel(ch);
    return;
  }
  if (c.pos < c.len) return;
  if (!c.loop) {
    chain(ch);
    return;
  }
  c.pos = 0;
  if (c.fd >= 0) lseek(c.fd, 0, SEEK_SET);
}

void sound_mix(void*, uint8_t* stream, int len) {
  int32_t frames = len / 4;
  if (frames > maxmixframes) frames = maxmixframes;
  if (frames < 0) frames = 0;
  memset(mixbuf, 0, sizeof(int32_t) * 2 * static_cast<size_t>(frames));
  const int32_t master = mastervolume.load(std::memory_order_relaxed);
  for (int32_t ch = 0; ch <= highestchannel; ch++)
    if (channels[ch].sample != -1) mixchannel(ch, frames, master);
  lowerhighest();
  for (int32_t i = 0; i < 2 * frames; i++) {
    const uint16_t u = static_cast<uint16_t>(static_cast<int16_t>(mixbuf[i]));
    stream[2 * i] = static_cast<uint8_t>(u & 0xff);
    stream[2 * i + 1] = static_cast<uint8_t>(u >> 8);
  }
  if (len > 4 * frames) memset(stream + 4 * frames, 0, static_cast<size_t>(len - 4 * frames));
}
