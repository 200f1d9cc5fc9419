// Box items, described in reading order between resetgui and makebox, and
// the absolute areas that screens place at fixed points of the screen.
#pragma once

#include <cstdint>

#include <GL/gl.h>

#include "gui/gui.h"

// Describes a box as a list of records that the box calls append in reading order and makebox lays
// out; drawgui then paints the resulting areas. A caller runs resetgui, the box calls, makebox and
// a frame, and gets back the id of the item that was activated. Controls hold the address of the
// caller's variable, so that variable must stay alive as long as the box is in use. setnewline and
// settextscale are switches that hold until set back, while the absolute calls take coordinates
// and return an area index instead of an item index.
struct boxitem {
  int32_t id, id2, id3;  // 0 not clickable; text fields -2
  float h, w;
  float r, g, b, a;
  float value1, value2;  // kind-dependent
  GLuint image;          // image items
  int32_t low, high;     // slider range; high: a text field's length
  int32_t help;          // help slot, -1 none
  // Only an address: kind tells which type stands behind it, so the kind and the pointed-to type
  // have to change together.
  void* value;           // toggle int, text buffer, slider value
  guidrawfn drawfn;
  uint16_t kind;
  uint16_t step;
  int16_t sprfile, sprnum;
  uint16_t sprkey;       // sprite key; images: blend mode
  uint16_t endsrow;
  char text[guitextlen];
};

constexpr int maxboxitems = 11000;
extern boxitem boxitems[maxboxitems];
// Index of the last item, so the count is highboxitem + 1: three items give 2, and the array
// allows at most 10999.
extern int highboxitem;  // -1 empty

constexpr float basetextsize = 22.0f;
// The bar is drawn this long from its start and the number stands 160 from the same start, which
// leaves a gap of 10; a length above 160 would run into the number.
constexpr float sliderlen = 150.0f;
constexpr int maxguiimages = 500;

// ---- text --------------------------------------------------------------------
// Each returns the index of the (last) item added, -1 when none was.
int boxtext(int id, const char* format, ...) __attribute__((format(printf, 2, 3)));
// The attribute counts parameters from 1: the format is the second and its values start at the
// third, so a parameter added before the format moves both numbers. Text from elsewhere goes
// through "%s", or a percent sign in it would be read as a conversion.
int boxtitle(int id, const char* format, ...) __attribute__((format(printf, 2, 3)));
int boxheader(int id, const char* format, ...) __attribute__((format(printf, 2, 3)));
int boxsmalltext(int id, const char* format, ...) __attribute__((format(printf, 2, 3)));
int boxcoltext(int id, float r, float g, float b, float a, const char* format, ...)
    __attribute__((format(printf, 6, 7)));
int boxrows(int id, int id2, const char* format, ...) __attribute__((format(printf, 3, 4)));
int boxrows3(int id, int id2, int id3, const char* format, ...) __attribute__((format(printf, 4, 5)));
// boxtext of a text taken literally.
int boxtextstr(int id, const char* text);

// ---- controls ------------------------------------------------------------------
int boxtoggle(int id, int* value, const char* format, ...) __attribute__((format(printf, 3, 4)));
// selected is passed by value, unlike boxtoggle's pointer, so a changed choice shows only after
// the box is described again.
int boxradio(int id, int selected, const char* format, ...) __attribute__((format(printf, 3, 4)));
int boxradiodis(int id, int selected, int disabled, const char* format, ...)
    __attribute__((format(printf, 4, 5)));
// A text field of at most maxlen characters (the buffer holds maxlen + 1).
int boxinput(char* buffer, int maxlen, int entervalue, const char* format, ...)
    __attribute__((format(printf, 4, 5)));
// The same field drawn and dumped as one '*' per character.
int boxpassinput(char* buffer, int maxlen, int entervalue, const char* format, ...)
    __attribute__((format(printf, 4, 5)));
// entervalue comes first here, unlike in boxinput. maxlen leaves out the ending zero: inpscroll
// passes 700 for 701 bytes.
int boxtextarea(int entervalue, char* buffer, int maxlen);
int boxintslider(int low, int high, int step, int* value, const char* format, ...)
    __attribute__((format(printf, 5, 6)));
