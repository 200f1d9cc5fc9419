// Program start-up: the steps from the command line to the main menu.
#pragma once

// Runs the program: fills and checks the services table, brings up the
// log, directories, configuration, command line, display, sound and game
// state, then hands over to start(). In practice it ends inside fatal() or
// quitgame().
int vyr2_main(int argc, char** argv);

// 1 when this run should measure the machine: no fast graphics, a display,
// and no detail level stored by an earlier run.
int isfirststart();

// The first-start choice from the measured frames per second: detail
// level, filtering and animated backgrounds, then stored in the
// configuration file so that it runs once. A negative rate (the display
// could not measure) chooses and stores nothing.
void storemeasurement(double fps);
