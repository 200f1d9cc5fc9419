// vyr2tool orders' ritual route: a ritual order given as the order screens
// give it after the spell choice and the gem dialog.
#pragma once

#include <cstdint>
#include <string>

// Gives commander cnr order code (cast once or monthly) for ritual spellnr
// with gems (0: the quiet order, nothing taken) and target (-1 none) through
// the order rules: "" when given, else why it was refused.
std::string ritualorder(int32_t cnr, int32_t code, int32_t spellnr, int32_t gems, int32_t target);
