#include "mods/mods.h"

// No mod language yet: the compiled-in tables stand as they are.
void EnableGameInfoMods() {}
void applymods() {}
void EM2GI() {}
