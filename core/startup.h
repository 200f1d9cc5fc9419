// Program start-up: the steps from the command line to the main menu.
#pragma once

// Runs the program; in practice it ends inside fatal().
int vyr2_main(int argc, char** argv);
