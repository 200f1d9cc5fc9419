#include "gui/gui.h"

int guisound[3] = {-1, -1, -1};
int guivolume[3];
int guifade = 1;
int guifastgrx;

void setguisounds(int hover, int click, int toggle) {
  guisound[0] = hover;
  guisound[1] = click;
  guisound[2] = toggle;
}

void setguivolumes(int hover, int click, int toggle) {
  guivolume[0] = hover;
  guivolume[1] = click;
  guivolume[2] = toggle;
}
