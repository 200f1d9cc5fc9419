/*
 * Turns one pass of pointer, wheel and key state into at most one activated id. guievents runs its
 * steps in a fixed order: fading, hover, keys, help popup, presses, drags, middle button and
 * wheel; an id found on the way ends the pass at once. The steps share hovered, an index into the
 * area table. Scrolling, typing and opening a field change the box state and call relayoutbox,
 * which rebuilds that table, so an area reference from before the call must not be used after it.
 * The rest of the code gives the areas and box items as text for dumps.
 */
#include "gui/input.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "art/fontlayout.h"
#include "core/options.h"
#include "core/runtime.h"
#include "gfx/frame.h"
#include "gfx/sound.h"
#include "gfx/video.h"
#include "gui/boxitems.h"
#include "gui/gui.h"
#include "gui/layout.h"

float guidragx, guidragy;
float popuprect[4] = {800, 600, 0, 0};

static int hoverx = -1, hovery = -1;  // where the hover was last found
static int popuparea = -1, popuphelp = -1;
// The hovered area at the last popup update, kept apart from popuparea so that a popup rebuilt
// over the same area makes no second hover sound.
static int greeted = -1;
// Set by a press and cleared when no button is down, so holding a button activates an area once.
static int clickused = 0;
static int dragslider = -1, dragkind = 0;
static float middley = -1;
static int lastwheel = 0;

// A frame starts 0.35 below its final alpha, so its fade takes one second.
constexpr float fadespeed = 0.35f;  // alpha per second of a fading area
constexpr int scrollstep = 40;
// Row widths are counted in units of the text size: 600 units of screen at size 18 give 33.3.
constexpr float popuplinew = 100.0f / 3, popupline = 18;
constexpr float maxscore = 99999;

int guihit(float px, float py) {
  int best = -1;
  float bestscore = maxscore;
  for (int i = 0; i <= highguiarea; i++) {
    const guiarea& a = guiareas[i];
    if (a.id == 0 || a.h <= 0) continue;
    if (px < a.x || px > a.x + a.w || py < a.y || py > a.y + a.h) continue;
    // The score is the distance to the centre, across plus up, less the priority; the lowest wins.
    // A point 10 across and 5 up from a centre scores 15, or -485 with priority 500, which beats
    // an area of priority 0. On a tie the lower index stays.
    const float s = fabsf(px - (a.x + a.w / 2)) + fabsf(py - (a.y + a.h / 2)) - a.priority;
    if (s < bestscore) bestscore = s, best = i;
  }
  return best;
}

int insidebox(float x, float y) {
  return box.bx - 15 <= x && x < box.bx + box.bw + 30 && box.by - 15 <= y && y < box.by + box.bh + 30;
}

void setclickused(int flag) { clickused = flag; }

int keypadchar(int key) {
  const int16_t pad[10] = {k_kp0, k_kp1, k_kp2, k_kp3, k_kp4, k_kp5, k_kp6, k_kp7, k_kp8, k_kp9};
  for (int i = 0; i < 10; i++)
    if (key == pad[i]) return '0' + i;
  if (key == k_kpperiod) return '.';
  // Other keys pass through unchanged, so the caller still has to sort out those that make no
  // character.
  return key;
}

// Plays a GUI sound when its sample is set.
static void guisoundplay(int which) {
  if (guisound[which] >= 0) sound_play(guisound[which], guivolume[which], 128, 0);
}

// Step 1: blinking phases and fading alphas.
static void animate(float dt) {
  for (int i = 0; i <= highguiarea; i++) {
    guiarea& a = guiareas[i];
    if (a.h <= 0) continue;
    // value1 is the period and value2 the time left in it. With period 0.5, 0.1 left and a dt of
    // 0.3, value2 falls to -0.2 and wraps to 0.3. The loop copes with a dt of several periods; a
    // period of 0 would keep it from ending, hence the test.
    if (a.kind == gk_blink && a.value1 > 0) {
      a.value2 -= dt;
      while (a.value2 < 0) a.value2 += a.value1;
    }
    if ((a.kind == gk_rect || a.kind == gk_tex) && a.a < a.targetalpha) {
      a.a += fadespeed * dt;
      if (a.a > a.targetalpha) a.a = a.targetalpha;
    }
  }
}

