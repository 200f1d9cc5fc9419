// Program start-up: the steps from the command line to the main menu.
#pragma once

// Runs the program; in practice it ends inside fatal(). The executable
// fills the services table (core/services.h) before calling it.
int vyr2_main(int argc, char** argv);
