/*
 * Runs dialogs by describing a box, laying it out and running frames until an id comes back. The
 * order is resetgui, box calls and shortcuts, makebox, doframe; doframe(1, 0) waits for a choice,
 * while doframe(0, 0) draws one frame and returns. Dialogs that loop rebuild the whole box on each
 * turn, and typed text survives because it lives in the caller's buffer. In text-only mode the
 * text questions and askconfirm read words from standard input instead. The message boxes depend
 * on guiready, which guistart sets once the textures are loaded.
 */
#include "gui/dialogs.h"

#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "core/options.h"
#include "core/runtime.h"
#include "gfx/frame.h"
#include "gfx/video.h"
#include "gui/boxitems.h"
#include "gui/gui.h"
#include "gui/layout.h"

int guiready = 0;

constexpr int msglen = 5000;
constexpr int maxtextdialog = 42;
// plusminusdialog uses 1 and 2 for plus and minus, so its Ok needs an id of its own.
constexpr int id_ok = 1, id_cancel = 2, id_exit = 999;
constexpr int key_enter = 13;
constexpr uint32_t doubleclickwait = 250;
constexpr unsigned char glyph_up = 0xE0, glyph_down = 0xE1;

// ---- the simple menu -----------------------------------------------------------

void menubegin() { resetgui(); }
void menuitem(int id, const char* text) { boxtext(id, "%s", text); }
void menucentre() { makebox(-1, -1); }
int menurun() { return doframe(1, 0); }

void menutext(const char* format, ...) {
  char text[1000];
  va_list ap;
  va_start(ap, format);
  // Cuts the line to 999 characters and the ending zero. menuitem then prints it through "%s", so
  // percent signs in the result are not expanded a second time.
  vsnprintf(text, sizeof text, format, ap);
  va_end(ap);
  menuitem(0, text);
}

// ---- text-only questions ---------------------------------------------------------

// One word (up to white space) from standard input, at most n - 1 bytes of
// it kept; end of input stops the program.
static void readword(char* buffer, int n) {
  // The prompts end without a line end, so they could stay in the output buffer while the program
  // already waits for input.
  fflush(stdout);
  int c = getchar();
  while (c != EOF && isspace(c)) c = getchar();
  if (c == EOF) fatal("End of standard input while a question waits for an answer");
  int len = 0;
  while (c != EOF && !isspace(c)) {
    // The rest of a long word is read and dropped, so it cannot answer the next question: with n =
    // 8, "abcdefghij" leaves "abcdefg".
    if (len < n - 1) buffer[len++] = static_cast<char>(c);
    c = getchar();
  }
  buffer[len] = 0;
}

// ---- dialogs ------------------------------------------------------------------------

void waitmsgkey() {
  // There is no resetgui here, as the keys are added to the screen that is already laid out, such
  // as the box showmsg left.
  addshortcut(1, ' ');
  addshortcut(1, key_enter);
  addshortcut(1, k_escape);
  doframe(1, 0);
}

// textdialog, with the field drawn as stars when hidden.
static int textdialogas(const char* prompt, char* buffer, int n, int cancel, int retry, int hidden) {
  // Done before the text-only branch, so the cap holds for both ways of asking: n = 100 becomes
  // 42, and the field gets 41 characters plus the ending zero.
  if (n > maxtextdialog) n = maxtextdialog;
  if (textonly) {
    printf("%s: ", prompt);
    readword(buffer, n);
    // cancel and retry play no part here. Only one word is taken: of "two words" the buffer gets
    // "two", and "words" waits for the next question.
    return 1;
  }
  for (;;) {
    resetgui();
    boxtext(0, "%s", prompt);
    boxvspace(2);
    if (hidden)
      boxpassinput(buffer, n - 1, id_ok, "%s", "");
    else
      boxinput(buffer, n - 1, id_ok, "%s", "");
    boxvspace(2);
    boxtext(id_ok, "Ok");
    if (cancel) boxtext(id_cancel, "Cancel");
    makebox(-1, -1);
    const int id = doframe(1, 0);
    if (id == id_cancel) {
      buffer[0] = 0;
      return 0;
    }
    // Unlike Cancel, this leaves the typed text in the buffer. With retry set, the loop shows the
    // box again with that text.
    if (id == 0 && !retry) return -1;
    if (id == id_ok) return 1;
  }
}