// Step 5: the help popup at the bottom of the screen and the hover sound.
static void helppopup() {
  // Rebuilds when the hover moved, when a screen help exists but no popup is up, or when a caller
  // marked the popup as out of date.
  if (!(hovered != popuparea || (popuprect[2] == 0 && screenhelp >= 0) || popupdirty)) return;
  popupdirty = 0;
  popuparea = hovered;
  delguigroup(group_popup);
  fatalif(hovered >= maxguiareas, "gui: bad puar");
  // The area's own help comes first; the screen help fills in when it has none.
  int slot = hovered >= 0 ? guiareas[hovered].help : -1;
  if (slot < 0) slot = screenhelp;
  fatalif(slot >= maxhelps, "gui: bad apop");
  popuphelp = slot;
  if (slot < 0) {
    popuprect[0] = 800, popuprect[1] = 600, popuprect[2] = popuprect[3] = 0;
  } else {
    const char* text = helptext[slot];
    const int n = SplitText(text, popuplinew);
    int start[maxsplitrows], len[maxsplitrows];
    // SplitText leaves its rows in shared arrays, so they are copied before anything else can
    // split a text.
    for (int i = 0; i < n; i++) start[i] = rowstart[i], len[i] = rowlen[i];
    // A single row gets a popup as wide as its text: 10 units make 180. Several rows take the full
    // 600.
    const float W = n <= 1 ? (n == 1 ? rowwidth[0] : 0) * popupline : 600;
    // Each further row starts the text 2 lower: y0 is 14 for one row and 10 for three, where the
    // popup is 18 * 3 + 14 = 68 high.
    const float x0 = (800 - W) / 2, y0 = 16.0f - 2 * n;
    popuprect[0] = x0 - 10, popuprect[1] = y0 - 7, popuprect[2] = W + 20, popuprect[3] = popupline * n + 14;
    // The frame colour and border texture are shared with the box, so the popup borrows them and
    // puts them back.
    const guicolour keepframe = framecolour;
    const int keeptransp = box.boxtransp;
    const GLuint keeptex = bordertex;
    SetBorderTex(borderstyle[border_popup]);
    if (guifastgrx == 0) framecolour.a *= 0.9f;
    box.boxtransp = box.popuptransp;
    addframe(popuprect[0], popuprect[1], popuprect[2], popuprect[3], 0, group_popup);
    framecolour = keepframe;
    box.boxtransp = keeptransp;
    bordertex = keeptex;
    for (int i = 0; i < n; i++) {
      const int t = NGA();
      if (t < 0) break;
      guiarea& a = guiareas[t];
      a.kind = gk_text;
      a.group = group_popup;
      // y grows upward, so the first of three rows gets y0 + 36 and the last y0. The id stays 0,
      // which keeps the hit test from finding the popup's own text.
      a.x = x0, a.y = y0 + (n - 1 - i) * popupline, a.w = W - 20, a.h = popupline;
      a.r = itemcolour.r, a.g = itemcolour.g, a.b = itemcolour.b, a.a = itemcolour.a;
      snprintf(a.text, guitextlen, "%.*s", len[i], text + start[i]);
    }
  }
  if (hovered != greeted && hovered >= 0) guisoundplay(snd_hover);
  greeted = hovered;
}

// Moves the scroll offset by delta, clamped; the knob follows and the box
// is laid out again.
static void scrollby(int delta) {
  if (box.scrollarea < 0) return;
  const guiarea& k = guiareas[box.scrollarea];
  // The offset stays between the knob's low and high: 60 plus 40 with a high of 90 gives 90.
  int off = box.scrolloffset + delta;
  if (off > static_cast<int>(k.high)) off = static_cast<int>(k.high);
  if (off < static_cast<int>(k.low)) off = static_cast<int>(k.low);
  box.scrolloffset = off;
  // Must come before the relayout, as it reads the range from the current knob area.
  box.scrollpos = knobposition();
  relayoutbox();
  // The old index may now name another area; -1 makes the next pass search again even if the
  // pointer rests.
  hovered = -1;
}

// Step 4: one key; the activated id or 0.
static int typedkey(int k) {
  // Shortcuts work just while no field is active; otherwise each key goes to the field.
  if (activefield < 0) {
    const int id = shortcutid(k);
    // A shortcut has no press position, so the offsets of an earlier press are cleared.
    if (id) guidragx = guidragy = 0;
    return id;
  }
  guiarea& f = guiareas[activefield];
  char* buf = static_cast<char*>(f.value);
  // The length excludes the closing zero, so the buffer behind value needs maxlen + 1 bytes.
  const int maxlen = static_cast<int>(f.high);
  if (!buf || k == 0) return 0;
  if (k == 13) {
    // A field with an id in value1 reports Enter as that id and leaves its text alone.
    if (f.value1 != 0) return static_cast<int>(f.value1);
    // Enter adds two line breaks, so two places must be left: with maxlen 100 the last length that
    // passes is 98.
    if (f.kind == gk_textarea && activelen < maxlen - 1) {
      buf[activelen++] = '\n';
      buf[activelen++] = '\n';
      buf[activelen] = 0;
    }
  } else if (k == k_backspace || k == k_delete) {
    // With Alt held a whole word goes: first the blanks at the end, then the letters before them,
    // so "ab cd " becomes "ab ".
    if (keydown[k_lalt] || keydown[k_altgr]) {
      while (activelen > 0 && (buf[activelen - 1] == ' ' || buf[activelen - 1] == '\n')) activelen--;
      while (activelen > 0 && buf[activelen - 1] != ' ' && buf[activelen - 1] != '\n') activelen--;
    } else if (activelen > 0) {
      activelen--;
    }
    buf[activelen] = 0;
  } else {
    const int c = keypadchar(k);
    if (c == 0) return 0;
    // These keys have non-zero codes too and would otherwise be stored as characters.
    const int nav = k == k_left || k == k_right || k == k_down || k == k_up || k == k_tab || k == k_home ||
                    k == k_end || k == k_insert || k == k_escape;
    if (!nav && activelen < maxlen) {
      buf[activelen++] = static_cast<char>(c);
      buf[activelen] = 0;
    }
  }
  relayoutbox();
  return 0;
}

