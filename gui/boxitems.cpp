/*
 * Collects the items of a box into boxitems in the order of the calls, for layout to place later.
 * An item starts in newitem, which copies the current text size, row mode and sprite colour; its
 * adder then fills in what its kind needs and, for items that take up room, has measure update
 * box.rowwidth and box.widest. Settings therefore act only on items added after them, and an
 * item's width, height and row flag must be final before it is measured. Alignment, tab and step
 * items skip measure, and tabs and steps correct the row width themselves. Adders give -1 when the
 * table is full.
 */
#include "gui/boxitems.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "art/fontlayout.h"
#include "core/runtime.h"
#include "gfx/sprites.h"

boxitem boxitems[maxboxitems];
// The index of the last item, not a count; -1 means an empty table.
int highboxitem = -1;

constexpr int itemformatlen = 1000;

// Formats into buf of n characters.
#define FORMATINTO(buf, n, format)   \
  char buf[n];                       \
  {                                  \
    va_list ap;                      \
    va_start(ap, format);            \
    vsnprintf(buf, sizeof buf, format, ap); \
    va_end(ap);                      \
  }

// The next item with its defaults, or -1 when the table is full.
static int newitem() {
  // A refused call leaves highboxitem alone, so the items already added stay usable.
  if (highboxitem >= maxboxitems - 1) return -1;
  const int n = ++highboxitem;
  boxitem& it = boxitems[n];
  // Clears whatever an earlier item left in this slot, so a kind that sets no id, text or pointer
  // finds zeros there. The defaults that are not zero must follow it.
  memset(&it, 0, sizeof it);
  it.h = it.w = box.textsize;
  it.help = -1;
  it.sprfile = -1;
  it.sprkey = 4;
  // With box.newrow on, the item closes its own row; with it off, items gather in one row until
  // setnewline(1).
  it.endsrow = static_cast<uint16_t>(box.newrow);
  it.r = spritecolour.r, it.g = spritecolour.g, it.b = spritecolour.b, it.a = spritecolour.a;
  return n;
}

// The item takes the item colour.
static void itemcoloured(boxitem& it) {
  it.r = itemcolour.r, it.g = itemcolour.g, it.b = itemcolour.b, it.a = itemcolour.a;
}

// Adds the item's advance to the row measure.
static void measure(int n) {
  const boxitem& it = boxitems[n];
  // An item that ends a row is measured by itself: width still open from earlier items is first
  // banked in widest and then dropped.
  if (it.endsrow && box.rowwidth > box.widest) box.widest = box.rowwidth;
  if (it.endsrow) box.rowwidth = 0;
  // The gap after an item is a tenth of its height: w = 30 and h = 20 add 32, so two of them in an
  // open row make 64.
  box.rowwidth += it.w + it.h / 10;
  if (it.endsrow) {
    if (box.rowwidth > box.widest) box.widest = box.rowwidth;
    box.rowwidth = 0;
  }
}

// The text width of a label in virtual units at the current size.
static float labelwidth(const char* text) { return static_cast<float>(strwidth(text)) * box.textsize; }

// A text item of kind 1 (a plain line, or a button with an id).
static int textitem(int id, const char* text, float w) {
  const int n = newitem();
  if (n < 0) return -1;
  boxitem& it = boxitems[n];
  it.kind = gk_text;
  it.id = id;
  it.w = w;
  itemcoloured(it);
  copyguitext(it.text, text);
  measure(n);
  return n;
}

// Wraps the text and adds one item per line, all with the same id. Returns the index of the last
// line added, or -1 if there was none.
int boxtextstr(int id, const char* text) {
  // Widths are counted in units of the text size: a maxw of 400 at size 20 wraps at 20.
  const int rows = SplitText(text, box.maxw / box.textsize);
  // SplitText's tables are overwritten by nested calls: copy them first.
  int start[maxsplitrows], len[maxsplitrows];
  float width[maxsplitrows];
  for (int i = 0; i < rows; i++) start[i] = rowstart[i], len[i] = rowlen[i], width[i] = rowwidth[i];
  int last = -1;
  for (int i = 0; i < rows; i++) {
    char line[guitextlen];
    // A line longer than an item's text buffer is cut to fit with its null, but its item keeps the
    // width of the whole row.
    const int n = len[i] < guitextlen - 1 ? len[i] : guitextlen - 1;
    memcpy(line, text + start[i], n);
    line[n] = 0;
    const int r = textitem(id, line, width[i] * box.textsize);
    // When the table fills up midway, the lines already added stay and the last of them is
    // returned.
    if (r < 0) break;
    last = r;
  }
  return last;
}