int textdialog(const char* prompt, char* buffer, int n, int cancel, int retry) {
  return textdialogas(prompt, buffer, n, cancel, retry, 0);
}

int asktext(const char* prompt, char* buffer, int n, int cancel) {
  // Retry is on, so the result is 1 or 0 and never -1.
  return textdialogas(prompt, buffer, n, cancel, 1, 0);
}

int askpassword(const char* prompt, char* buffer, int n, int cancel) {
  return textdialogas(prompt, buffer, n, cancel, 1, 1);
}

void inpscroll(const char* title, char* buffer) {
  fatalif(!title || !buffer, "inpscroll: bad ptr");
  // The area starts out empty, while textdialog shows what the caller's buffer already holds.
  buffer[0] = 0;
  if (textonly) {
    printf("%s: ", title);
    readword(buffer, inpscrolllen + 1);
    return;
  }
  for (;;) {
    resetgui();
    boxtext(0, "%s", title);
    boxvspace(4);
    settextscale(0.85f);
    // An Enter value of 0 is neither Ok nor Cancel, so it does not end the loop.
    boxtextarea(0, buffer, inpscrolllen);
    settextscale(1.0f);
    boxvspace(3);
    boxtext(id_ok, "Ok");
    boxtext(id_cancel, "Cancel");
    makebox(-1, -1);
    const int id = doframe(1, 0);
    if (id == id_ok) return;
    if (id == id_cancel) {
      buffer[0] = 0;
      return;
    }
  }
}

int plusminusdialog(const char* header, const char* text, const char* help, int value, int plus,
                    int minus) {
  // Strings of one glyph and the ending zero; the cast is needed because the codes are above 127
  // and may not fit a plain char.
  const char up[2] = {static_cast<char>(glyph_up), 0}, down[2] = {static_cast<char>(glyph_down), 0};
  for (int pass = 0;; pass++) {
    resetgui();
    if (pass > 0) setboxtransp(0);
    setpopuptransp(0);
    setboxminw(300);
    setboxmaxw(300);
    boxheader(0, "%s", header);
    boxvspace(4);
    boxtext(0, "%s", text);
    boxvspace(2);
    setnewline(0);
    boxalign(gk_alignleft);
    boxtab(120);
    // Without minus the arrow is still drawn but has id 0, so the row keeps its shape and the
    // arrow cannot be clicked.
    boxtext(minus ? 2 : 0, "%s", down);
    boxtab(140);
    boxtext(0, "%d ", value);
    boxtab(175);
    boxtext(plus ? 1 : 0, "%s", up);
    setnewline(1);
    boxalign(gk_aligncentre);
    boxvspace(3);
    setscreenhelp("%s", help);
    boxtext(id_exit, "Ok");
    addshortcut(id_exit, key_enter);
    addshortcut(id_exit, k_escape);
    if (plus) addshortcut(1, '+'), addshortcut(1, 'u'), addshortcut(1, k_up);
    if (minus) addshortcut(2, '-'), addshortcut(2, 'd'), addshortcut(2, k_down);
    makebox(-1, -1);
    const int id = doframe(1, 0);
    setboxtransp(0);
    // Put back before the id is looked at, so every return leaves the popup setting at 1.
    setpopuptransp(1);
    if (id == id_exit) return 0;
    if (id == 1) return 1;
    if (id == 2) return -1;
  }
}

void titlemsgbox(int cancelid, const char* header, const char* text) {
  resetgui();
  setboxmaxw(600);
  boxheader(0, "%s", header);
  boxvspace(4);
  boxtext(0, "%s", text);
  boxvspace(2);
  if (cancelid != 0) boxtext(cancelid, "Cancel");
  makebox(-1, -1);
  doframe(1, 0);
}

