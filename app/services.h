// The game executable's own entries of the services table (core/services.h).
#pragma once

// Fills every entry: the display's where it has one, the headless ones
// where the display has none yet.
void installservices();