int boxtext(int id, const char* format, ...) {
  FORMATINTO(text, formatlen, format);
  return boxtextstr(id, text);
}

// boxtext at a size, then back to the base size.
static int sizedtext(int id, float size, const char* text) {
  box.textsize = size;
  const int r = boxtextstr(id, text);
  // A size set earlier with settextsize is not restored, so set it again after a title, header or
  // small text.
  box.textsize = basetextsize;
  return r;
}

int boxtitle(int id, const char* format, ...) {
  FORMATINTO(text, formatlen, format);
  return sizedtext(id, 27.5f, text);
}

int boxheader(int id, const char* format, ...) {
  FORMATINTO(text, formatlen, format);
  return sizedtext(id, 24.75f, text);
}

int boxsmalltext(int id, const char* format, ...) {
  FORMATINTO(text, formatlen, format);
  return sizedtext(id, 16.5f, text);
}

int boxcoltext(int id, float r, float g, float b, float a, const char* format, ...) {
  FORMATINTO(text, formatlen, format);
  const int n = boxtextstr(id, text);
  if (n < 0) return n;
  boxitem& it = boxitems[n];
  // A component of exactly -1 keeps the item colour's value.
  if (r != -1.0f) it.r = r;
  if (g != -1.0f) it.g = g;
  if (b != -1.0f) it.b = b;
  if (a != -1.0f) it.a = a;
  return n;
}

// Kind 17 or 18: the text's lines in one row; widths measured on the first
// two lines at the line height's share.
static int rowsitem(uint16_t kind, int id, int id2, int id3, const char* text, float share) {
  char first[itemformatlen], second[itemformatlen];
  const char* br = strchr(text, '\n');
  // Without a line break the whole text is the first line and the second is empty, with width 0.
  snprintf(first, sizeof first, "%.*s", br ? static_cast<int>(br - text) : static_cast<int>(strlen(text)), text);
  snprintf(second, sizeof second, "%s", br ? br + 1 : "");
  char* br2 = strchr(second, '\n');
  // Cuts a third line off the measuring copy only; the item still stores the full text.
  if (br2) *br2 = 0;
  const double w1 = strwidth(first), w2 = strwidth(second);
  const int n = newitem();
  if (n < 0) return -1;
  boxitem& it = boxitems[n];
  it.kind = kind;
  it.id = id, it.id2 = id2, it.id3 = id3;
  // The lines share one row's height, so they are drawn smaller: strwidths of 6 and 8 at size 20
  // with share 0.5 give 8 * 20 * 0.5 = 80.
  it.w = static_cast<float>((w1 > w2 ? w1 : w2) * box.textsize * share);
  itemcoloured(it);
  copyguitext(it.text, text);
  measure(n);
  return n;
}

int boxrows(int id, int id2, const char* format, ...) {
  FORMATINTO(text, itemformatlen, format);
  return rowsitem(gk_rows, id, id2, 0, text, 0.5f);
}

int boxrows3(int id, int id2, int id3, const char* format, ...) {
  FORMATINTO(text, itemformatlen, format);
  return rowsitem(gk_rows3, id, id2, id3, text, 0.333f);
}

// ---- controls --------------------------------------------------------------------

// A labelled control of a kind, width w, in the item colour.
static int control(uint16_t kind, int id, const char* label, float w) {
  // Leaves measuring to the caller, which may still change the width or height.
  const int n = newitem();
  if (n < 0) return -1;
  boxitem& it = boxitems[n];
  it.kind = kind;
  it.id = id;
  it.w = w;
  itemcoloured(it);
  copyguitext(it.text, label);
  return n;
}

int boxtoggle(int id, int* value, const char* format, ...) {
  FORMATINTO(label, itemformatlen, format);
  const int n = control(gk_toggle, id, label, labelwidth(label) + 20);
  if (n < 0) return -1;
  // The item holds the caller's pointer, not a copy of the number, so the variable must outlive
  // the box.
  boxitems[n].value = value;
  measure(n);
  return n;
}

int boxradiodis(int id, int selected, int disabled, const char* format, ...) {
  FORMATINTO(label, itemformatlen, format);
  // A disabled button gets id 0 and, below, half its alpha, but takes up the same room as an
  // enabled one.
  const int n = control(gk_radio, disabled ? 0 : id, label, labelwidth(label) + 20);
  if (n < 0) return -1;
  boxitem& it = boxitems[n];
  it.value1 = selected ? 1.0f : 0.0f;
  if (disabled) it.a *= 0.5f;
  if (it.w > box.widestradio) box.widestradio = it.w;
  measure(n);
  return n;
}

