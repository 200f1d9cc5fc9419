// A new game's settings taken from the command-line options, as the
// text-only game creation does in place of the settings dialogs.
#pragma once

#include <cstdint>

// Game type argument: 1 network (automatic hosting, rare events), 2 at one
// machine or by e-mail (common events).
constexpr int32_t settings_net = 1, settings_local = 2;

// gameinfo, vpcount and masterpass from the new-game options.
void optsettings(int32_t gametype);
