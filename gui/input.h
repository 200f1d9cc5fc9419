// The GUI's per-pass input step, its hit test and drawing, the drawing
// primitives of the virtual screen, and the area dumps.
#pragma once

#include <string>

// The input step: animation, hover and help popup, keys, presses, drags,
// the wheel. The activated id (negative for a right press) or 0.
int guievents(float dt, float px, float py, int wheel, int buttons, int rightflag);
// The area under a point, -1 none.
int guihit(float x, float y);
int insidebox(float x, float y);
void setclickused(int flag);
int keypadchar(int key);
// The pointer's position in the last pressed area.
extern float guidragx, guidragy;
// The help popup's rectangle: x, y, w, h; (800, 600, 0, 0) when none.
extern float popuprect[4];

// Draws the areas of one group (-1 all) except one group (-1 none).
void drawgui(int only, int skip);
void guidrawrect(float x, float y, float w, float h);
void guidrawtex(float x, float y, float w, float h, float u, float v, float du, float dv);
void guidrawtexclip(float x, float y, float w, float h, float u, float v, float du, float dv, float cx,
                    float cy, float cw, float ch);
void guidrawline(float x1, float y1, float x2, float y2);
void guidrawcolrect(float x, float y, float w, float h, float r, float g, float b, float a);
void guidrawpanel(float x, float y, float w, float h, float border);

// What a text field shows: "label: text" or the text, stars for a hidden
// field.
std::string fieldtext(int area);
// One line of the area dump ("guiarea %d ..."); a text field's line shows
// what the field shows.
std::string guiarealine(int area);
void dumpboxitems();
void dumpguiareas();
