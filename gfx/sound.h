// Sound output.
#pragma once

// Opens the audio device for a driver (4 direct sound, 5 waveout, 2 esd,
// 3 oss, else the default) at 22050 Hz, 16-bit stereo; on failure sound
// stays off and the reason is logged.
void sound_init(int driver, const char* datadir);

// Master volume in percent.
void sound_setvolume(int percent);

// 1 while the audio device is open.
int soundopen();
