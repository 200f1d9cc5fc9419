// vyr2tool newgame and god: a new game created without screens, and a
// random god written as a nation's god file.
#pragma once

// newgame SAVEDIR GAME --map FILE.map --nations LIST|all --ai LEVEL --seed S
//         [--human LIST] [--comptrn] [setting=value...]
// Prints "newgame GAME provinces P nations N". Exit 0 written, 1 refused
// (the reason on stderr, nothing written), 2 bad arguments.
int tool_newgame(int argc, char** argv);

// god SAVEDIR NATION --seed S [--password P]: a random god of 500 points
// written as SAVEDIR/newlords/STEM.2h. Exit 0 written, 1 refused, 2 bad
// arguments.
int tool_god(int argc, char** argv);