// Step 6: a left press on the hovered area; the id to return or 0.
static int leftpress(float px, float py) {
  guiarea& a = guiareas[hovered];
  clickused = 1;
  // Taken before the switch, since some cases lay the box out again and replace the area.
  guidragx = px - a.x, guidragy = py - a.y;
  switch (a.kind) {
    case gk_intslider:
    case gk_floatslider:
      fatalif(!a.value, a.kind == gk_intslider ? "bad int slider pointer" : "bad float slider pointer");
      // Returns no id, so the same pass goes on to slidedrag and the press already sets the value.
      dragslider = hovered, dragkind = a.kind;
      return 0;
    case gk_scrollknob:
      fatalif(!a.value, "bad scrollbar pointer");
      dragbar = hovered;
      return 0;
    case gk_toggle: {
      guisoundplay(snd_toggle);
      fatalif(!a.value, "bad toggle pointer");
      int* v = static_cast<int*>(a.value);
      *v = *v == 0 ? 1 : 0;
      return a.id;
    }
    case gk_radio:
      guisoundplay(snd_toggle);
      // Clears each radio area in the table, so the radio buttons on screen act as one group.
      for (int i = 0; i <= highguiarea; i++)
        if (guiareas[i].kind == gk_radio) guiareas[i].value1 = 0;
      a.value1 = 1.0f;
      return a.id;
    case gk_input:
      fatalif(!a.value, "bad input pointer");
      activefield = hovered;
      activelen = 0;
      // A click on a field empties the caller's text; typing starts again from length 0.
      static_cast<char*>(a.value)[0] = 0;
      relayoutbox();
      return 0;
    default:
      break;
  }
  // The arrows are plain text areas known by their ids. They are handled here so that their ids
  // are not returned as an activation.
  if (a.id == gid_arrowup || a.id == gid_arrowdown) {
    guisoundplay(snd_click);
    scrollby(a.id == gid_arrowup ? -scrollstep : scrollstep);
    middley = py;
    return 0;
  }
  guisoundplay(snd_click);
  return a.id;
}

// Step 8: the dragged slider follows the pointer.
static void slidedrag(float px) {
  guiarea& k = guiareas[dragslider];
  float f = (px - k.barstart) / sliderlen;
  f = f < 0 ? 0 : f > 1 ? 1 : f;
  if (dragkind == gk_intslider) {
    // The fraction is cut, not rounded: range 0 to 10 at 0.57 gives 5, and a step of 4 makes that
    // 4.
    int v = static_cast<int>((k.high - k.low) * f + k.low);
    if (k.step > 1) v -= v % k.step;
    *static_cast<int*>(k.value) = v;
  } else {
    *static_cast<float*>(k.value) = (k.high - k.low) * f + k.low;
  }
  k.x = sliderlen * f + k.barstart - 5;
}

// Step 9: the dragged scrollbar knob follows the pointer.
static void scrolldrag(float py) {
  const guiarea& k = guiareas[dragbar];
  const float T = box.tracktop, L = box.tracklen;
  // The top of the track is 0 and the bottom 1. With T 500, L 300 and the pointer at 410, f is
  // 0.3, which in a range of 0 to 200 is offset 60. An empty track counts as the top.
  float f = L != 0 ? (T - py) / L : 0;
  f = f < 0 ? 0 : f > 1 ? 1 : f;
  box.scrollpos = T - L * f;
  int off = static_cast<int>((k.high - k.low) * f + k.low + 0.5f);
  if (off > static_cast<int>(k.high)) off = static_cast<int>(k.high);
  if (off < static_cast<int>(k.low)) off = static_cast<int>(k.low);
  box.scrolloffset = off;
  relayoutbox();
  hovered = -1;
}

