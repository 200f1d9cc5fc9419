/*
 * Keeps the toolkit's shared state and the calls that fill, search and empty it. Areas, shortcuts,
 * help texts and images sit in fixed tables, each with a high index that is -1 while the table is
 * empty. resetgui starts a screen by lowering the indices of areas, shortcuts, help and box items;
 * images, border textures, sounds and the item and frame colours outlive it. loadguitex has to run
 * before a border or bar is wanted, because it stores the directory that SetBorderTex puts before
 * each name. A scroll position passes from one screen to the next through a slot: savescroll fills
 * it, usescroll marks it, and the next first layout takes it.
 */
#include "gui/gui.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/files.h"
#include "core/memory.h"
#include "core/runtime.h"
#include "gfx/sound.h"
#include "gfx/texture.h"
#include "gui/boxitems.h"

// Slots below highguiarea can be free as well, so a scan has to test h and not just stop at the
// high index.
guiarea guiareas[maxguiareas];
int highguiarea = -1;

char helptext[maxhelps][helplen];
int highhelp = -1;
int screenhelp = -1;

guicolour itemcolour = {1, 1, 1, 1}, framecolour = {1, 1, 1, 0.8f}, spritecolour = {1, 1, 1, 1};
int guisound[3] = {-1, -1, -1};
int guivolume[3] = {100, 150, 150};
int guifade = 1;
int guifastgrx;

boxstate box;

int activefield = -1, activelen = 0;
// popupdirty starts at 1 because hovered and the popup's last area both start at -1 and would look
// unchanged on the first pass.
int dragbar = -1, hovered = -1, popupdirty = 1;

// An id of 0 marks a free pair.
struct shortcut {
  int32_t id, key;
};
static shortcut shortcuts[maxshortcuts];
static int highshortcut = -1;

// GUI textures.
static char guipath[2500];
GLuint bordertex, bartex, barfilltex;
float borderscale = 1.0f;
static char bordername[3][500];
// A texture of 0 marks an empty slot; the name at the same index counts only beside a texture.
static GLuint bordercache[3];
char borderstyle[3][500] = {"guiborder2.tga", "guiborder2.tga", "guiborder2.tga"};
float borderstylescale[3] = {1, 1, 1};

struct guiimage {
  char* name;  // allocated, 2,500 characters
  GLuint tex;
};
// Entries are appended and never moved, so an index from cacheimage stays good until freeguitex.
static guiimage images[maxguiimages];
static int highimage = -1;

struct scrollslot {
  float pos;
  int offset;
};
constexpr int nscrollslots = 3;
static scrollslot scrollslots[nscrollslots] = {{noscroll, 0}, {noscroll, 0}, {noscroll, 0}};
// The slot the next first layout is to start from, -1 when none is marked.
static int pendingscroll = -1;

// Copies at most n - 1 bytes of text and its end.
static void cuttext(char* to, const char* text, size_t n) {
  size_t len = strlen(text);
  // n must be at least 1, since n - 1 is unsigned and would wrap at 0. With n = 150, a text of 200
  // bytes keeps its first 149.
  if (len > n - 1) len = n - 1;
  memcpy(to, text, len);
  to[len] = 0;
}

void copyguitext(char* to, const char* text) { cuttext(to, text, guitextlen); }

void clearguiareas() { highguiarea = -1; }

void resetgui() {
  box.maxh = 450;
  box.widestradio = 0;
  clearguiareas();
  highhelp = -1;
  highshortcut = -1;
  screenhelp = -1;
  box.maxw = 700;
  box.minw = 100;
  popupdirty = 1;
  hovered = -1;
  box.scrolloffset = 0;
  box.title[0] = 0;
  box.widest = 0;
  spritecolour = {1, 1, 1, 1};
  highboxitem = -1;
  box.fixedtop = -1;
  box.fixedrows = 0;
  // noscroll tells makebox that this is a first layout: it then settles the box width and takes a
  // pending scroll slot.
  box.scrollpos = noscroll;
  box.scrollarea = -1;
  box.frame = 1;
  box.newrow = 1;
  box.rowwidth = 0;
  box.textsize = basetextsize;
  box.highcallback = -1;
  box.bx = box.by = box.bw = box.bh = 0;
  dragbar = -1;
  activefield = -1;
  activelen = 0;
}

int NGA() {
  fatalif(highguiarea >= maxguiareas, "NGA: bad high");
  int n = -1;
  // Looks for a freed slot among the last eleven entries, so the cost stays fixed however full the
  // table is. With highguiarea at 50 it tests 40 to 50; a hole at 12 is passed over and slot 51 is
  // used.
  for (int i = highguiarea - 10 > 0 ? highguiarea - 10 : 0; i <= highguiarea; i++) {
    if (guiareas[i].h == 0) {
      n = i;
      break;
    }
  }
  if (n < 0) n = highguiarea + 1;
  if (n >= maxguiareas) {
    dbgprint("Warning: out of guiareas\n");
    return -1;
  }
  if (n > highguiarea) highguiarea = n;
  guiarea& a = guiareas[n];
  memset(&a, 0, sizeof a);
  a.help = -1;
  a.low = -1.0f;
  a.sprfile = a.sprnum = -1;
  a.r = a.g = a.b = a.a = 1;
  // A height above 0 marks the slot as taken. Left at 0, the next call could hand out the same
  // slot before the caller has set a size.
  a.h = 1.0f;
  a.texmode = 2;
  a.sprkey = 4;
  return n;
}

