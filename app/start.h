// The command-line modes and the hand-over to the main menu.
#pragma once

// Runs the mode the command line asked for, else the title screen and main
// menu; never returns (every way out is fatal() or quitgame()).
[[noreturn]] void start();