int guievents(float dt, float px, float py, int wheel, int buttons, int rightflag) {
  animate(dt);
  // The hit test is repeated when the pointer has reached another whole unit, or when hovered was
  // set to -1 by scrolling.
  if (hovered < 0 || hoverx != static_cast<int>(px) || hovery != static_cast<int>(py)) {
    hovered = guihit(px, py);
    hoverx = static_cast<int>(px), hovery = static_cast<int>(py);
  }
  // Letting go of the buttons ends both kinds of drag and allows the next press.
  if (buttons == 0) clickused = 0, dragslider = -1, dragbar = -1;
  for (int k = getkey(); k != -1; k = getkey()) {
    const int id = typedkey(k);
    if (id) return id;
  }
  if (guipopups) helppopup();
  // Needs the left button alone; together with another button it is no press.
  if (buttons == mb_left && !clickused && hovered >= 0) {
    const int id = leftpress(px, py);
    if (id) return id;
  }
  if (buttons == mb_right && rightflag && !clickused && hovered >= 0) {
    const guiarea& a = guiareas[hovered];
    clickused = 1;
    guidragx = px - a.x, guidragy = py - a.y;
    // Controls do not answer a right press, but it still counts as used until the buttons are up.
    // Another area with id 7 returns -7.
    const int control = a.kind == gk_intslider || a.kind == gk_floatslider || a.kind == gk_scrollknob ||
                        a.kind == gk_toggle || a.kind == gk_radio || a.kind == gk_input;
    if (!control && a.id != 0) {
      guisoundplay(snd_click);
      return -a.id;
    }
  }
  if (dragslider >= 0) {
    slidedrag(px);
  } else if (dragbar >= 0 && box.scrollarea >= 0) {
    scrolldrag(py);
  }
  if (box.scrollarea >= 0 && (buttons & mb_middle)) {
    // The first pass with the button down just notes the height. After that each unit moves the
    // offset by 2: from 300 down to 290 scrolls 20 further.
    if (middley < 0) {
      middley = py;
    } else if (py != middley) {
      scrollby(static_cast<int>(2 * (middley - py)));
      middley = py;
    }
  } else {
    middley = -1;
  }
  if (box.scrollarea >= 0 && wheel != lastwheel) {
    fatalif(!guiareas[box.scrollarea].value, "gui.h: bad sbar value pntr");
    // wheel is a running count, so the change since the last pass matters: one step up lowers the
    // offset by 40.
    scrollby(-scrollstep * (wheel - lastwheel));
  }
  // Noted even without a scrollbar, so turns made then do not scroll the next box. A pass that
  // returned early leaves its turns for the following one.
  lastwheel = wheel;
  return 0;
}

// ---- dumps -------------------------------------------------------------------------

std::string fieldtext(int n) {
  const guiarea& a = guiareas[n];
  std::string text = a.value ? static_cast<const char*>(a.value) : "";
  // A non-zero value2 hides the text but keeps its length: "abc" reads as three stars.
  if (a.value2 != 0) text.assign(text.size(), '*');
  return a.text[0] ? std::string(a.text) + ": " + text : text;
}

std::string guiarealine(int n) {
  const guiarea& a = guiareas[n];
  char head[80], line[600];
  if (a.kind == gk_text)
    snprintf(head, sizeof head, "guiarea %d Text ", n);
  else if (a.kind == gk_sprite)
    snprintf(head, sizeof head, "guiarea %d Sprite ", n);
  else
    snprintf(head, sizeof head, "guiarea %d Type%d ", n, a.kind);
  const std::string text = a.kind == gk_input ? fieldtext(n) : std::string(a.text);
  snprintf(line, sizeof line, "%sx%.0f y%.0f w%.0f h%.0f text'%s'\n", head, a.x, a.y, a.w, a.h, text.c_str());
  return line;
}

void dumpguiareas() {
  // Freed slots inside the table are listed as well and show h0.
  for (int i = 0; i <= highguiarea; i++) dbgprint("%s", guiarealine(i).c_str());
}

void dumpboxitems() {
  for (int i = 0; i <= highboxitem; i++) {
    const boxitem& it = boxitems[i];
    const char* kind = it.kind == gk_text ? "Text " : it.kind == gk_rows ? "Rows " : it.kind == gk_rows3 ? "Rows3 "
                       : it.kind == gk_sprite ? "Sprite " : it.kind == gk_sprite40 ? "Sprite40 " : nullptr;
    if (kind)
      dbgprint("boxitem %d %s", i, kind);
    else
      dbgprint("boxitem %d Type%d ", i, it.kind);
    dbgprint("w%.0f h%.0f nl%d text'%s'\n", it.w, it.h, it.endsrow, it.text);
  }
}