int findguiarea(int id) {
  // A freed slot keeps its old id until it is reused, hence the test of h.
  for (int i = 0; i <= highguiarea; i++)
    if (guiareas[i].id == id && guiareas[i].h > 0) return i;
  return -1;
}

void delguigroup(int group) {
  // Areas are freed in place and not shifted, so indices held elsewhere, such as hovered or
  // box.scrollarea, keep their meaning. Clearing the group stops a later call from matching the
  // freed slot again.
  for (int i = 0; i <= highguiarea; i++) {
    if (guiareas[i].group != group) continue;
    guiareas[i].h = 0;
    guiareas[i].group = 0;
  }
  while (highguiarea >= 0 && guiareas[highguiarea].h == 0) highguiarea--;
}

// Sets the components that are not negative.
static void setcolour(guicolour& c, float r, float g, float b, float a) {
  if (r >= 0) c.r = r;
  if (g >= 0) c.g = g;
  if (b >= 0) c.b = b;
  if (a >= 0) c.a = a;
}

void setitemcolour(float r, float g, float b, float a) { setcolour(itemcolour, r, g, b, a); }
void setframecolour(float r, float g, float b, float a) { setcolour(framecolour, r, g, b, a); }
// The alpha of the sprite colour is left as it was.
void setspritebright(float level) { spritecolour.r = spritecolour.g = spritecolour.b = level; }

void setguisounds(int hover, int click, int toggle) {
  guisound[snd_hover] = hover;
  guisound[snd_click] = click;
  guisound[snd_toggle] = toggle;
}

void setguivolumes(int hover, int click, int toggle) {
  guivolume[snd_hover] = hover;
  guivolume[snd_click] = click;
  guivolume[snd_toggle] = toggle;
}

void playguisound(int sample, int volume) {
  if (sample >= 0) sound_play(sample, volume, 128, 0);
}

// ---- shortcuts and help --------------------------------------------------------

int addshortcut(int id, int key) {
  // A free pair inside the table is filled before the table grows.
  int n = -1;
  for (int i = 0; i <= highshortcut; i++) {
    if (shortcuts[i].id == 0) {
      n = i;
      break;
    }
  }
  if (n < 0) {
    if (highshortcut >= maxshortcuts - 1) {
      dbgprint("Warning: out of shortcuts\n");
      return -1;
    }
    n = ++highshortcut;
  }
  shortcuts[n] = {id, key};
  return n;
}

int shortcutid(int key) {
  for (int i = 0; i <= highshortcut; i++)
    if (shortcuts[i].id != 0 && shortcuts[i].key == key) return shortcuts[i].id;
  return 0;
}

// Stores a formatted text in the next help slot: the slot, -1 when full.
static int storehelp(const char* format, va_list ap) {
  if (highhelp >= maxhelps - 1) return -1;
  char text[formatlen];
  vsnprintf(text, sizeof text, format, ap);
  highhelp++;
  // The text is formatted at up to 1,999 characters and then cut to the 549 a help slot holds.
  cuttext(helptext[highhelp], text, helplen);
  return highhelp;
}

int addhelp(const char* format, ...) {
  if (highboxitem < 0 || highhelp >= maxhelps - 1) return -1;
  // Tabs and step-backs get no area in the layout, so help on them could not be hovered; it goes
  // to the nearest earlier item of another kind, or to item 0.
  int n = highboxitem;
  while (n > 0 && (boxitems[n].kind == gk_tab || boxitems[n].kind == gk_stepback)) n--;
  va_list ap;
  va_start(ap, format);
  const int slot = storehelp(format, ap);
  va_end(ap);
  boxitems[n].help = slot;
  return slot;
}

int addareahelp(const char* format, ...) {
  if (highguiarea < 0 || highhelp >= maxhelps - 1) return -1;
  va_list ap;
  va_start(ap, format);
  const int slot = storehelp(format, ap);
  va_end(ap);
  guiarea& a = guiareas[highguiarea];
  a.help = slot;
  // The hit test skips areas with id 0, so an area that has nothing but help needs an id to be
  // hovered.
  if (a.id == 0) a.id = gid_helponly;
  return slot;
}

int setscreenhelp(const char* format, ...) {
  char text[formatlen];
  va_list ap;
  va_start(ap, format);
  vsnprintf(text, sizeof text, format, ap);
  va_end(ap);
  // An existing screen help is overwritten in its own slot, so a text that changes often does not
  // use up the table.
  if (screenhelp < 0) {
    if (highhelp >= maxhelps - 1) return -1;
    screenhelp = ++highhelp;
  }
  cuttext(helptext[screenhelp], text, helplen);
  popupdirty = 1;
  return screenhelp;
}

