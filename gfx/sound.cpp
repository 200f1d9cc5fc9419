#include "gfx/sound.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>

#include "core/runtime.h"

static int audioopen;
static int mastervolume = 100;

// The mixer: no channels play yet, so the output is silence.
static void mixaudio(void*, Uint8* stream, int len) { memset(stream, 0, (size_t)len); }

void sound_init(int driver, const char* datadir) {
  (void)datadir;
  const char* name = nullptr;
  switch (driver) {
    case 2: name = "esd"; break;
    case 3: name = "dsp"; break;
    case 4: name = "dsound"; break;
    case 5: name = "waveout"; break;
    default: break;
  }
  if (name) setenv("SDL_AUDIODRIVER", name, 1);
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) < 0) {
    dbgprint("sound_init: %s\n", SDL_GetError());
    return;
  }
  SDL_AudioSpec want;
  memset(&want, 0, sizeof want);
  want.freq = 22050;
  want.format = AUDIO_S16SYS;
  want.channels = 2;
  want.samples = 1024;
  want.callback = mixaudio;
  if (SDL_OpenAudio(&want, nullptr) < 0) {
    dbgprint("sound_init: %s\n", SDL_GetError());
    return;
  }
  audioopen = 1;
  SDL_PauseAudio(0);
}

void sound_setvolume(int percent) { mastervolume = percent; }

int soundopen() { return audioopen; }
