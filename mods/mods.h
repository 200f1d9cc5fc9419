// The game's mods: the list stored in a game's settings made current and
// applied to the compiled-in tables.
#pragma once

// Replaces the enabled mod list by the one stored in the game's settings.
void EnableGameInfoMods();
// Applies the enabled mods when the list differs from the one last applied.
void applymods();
// Records the enabled mods in the game's settings (new-game creation).
void EM2GI();