int boxradio(int id, int selected, const char* format, ...) {
  FORMATINTO(label, itemformatlen, format);
  // The label is already formatted; passing it through "%s" keeps a percent sign in it from being
  // read as a format again.
  return boxradiodis(id, selected, 0, "%s", label);
}

// A one-line text field; hidden fields show stars.
static int inputitem(char* buffer, int maxlen, int entervalue, const char* label, int hidden) {
  const int n = control(gk_input, gid_field, label,
                        labelwidth(label) + maxlen * box.textsize * 0.7f + 20);
  if (n < 0) return -1;
  boxitem& it = boxitems[n];
  // The field refers to the caller's buffer, which must outlive the item; maxlen travels along in
  // high.
  it.value = buffer;
  it.value1 = static_cast<float>(entervalue);
  it.value2 = hidden ? 1.0f : 0.0f;
  it.high = maxlen;
  // Fields and radio buttons share this maximum.
  if (it.w > box.widestradio) box.widestradio = it.w;
  measure(n);
  return n;
}

int boxinput(char* buffer, int maxlen, int entervalue, const char* format, ...) {
  FORMATINTO(label, itemformatlen, format);
  return inputitem(buffer, maxlen, entervalue, label, 0);
}

int boxpassinput(char* buffer, int maxlen, int entervalue, const char* format, ...) {
  FORMATINTO(label, itemformatlen, format);
  return inputitem(buffer, maxlen, entervalue, label, 1);
}

int boxtextarea(int entervalue, char* buffer, int maxlen) {
  const int n = control(gk_textarea, 0, "", maxlen * box.textsize * 0.7f);
  if (n < 0) return -1;
  boxitem& it = boxitems[n];
  // A long buffer would ask for far more than the box allows: 500 characters at size 20 come to
  // 7000 units.
  if (it.w > box.maxw) it.w = box.maxw;
  // The height is twelve lines of text. It must be set before measure, which takes the gap from
  // it.
  it.h = 12 * box.textsize;
  it.value = buffer;
  it.value1 = static_cast<float>(entervalue);
  // The height no longer tells the text size, so the size is kept separately.
  it.value2 = box.textsize;
  it.high = maxlen;
  measure(n);
  return n;
}

int boxintslider(int low, int high, int step, int* value, const char* format, ...) {
  FORMATINTO(label, itemformatlen, format);
  // The upper limit is printed only to measure it, so that the width leaves room for that number
  // beside the label and the bar.
  char top[20];
  snprintf(top, sizeof top, "%d", high);
  const float w = static_cast<float>((strwidth(label) + strwidth(top)) * box.textsize) + sliderlen + 20;
  const int n = control(gk_intslider, 0, label, w);
  if (n < 0) return -1;
  boxitem& it = boxitems[n];
  it.low = low, it.high = high;
  it.step = static_cast<uint16_t>(step);
  it.value = value;
  measure(n);
  return n;
}

int boxfloatslider(float low, float high, float* value, const char* format, ...) {
  FORMATINTO(label, itemformatlen, format);
  // Built as an integer slider without a target, so the limits lose any fraction: 2.5 becomes 2.
  const int n = boxintslider(static_cast<int>(low), static_cast<int>(high), 1, nullptr, "%s", label);
  if (n < 0) return -1;
  // Kind and pointer must change together, since value now points to a float instead of an int.
  boxitems[n].kind = gk_floatslider;
  boxitems[n].value = value;
  return n;
}

// ---- sprites, images and shapes --------------------------------------------------------

// A sprite item of a kind with the sprite named.
static int spriteitem(uint16_t kind, int id, int file, int num, int key) {
  // Callers measure the item themselves, because some first replace the square default width.
  const int n = newitem();
  if (n < 0) return -1;
  boxitem& it = boxitems[n];
  it.kind = kind;
  it.id = id;
  it.sprfile = static_cast<int16_t>(file);
  it.sprnum = static_cast<int16_t>(num);
  it.sprkey = static_cast<uint16_t>(key);
  fetchspr(file, num, key);
  return n;
}