int askconfirm(const char* question) {
  if (textonly) {
    char answer[8];
    printf("%s (y/n): ", question);
    readword(answer, sizeof answer);
    // Only the first letter counts: "yes" and "Y" are 1, and anything else is 0.
    return answer[0] == 'y' || answer[0] == 'Y';
  }
  int id;
  do {
    resetgui();
    boxtext(0, "%s", question);
    boxvspace(4.0f);
    boxtext(1, "Yes");
    boxtext(2, "Cancel");
    makebox(-1, -1);
    id = doframe(1, 0);
  } while (id <= 0);
  return id == 1;
}

int askint(int min, int max, const char* prompt) {
  char text[11] = "";
  // Passing 10 allows 9 characters, so the largest entry, 999999999, still fits an int.
  if (asktext(prompt, text, 10, 1) == 0) return -2;
  int v;
  // sscanf stops at the first character that is not part of the number, so "12ab" counts as 12.
  // The codes -1 and -2 can be told from a value only when min is 0 or more.
  if (sscanf(text, "%d", &v) != 1 || v < min || v > max) return -1;
  return v;
}

// ---- message boxes ----------------------------------------------------------------------

// 1 when no one can answer a box: text-only mode or a hosting run.
static int unattended() { return textonly || hostonly || superhost; }

void guimessage(const char* text, int timeout) {
  if (unattended() || !guiready) {
    printf("%s\n", text);
    fflush(stdout);
    return;
  }
  dbgprint("%s\n", text);
  resetgui();
  boxtext(0, "%s", text);
  boxvspace(4);
  boxtext(id_ok, "Ok");
  addshortcut(id_ok, k_escape);
  addshortcut(id_ok, key_enter);
  makebox(-1, -1);
  if (timeout <= 0) {
    doframe(1, 0);
    return;
  }
  // frameclock counts milliseconds, so a timeout of 5 gives a limit of 5000.
  const uint32_t start = frameclock(), limit = static_cast<uint32_t>(timeout) * 1000;
  while (doframe(0, 0) == 0 && frameclock() - start < limit) {
  }
}

void guierror(const char* title, const char* text) {
  if (unattended() || !guiready) return;
  resetgui();
  boxheader(0, "%s", title);
  boxvspace(4);
  boxtext(0, "%s", text);
  boxvspace(4);
  boxtext(id_ok, "Ok");
  addshortcut(id_ok, k_escape);
  addshortcut(id_ok, key_enter);
  makebox(-1, -1);
  doframe(1, 0);
}

void showmsg(const char* format, ...) {
  if (textonly || !guiready) return;
  char text[msglen];
  va_list ap;
  va_start(ap, format);
  vsnprintf(text, sizeof text, format, ap);
  va_end(ap);
  resetgui();
  setboxmaxw(500);
  boxtext(0, "%s", text);
  makebox(-1, -1);
  doframe(0, 0);
}

void clickmsg(int wait, const char* format, ...) {
  char text[msglen];
  va_list ap;
  va_start(ap, format);
  vsnprintf(text, sizeof text, format, ap);
  va_end(ap);
  resetgui();
  setboxmaxw(400);
  boxheader(0, "%s", text);
  makebox(-1, -1);
  int free = 0, clicked = 0;
  do {
    doframe(0, curscene);
    if (vbuttons == 0) free = 1;
    // A press counts only after the buttons were seen up, so a button still held from an earlier
    // click does not close the box. The loop then also waits for the release: 1, 0, 1, 0 ends at
    // the last 0.
    if (free && vbuttons == 1) clicked = 1;
  } while (wait && !(clicked && vbuttons != 1));
}

int waitdoubleclick() {
  const uint32_t start = frameclock();
  // Tested before the time, so a double click already registered returns 1 without drawing a
  // frame.
  while (!isdoubleclick()) {
    if (frameclock() - start > doubleclickwait) return 0;
    doframe(0, 0);
  }
  return 1;
}
