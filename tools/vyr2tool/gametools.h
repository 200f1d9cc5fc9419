// vyr2tool subcommands on a game directory. argv[0] is the command's name.
#pragma once

// info SAVEDIR/GAME: the world file's turn, each nation's holdings and
// score, and the winner.
int tool_info(int argc, char** argv);

// orders SAVEDIR/GAME NATION [changes]: one nation's turn played without
// screens, from its turn file to its orders file.
int tool_orders(int argc, char** argv);