int boxsprite(int id, int file, int num, int key) {
  const int n = spriteitem(gk_sprite, id, file, num, key);
  if (n < 0) return -1;
  const int pw = spritewidth(file, num), ph = spriteheight(file, num);
  // Keeps the picture's proportions at the height of the text: 60 by 40 pixels at size 20 gives a
  // width of 30. A sprite of height 0 stays square.
  if (ph > 0) boxitems[n].w = static_cast<float>(pw) / ph * box.textsize;
  measure(n);
  return n;
}

int boxcolsprite(int id, int file, int num, int key, float r, float g, float b, float a) {
  const int n = boxsprite(id, file, num, key);
  if (n < 0) return -1;
  boxitem& it = boxitems[n];
  const int plain = r == 1.0f && g == 1.0f && b == 1.0f && a == 1.0f;
  // Follows the rule of tintgreen: opaque white stays as it is, any other colour with green 1.0
  // gets 0.99. Colour plays no part in measuring, so setting it afterwards is fine.
  it.r = r, it.g = (g == 1.0f && !plain) ? 0.99f : g, it.b = b, it.a = a;
  return n;
}

int boxscaledsprite(int id, int file, int num, int key, float factor) {
  const int n = spriteitem(gk_scaledsprite, id, file, num, key);
  if (n < 0) return -1;
  boxitem& it = boxitems[n];
  // Only the width follows the factor; the height, and so the gap, stays at the text size. Factor
  // 1.5 at size 20 gives a width of 30.
  it.w = factor * box.textsize;
  it.value1 = factor;
  it.value2 = 1.0f;
  measure(n);
  return n;
}

// A square sprite item fitted in a cell at layout.
static int cellsprite(uint16_t kind, int id, int file, int num, int key) {
  const int n = spriteitem(kind, id, file, num, key);
  // Measured as a square of the current text size, whatever the sprite's own proportions.
  if (n >= 0) measure(n);
  return n;
}

int boxsprite30(int id, int file, int num, int key) { return cellsprite(gk_sprite30, id, file, num, key); }
int boxsprite40(int id, int file, int num, int key) { return cellsprite(gk_sprite40, id, file, num, key); }
int boxsprite50(int id, int file, int num, int key) { return cellsprite(gk_sprite50, id, file, num, key); }
int boxsprite40c(int id, int file, int num, int key) { return cellsprite(gk_sprite40c, id, file, num, key); }

// A shape item of a kind, width and colour.
static int shapeitem(uint16_t kind, int id, float width, float value1, float r, float g, float b, float a) {
  const int n = newitem();
  if (n < 0) return -1;
  boxitem& it = boxitems[n];
  it.kind = kind;
  it.id = id;
  it.w = width;
  it.value1 = value1;
  // The colour is taken as given, with no adjustment of a green of 1.0.
  it.r = r, it.g = g, it.b = b, it.a = a;
  measure(n);
  return n;
}

int boxbar(int id, float width, float fill, float r, float g, float b, float a) {
  return shapeitem(gk_bar, id, width, fill, r, g, b, a);
}
int boxmarker(int id, float width, float level, float r, float g, float b, float a) {
  return shapeitem(gk_marker, id, width, level, r, g, b, a);
}
int boxrect(int id, float width, float r, float g, float b, float a) {
  return shapeitem(gk_rect, id, width, 0, r, g, b, a);
}
int boxswatch(int id, float r, float g, float b, float a) { return boxrect(id, box.textsize, r, g, b, a); }

int boxdrawfunc(int id, int value, guidrawfn fn) {
  const int n = newitem();
  if (n < 0) return -1;
  boxitem& it = boxitems[n];
  it.kind = gk_drawfunc;
  it.id = id;
  // Passed on as a float, which holds whole numbers exactly up to 16777216.
  it.value1 = static_cast<float>(value);
  it.drawfn = fn;
  measure(n);
  return n;
}

// An image item with its blend mode.
static int imageitem(int id, float aspect, GLuint texture, int mode) {
  const int n = newitem();
  if (n < 0) return -1;
  boxitem& it = boxitems[n];
  it.kind = gk_image;
  it.id = id;
  it.w = aspect * box.textsize;
  it.image = texture;
  // An image item has no sprite, so sprkey carries its blend mode; clipguiarea reads it from the
  // same field of an area.
  it.sprkey = static_cast<uint16_t>(mode);
  measure(n);
  return n;
}

int boximage(int id, float aspect, GLuint texture) { return imageitem(id, aspect, texture, 0); }

