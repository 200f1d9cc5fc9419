// vyr2tool replays: fights every replay of a turn file or a replay file
// again as a player's replay does, and tells whether each matches the
// battle the host fought.
#pragma once

// replays FILE
// Prints, per replay found (in a turn file only after its body), in order:
//   "replay N land L seed S ok" or "replay N land L seed S inconsistent R"
// (N from 0; R the first round whose checksum differed). The battle maps
// are the built ones (or $VYR2_DATA).
// Exit 0 when every replay is ok (also when there is none); 1 for an
// inconsistent replay, a damaged file (reason on stderr) or a file that is
// neither a turn file nor a replay; 2 on bad arguments.
int tool_replays(int argc, char** argv);
