// Replacement sprites: TGA files that mods register to stand for sprites.
// The table is headless; the display is told through the services table
// (replacedsprites) to forget the textures it made.
#pragma once

constexpr int maxreplacements = 1000;

// Registers a TGA file to stand for (file, sprite) (null removes); its file
// name must pass the game-name rule and no part of the path may be "..".
// Logs "Replacing sprite %d %d\n". The entry, or -1.
int RS(int file, int sprite, int flags, const char* path);
// Forgets every replacement.
void clearRS();
// The entry registered for (file, sprite) after the army-number
// conversion, -1 none; its path and flags.
int findRS(int file, int sprite);
const char* RSpath(int entry);
int RSflags(int entry);
// The highest entry in use (-1 none) and an entry's converted numbers
// (file -1 for a free entry).
int highestRS();
void RSsprite(int entry, int* file, int* sprite);