int boximagefile(int id, float aspect, const char* format, ...) {
  FORMATINTO(name, 2500, format);
  const int e = cacheimage(name);
  // An image that cannot be cached adds no item, so it leaves no gap in the row.
  if (e < 0) return -1;
  return imageitem(id, aspect, imagetexture(e), 2);
}

// ---- layout items and switches ------------------------------------------------------------

int boxvspace(float tenths) {
  const int n = newitem();
  if (n < 0) return -1;
  boxitem& it = boxitems[n];
  it.kind = gk_vspace;
  // Measured in tenths of a line: 5 at size 20 leaves 10 units. The width of 1 keeps the space
  // from widening the box noticeably.
  it.h = tenths * box.textsize / 10;
  it.w = 1;
  measure(n);
  return n;
}

int boxseparator() {
  const int n = newitem();
  if (n < 0) return -1;
  boxitem& it = boxitems[n];
  it.kind = gk_separator;
  // Takes half a line of height and half the item colour's alpha.
  it.h = box.textsize / 2;
  itemcoloured(it);
  it.a *= 0.5f;
  measure(n);
  return n;
}

int boxalign(int kind) {
  const int n = newitem();
  if (n < 0) return -1;
  boxitem& it = boxitems[n];
  // The argument is itself the item kind. The item has no width and ends no row, so it can stand
  // before the items it is meant for without disturbing their measure.
  it.kind = static_cast<uint16_t>(kind);
  it.w = 0;
  it.endsrow = 0;
  return n;
}

int boxtab(float column) {
  const int n = newitem();
  if (n < 0) return -1;
  boxitem& it = boxitems[n];
  it.kind = gk_tab;
  it.w = column;
  it.endsrow = 0;
  // Sets the row width instead of adding to it: after a tab to 100 in an open row, an item with w
  // = 30 and h = 20 brings it to 132.
  box.rowwidth = column;
  return n;
}

int boxstepback(float fraction) {
  const int n = newitem();
  if (n < 0) return -1;
  boxitem& it = boxitems[n];
  it.kind = gk_stepback;
  it.w = 0;
  it.value1 = fraction;
  it.endsrow = 0;
  if (n > 0) {
    boxitem& prev = boxitems[n - 1];
    if (prev.endsrow) {
      // Its row was closed: reopen it at the width before it.
      prev.endsrow = 0;
      box.rowwidth = 0;
    } else {
      // Takes back the previous item's whole advance whatever the fraction, which is only stored
      // for layout. With w = 30 and h = 20, a row of 64 returns to 32.
      box.rowwidth -= prev.w + prev.h / 10;
    }
  }
  return n;
}

int boxoverlap() { return boxstepback(1.0f); }

int boxstepfwd() {
  const int n = newitem();
  if (n < 0) return -1;
  boxitem& it = boxitems[n];
  it.kind = gk_stepfwd;
  it.w = 0;
  it.endsrow = 0;
  // A row the previous item has closed stays closed, whereas boxstepback would reopen it.
  if (n > 0 && !boxitems[n - 1].endsrow) {
    const boxitem& prev = boxitems[n - 1];
    box.rowwidth -= prev.w + prev.h / 10;
  }
  return n;
}

void setnewline(int on) {
  box.newrow = on;
  if (!on || highboxitem < 0) return;
  // The flag alone would affect only later items, so the last one is made to end the open row, and
  // its width is banked here because measure has already run for it. Switching off leaves existing
  // items untouched.
  boxitems[highboxitem].endsrow = 1;
  if (box.rowwidth > box.widest) box.widest = box.rowwidth;
  box.rowwidth = 0;
}

void boxfixtop() {
  box.fixedtop = highboxitem;
  int rows = 0;
  for (int i = 0; i <= highboxitem; i++) rows += boxitems[i].endsrow;
  // Three ended rows give 2. On an empty table both fixedtop and fixedrows become -1.
  box.fixedrows = rows - 1;
}

void settextsize(float size) { box.textsize = size; }
// Relative to the base size, so calls do not build up: 0.5 twice still gives half.
void settextscale(float factor) { box.textsize = factor * basetextsize; }
void setboxmaxh(float size) { box.maxh = size; }
// Text wraps when it is added, so a new limit does not rewrap lines already in the table.
void setboxmaxw(float size) { box.maxw = size; }
void setboxminw(float size) { box.minw = size; }

int strcharpos(const char* text, int c) {
  const char* p = strchr(text, c);
  // strchr also finds the terminating null, so a c of 0 is turned into -1 here; in "abc" the
  // letter c gives 2.
  return p && c ? static_cast<int>(p - text) : -1;
}
