// Graphics resources and detail level.
#pragma once

// Releases textures, models and display lists after checking every tracked
// memory block; nothing in text-only mode.
void flushopengl();

// Sets the battle view's detail from a quality level (negative counts as 10).
void SetGraphicsQuality(int level);

extern int graphicsquality;
