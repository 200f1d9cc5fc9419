// The score page: a static HTML page of the turn's statistics, one table
// per series. writescorepage (host/phases.h) writes it for the host.
#pragma once

#include <cstdint>

// Writes "%s/%s/scores.html" of savepath and the game for the statistics
// row of turn (clamped to the rows): 1, or 0 after the log line "Failed to
// create PATH" when the file cannot be created.
int32_t putscorepage(const char* gamename, int32_t turn);
