// vyr2tool sound: one sample of the table as a WAV file, to listen to.
#pragma once

// "sound N OUT.wav [--data DIR]"; argv[0] is "sound". 0 written, 1 the
// sample's file missing or refused or OUT not written, 2 usage.
int tool_sound(int argc, char** argv);
