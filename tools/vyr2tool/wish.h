// vyr2tool wish: the wish a typed text makes, as the ritual order's dialog
// understands it.
#pragma once

#include <cstdint>

// The dialog's steps on text (cut to the field's 42 characters) for
// commander cnr: 1 its wish stored in hosta3 and hosta4, -1 given up, 0
// not understood.
int32_t typedwish(int32_t cnr, const char* text);

// wish [--seed S] TEXT: prints "wish CODE ARG" (0), or "wish given up" or
// "I cannot give you that" (1); 2 bad arguments.
int tool_wish(int argc, char** argv);
