// Graphics resources and detail level.
#pragma once

// Releases textures, models and display lists after checking every tracked
// memory block; nothing in text-only mode.
void flushopengl();

// Sets the battle view's detail from a quality level (negative counts as 10).
void SetGraphicsQuality(int level);

extern int graphicsquality;

// Frames per second of drawing the current scene for ms milliseconds
// without frame pacing; -1 while there is no frame function to draw with.
double benchmark(int ms, int flag);
