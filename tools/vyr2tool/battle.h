// vyr2tool battle: fights a built-in battle scenario, or a battle in a land
// of a saved game, hidden from a seed.
#pragma once

// battle (--scenario S | --game SAVEDIR/GAME --land N) --seed N [--data DIR]
//        [--replay]
// Prints, one per line and in this order:
//   "start SIDE N"      attacker then defender: units on the field at set-up
//   "winner W"          the winning side, -2 when nobody is left
//   "rounds R"
//   "survivors SIDE N"  attacker then defender, after the battle
//   "check R VALUE"     the set-up checksum (R 0) and each stored round
// and with --replay, after writing the battle's replay and fighting it again
// from the file as a player's replay does:
//   "replay ok" or "replay inconsistent R" (the first round that differed).
// With --game the land's owner defends (when it has units there) and the
// first other owner there attacks; GAME must be a valid game name.
// Exit 0; 1 on a refusal (reason on stderr) or an inconsistent replay; 2 on
// bad arguments.
int tool_battle(int argc, char** argv);
