// The GUI toolkit's shared state: the area table and its kinds, shortcuts,
// help texts, colours, sounds, the GUI textures and the image cache, the
// remembered scroll positions and the reset that starts a new screen.
//
// Coordinates are in the virtual 800 x 600 screen, origin at the bottom
// left, y upward.
#pragma once

#include <cstdint>

#include <GL/gl.h>

// ---- kinds of gui area and box item ------------------------------------------
constexpr uint16_t gk_text = 1, gk_toggle = 3, gk_scrollknob = 4, gk_separator = 5, gk_radio = 6,
                   gk_sprite = 7, gk_alignleft = 8, gk_aligncentre = 9, gk_vspace = 10, gk_input = 11,
                   gk_tab = 12, gk_stepback = 14, gk_rect = 15, gk_image = 16, gk_rows = 17,
                   gk_rows3 = 18, gk_stepfwd = 19, gk_sprite30 = 20, gk_sprite40 = 21,
                   gk_sprite50 = 22, gk_scaledsprite = 23, gk_tex = 24, gk_click = 25, gk_bar = 26,
                   gk_blink = 28, gk_line = 29, gk_marker = 30, gk_intslider = 31,
                   gk_floatslider = 32, gk_textarea = 33, gk_drawfunc = 34, gk_sprite40c = 35;

// Ids of the toolkit's own areas.
constexpr int gid_knob = -1, gid_field = -2, gid_arrowup = -3, gid_arrowdown = -4, gid_helponly = -9;
// The group of the help popup's pieces.
constexpr int group_popup = 1;

constexpr int guitextlen = 150;  // text of an area or item, with its zero
using guidrawfn = void (*)(float x, float y, float w, float h, int value);

struct guiarea {
  int32_t id;           // returned when activated; 0 not clickable
  int16_t priority;     // taken off the hit-test distance
  float x, y, w, h;     // lower left corner and size; free when h is 0
  float barstart;       // slider knobs: x where the track begins
  float r, g, b, a;     // colour
  float value1, value2, value3, value4;  // kind-dependent
  float targetalpha;    // what a fading rectangle or quad rises to
  GLuint texture;       // textured quads and images
  float low, high;      // slider range; scrollbar offsets; text field length
  int32_t help;         // help slot, -1 none
  int32_t group;        // 0; 1 the help popup
  void* value;          // the int, float or text a control changes
  guidrawfn drawfn;     // kind 34
  uint16_t kind;
  uint16_t step;        // int slider step
  int16_t sprfile, sprnum;  // -1 none
  uint16_t texmode;     // bindtex blend mode of a textured quad
  uint16_t sprkey;      // sprite colour key; images: their blend mode
  char text[guitextlen];
};

constexpr int maxguiareas = 12000;
extern guiarea guiareas[maxguiareas];
extern int highguiarea;  // -1 empty

// ---- shortcuts and help -------------------------------------------------------
constexpr int maxshortcuts = 100;
constexpr int maxhelps = 1000;
constexpr int helplen = 550;
constexpr int formatlen = 2000;  // help and box texts are formatted this long first
extern char helptext[maxhelps][helplen];
extern int highhelp;    // -1 none
extern int screenhelp;  // the slot of the screen help, -1 none

// ---- colours, sounds --------------------------------------------------------------
struct guicolour {
  float r, g, b, a;
};
extern guicolour itemcolour, framecolour, spritecolour;
extern int guisound[3];   // hover, click, toggle sample, -1 none
extern int guivolume[3];
constexpr int snd_hover = 0, snd_click = 1, snd_toggle = 2;
extern int guifade;       // fade effects
extern int guifastgrx;    // the fast-graphics level

// ---- layout state shared with the box items and the layout --------------------
constexpr float noscroll = -999.0f;
struct boxstate {
  float textsize = 22.0f;
  float maxh = 450, maxw = 700, minw = 100;
  int newrow = 1;
  float widest = 0, rowwidth = 0;
  float widestradio = 0;     // widest radio button or text field
  int fixedtop = -1;         // last fixed item, -1 none
  int fixedrows = 0;         // rows ended among the fixed items, less one
  float scrollpos = noscroll;  // the knob's y
  int scrolloffset = 0;
  float tracktop = 0, tracklen = 0;
  int scrollarea = -1;       // -1 none
  char title[100] = "";
  float bx = 0, by = 0, bw = 0, bh = 0;  // the last box's rectangle
  float lastx = -1, lasty = -1;          // the last makebox position
  int frame = 1;             // frame switch
  int boxtransp = 1, popuptransp = 1;
  int highcallback = -1;     // -1 none
};
extern boxstate box;

// Input state reset by resetgui (the input step's own state is in input.cpp).
extern int activefield, activelen;
extern int dragbar, hovered, popupdirty;

// ---- state and reset ---------------------------------------------------------
void resetgui();
void clearguiareas();
// A free area slot with its defaults, or -1 with "Warning: out of guiareas".
int NGA();
// The first area with the id, -1 none.
int findguiarea(int id);
// Frees every area of the group and lowers the highest index.
void delguigroup(int group);
// A negative component keeps the current one.
void setitemcolour(float r, float g, float b, float a);
void setframecolour(float r, float g, float b, float a);
void setspritebright(float level);
void setguisounds(int hover, int click, int toggle);
void setguivolumes(int hover, int click, int toggle);
void playguisound(int sample, int volume);
// Copies at most 149 characters of text into an area or item text.
void copyguitext(char* to, const char* text);

// ---- shortcuts and help -----------------------------------------------------------
// The pair index, or -1 with "Warning: out of shortcuts".
int addshortcut(int id, int key);
// The id of the first shortcut bound to the key, 0 none.
int shortcutid(int key);
// Help for the last box item / the last area / the screen; the slot or -1.
int addhelp(const char* format, ...) __attribute__((format(printf, 1, 2)));
int addareahelp(const char* format, ...) __attribute__((format(printf, 1, 2)));
int setscreenhelp(const char* format, ...) __attribute__((format(printf, 1, 2)));
int clearscreenhelp();

// ---- textures and images -----------------------------------------------------------
// Stores the GUI data path, loads the bar textures and the border, resets.
void loadguitex(const char* path);
// Deletes every GUI texture and empties the caches.
void freeguitex();
void SetBorderTex(const char* name);
extern GLuint bordertex, bartex, barfilltex;
extern float borderscale;
// The border-style names: plain box, titled box, help popup.
constexpr int border_box = 0, border_titled = 1, border_popup = 2;
extern char borderstyle[3][500];
extern float borderstylescale[3];
void setboxborder(const char* name, float pixels);
void settitledborder(const char* name, float pixels);
void setpopupborder(const char* name, float pixels);
// The image cache: an entry, or -1.
int findimage(const char* name);
// Loads an image into the cache when it exists and there is room; -1 else.
int cacheimage(const char* name);
GLuint imagetexture(int entry);

// ---- scroll slots ------------------------------------------------------------------
void resetscroll(int n);
void savescroll(int n);
void usescroll(int n);
// The pending slot's state when one is pending (taking it): 1, else 0.
int takependingscroll(float* pos, int* offset);

// Fills the frame function's GUI hooks (gfx/frame.h) with this toolkit.
void attachgui();