// The number drawn beside the bar is the value cut to a whole one, so 2.9 shows as 2.
int boxfloatslider(float low, float high, float* value, const char* format, ...)
    __attribute__((format(printf, 4, 5)));

// ---- sprites, images and shapes ----------------------------------------------------
int boxsprite(int id, int file, int num, int key);
int boxcolsprite(int id, int file, int num, int key, float r, float g, float b, float a);
int boxscaledsprite(int id, int file, int num, int key, float factor);
int boxsprite30(int id, int file, int num, int key);
int boxsprite40(int id, int file, int num, int key);
int boxsprite50(int id, int file, int num, int key);
int boxsprite40c(int id, int file, int num, int key);
int boxbar(int id, float width, float fill, float r, float g, float b, float a);
int boxmarker(int id, float width, float level, float r, float g, float b, float a);
int boxrect(int id, float width, float r, float g, float b, float a);
int boxswatch(int id, float r, float g, float b, float a);
int boxdrawfunc(int id, int value, guidrawfn fn);
int boximage(int id, float aspect, GLuint texture);
int boximagefile(int id, float aspect, const char* format, ...) __attribute__((format(printf, 3, 4)));

// ---- layout items and switches ------------------------------------------------------
int boxvspace(float tenths);
int boxseparator();
int boxalign(int kind);
// With setnewline(0) several tabs share one row: plusminusdialog puts its down arrow, number and
// up arrow at 120, 140 and 175 that way.
int boxtab(float column);
int boxstepback(float fraction);
int boxoverlap();
int boxstepfwd();
void setnewline(int on);
void boxfixtop();
void settextsize(float size);
void settextscale(float factor);
void setboxmaxh(float size);
void setboxmaxw(float size);
// The same minimum and maximum, such as the 300 of plusminusdialog, keep the width fixed whatever
// the texts' lengths.
void setboxminw(float size);
int strcharpos(const char* text, int c);

// ---- absolute areas: the area index, -1 when no slot was left ----------------------
int AGR(int id, float x, float y, float w, float h, float r, float g, float b, float a);
// u, v is one corner of the part of the texture shown and du, dv its extent, as in guidrawtex: 0,
// 0, 1, 1 shows it whole.
int addguitex(int id, GLuint tex, int mode, float x, float y, float w, float h, float u, float v,
              float du, float dv);
int addguitexclip(int id, GLuint tex, int mode, float x, float y, float w, float h);
int addguiimage(int id, float r, float g, float b, float a, float x, float y, float w, float h,
                const char* format, ...) __attribute__((format(printf, 10, 11)));
int addguiline(float x1, float y1, float x2, float y2, float r, float g, float b, float a, float width,
               int smooth);
int addguilinepolar(float x, float y, float angle, float length, float r, float g, float b, float a,
                    float width);
void addguiarrow(float x1, float y1, float x2, float y2, float r, float g, float b, float a, float width,
                 int group);
int addguisprite(int id, int file, int num, int key, float x, float y, float w, float h);
int addguisprite50(int id, int file, int num, int key, float x, float y, float sw, float sh);
int addguicolsprite(int id, int file, int num, int key, float x, float y, float w, float h, float r,
                    float g, float b, float a);
int addguianimsprite(int id, int file, int num, int key, float x, float y, float w, float h, float period);
void SetOutlineTex(int file, int num);
int addguioutline(int unused, float x, float y, float w, float h);
int addguioutlined(int id, int file, int num, int key, float x, float y, float w, float h, float alpha);
int addguicoltext(int id, float x, float y, float size, float r, float g, float b, float a,
                  const char* format, ...) __attribute__((format(printf, 9, 10)));
int addguitext(int id, float x, float y, float size, const char* format, ...)
    __attribute__((format(printf, 5, 6)));
int addguitextprio(int id, float x, float y, float size, const char* format, ...)
    __attribute__((format(printf, 5, 6)));
int addguiclick(int id, float x, float y, float w, float h);
int clipguiline(int area, float x, float y, float w, float h);
int clipguiarea(int area, float x, float y, float w, float h);