int clearscreenhelp() {
  const int old = screenhelp;
  // The slot can be given back just when it is the last one; otherwise it stays occupied until
  // resetgui, since later slots are referred to by index.
  if (old >= 0 && old == highhelp) highhelp--;
  screenhelp = -1;
  popupdirty = 1;
  return old;
}

// ---- textures and images ----------------------------------------------------------

void SetBorderTex(const char* name) {
  // Three slots, as many as there are border styles. A known name costs no load; when three other
  // names fill the slots, bordertex keeps its value.
  for (int i = 0; i < 3; i++) {
    if (bordercache[i] && strcmp(bordername[i], name) == 0) {
      bordertex = bordercache[i];
      return;
    }
  }
  for (int i = 0; i < 3; i++) {
    if (bordercache[i]) continue;
    char path[3100];
    snprintf(path, sizeof path, "%s/%s", guipath, name);
    snprintf(bordername[i], sizeof bordername[i], "%s", name);
    bordercache[i] = CrTex(path, 6, 100, 0);
    bordertex = bordercache[i];
    return;
  }
}

void loadguitex(const char* path) {
  snprintf(guipath, sizeof guipath, "%s", path);
  // Slots are matched by name without the path, so they are emptied first; otherwise the same name
  // under a new path would find the old texture.
  for (int i = 0; i < 3; i++) bordercache[i] = 0, bordername[i][0] = 0;
  SetBorderTex("guiborder2.tga");
  char file[2600];
  snprintf(file, sizeof file, "%s/guibar.tga", guipath);
  bartex = CrTex(file, 1, 100, 0);
  snprintf(file, sizeof file, "%s/guihbar.tga", guipath);
  barfilltex = CrTex(file, 2, 100, 0);
  resetgui();
}

void freeguitex() {
  // Drops the areas before the textures they refer to are deleted.
  resetgui();
  if (bartex) glDeleteTextures(1, &bartex);
  if (barfilltex) glDeleteTextures(1, &barfilltex);
  bartex = barfilltex = 0;
  for (int i = 0; i < 3; i++) {
    if (bordercache[i]) glDeleteTextures(1, &bordercache[i]);
    bordercache[i] = 0;
    bordername[i][0] = 0;
  }
  // bordertex repeats one of the cached names, so it is cleared here and not deleted a second
  // time.
  bordertex = 0;
  for (int i = 0; i <= highimage; i++) {
    if (images[i].tex) glDeleteTextures(1, &images[i].tex);
    if (images[i].name) myfree(images[i].name);
    images[i] = {nullptr, 0};
  }
  highimage = -1;
}

// Sets one border style's name and its texture scale.
static void setborderstyle(int style, const char* name, float pixels) {
  snprintf(borderstyle[style], sizeof borderstyle[style], "%s", name);
  // A border drawn for 512 pixels has scale 1; 256 gives 0.5.
  borderstylescale[style] = pixels / 512.0f;
}

void setboxborder(const char* name, float pixels) { setborderstyle(border_box, name, pixels); }
void settitledborder(const char* name, float pixels) { setborderstyle(border_titled, name, pixels); }
void setpopupborder(const char* name, float pixels) { setborderstyle(border_popup, name, pixels); }

int findimage(const char* name) {
  for (int i = 0; i <= highimage; i++)
    if (images[i].name && strcmp(images[i].name, name) == 0) return i;
  return -1;
}

int cacheimage(const char* name) {
  const int found = findimage(name);
  if (found >= 0) return found;
  // Both tests come before highimage is raised, so a missing file or a full cache takes no entry.
  // The name is passed as an argument so that a percent sign in it is not read as a format.
  if (highimage >= maxguiimages - 1 || !fileexists("%s", name)) return -1;
  guiimage& m = images[++highimage];
  m.name = static_cast<char*>(mymalloc(2500));
  snprintf(m.name, 2500, "%s", name);
  m.tex = CrTex(name, 6, 100, 0);
  return highimage;
}

GLuint imagetexture(int entry) {
  fatalif(entry < 0 || entry > highimage, "imagetexture: bad entry");
  return images[entry].tex;
}

// ---- scroll slots ------------------------------------------------------------------

// The slot number clamped to 0..2.
static int slotnr(int n) { return n < 0 ? 0 : n >= nscrollslots ? nscrollslots - 1 : n; }

void resetscroll(int n) {
  scrollslots[slotnr(n)] = {noscroll, 0};
  // Drops the pending mark whichever slot it pointed at.
  pendingscroll = -1;
}

void savescroll(int n) { scrollslots[slotnr(n)] = {box.scrollpos, box.scrolloffset}; }

void usescroll(int n) { pendingscroll = slotnr(n); }

int takependingscroll(float* pos, int* offset) {
  if (pendingscroll < 0) return 0;
  *pos = scrollslots[pendingscroll].pos;
  *offset = scrollslots[pendingscroll].offset;
  // A mark is good for one layout, so a later one does not jump back to the remembered position.
  pendingscroll = -1;
  return 1;
}
