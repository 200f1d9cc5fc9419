// vyr2tool battle: fights a built-in battle scenario hidden from a seed.
#pragma once

// battle --scenario S --seed N [--data DIR]: prints "start SIDE N",
// "winner W", "rounds R", "survivors SIDE N" and "check R VALUE" lines.
int tool_battle(int argc, char** argv);
