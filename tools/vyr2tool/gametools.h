// vyr2tool subcommands on a game directory. argv[0] is the command's name.
#pragma once

#include <string>

// A whole decimal number within lo..hi into *v: 1, else 0 (the command
// arguments' one reader of numbers).
int wholenumber(const char* s, long long lo, long long hi, long long* v);

// setpaths(), then savepath from SAVEDIR of arg "SAVEDIR/GAME" and GAME
// into name: 1, or 0 after the refusal (naming cmd) on stderr.
int setgamedir(const char* cmd, const char* arg, std::string* name);

// info SAVEDIR/GAME [--lands]: the world file's turn, each nation's
// holdings and score, the winner, and with --lands every land's state.
int tool_info(int argc, char** argv);

// orders SAVEDIR/GAME NATION [changes]: one nation's turn played without
// screens, from its turn file to its orders file.
int tool_orders(int argc, char** argv);
