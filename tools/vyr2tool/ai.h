// vyr2tool ai: one computer nation's turn planned on a saved world, as the
// host's computer-player phase plans it.
#pragma once

// ai SAVEDIR/GAME --nation K [--seed S] [--write]
// Prints the turn's log lines of levels 1 and 2 in order, then "ai K ms M
// orders O" (O commanders whose order changed); --write writes the world
// file back. Exit 0 planned, 1 a bad nation, a bad game or a fatal stop,
// 2 bad arguments.
int tool_ai(int argc, char** argv);
