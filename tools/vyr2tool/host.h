// vyr2tool host: hosts turns of a saved game headless, as the super host
// does.
#pragma once

// host SAVEDIR/GAME [--turns N] [--seed S] [-d|-dd] [--statfile] [--scoredump]
//      [--comptrn] [--check] [--data DIR]
// Prints "turn T ms M battles B" per hosted turn (T the world file's new
// turn); --check runs the world check after every phase. Exit 0 hosted (or "game over"), 1 a fatal stop (its message on
// stderr) or a bad game, 2 bad arguments.
int tool_host(int argc, char** argv);
