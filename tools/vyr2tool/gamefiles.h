// vyr2tool subcommands on game files. argv[0] is the command's name.
#pragma once

// fixture SAVEDIR GAME [--scenario NAME]: writes a small complete game
// directory of a named set-up (the default without one).
int tool_fixture(int argc, char** argv);

// dump FILE: a readable summary of any game file; 1 with a one-line
// reason on a damaged or hostile file.
int tool_dump(int argc, char** argv);

// crc FILE: whether the file's checksum holds (0) or not (1); 2 for a kind
// of file that carries none (world file, replay, temporary forces file).
int tool_crc(int argc, char** argv);
