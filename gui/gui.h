// The GUI toolkit's settings handed over at start-up.
#pragma once

// Sample numbers (-1 none) for hovering, clicking and toggling.
void setguisounds(int hover, int click, int toggle);
// Their volumes, 0..255.
void setguivolumes(int hover, int click, int toggle);

extern int guisound[3];   // hover, click, toggle
extern int guivolume[3];
extern int guifade;       // fade effects on screen changes
extern int guifastgrx;    // the fast-graphics level
