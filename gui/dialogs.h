// Small modal dialogs and menus, message boxes and please-wait notices, all
// running on the frame function. In text-only mode questions are asked on
// standard output and answered from standard input; end of input there is a
// fatal stop.
#pragma once

// ---- the simple menu -------------------------------------------------------------
void menubegin();
// A literal line; id 0 is a plain line.
void menuitem(int id, const char* text);
void menucentre();
int menurun();
// A formatted plain line of the menu (at most 1000 characters).
void menutext(const char* format, ...) __attribute__((format(printf, 1, 2)));

// ---- dialogs ---------------------------------------------------------------------------
// Space, Enter and Escape close the current screen once (after showmsg).
void waitmsgkey();
// A line of text into a buffer of n bytes (n capped at 42, so at most 41
// characters): 1 Ok, 0 Cancel (the buffer emptied), -1 no choice (a video
// reset with retry 0).
int textdialog(const char* prompt, char* buffer, int n, int cancel, int retry);
int asktext(const char* prompt, char* buffer, int n, int cancel);
// The same with the typed text drawn as stars.
int askpassword(const char* prompt, char* buffer, int n, int cancel);
constexpr int inpscrolllen = 700;
// Up to 700 characters on 12 lines into a buffer of 701; Cancel empties it.
void inpscroll(const char* title, char* buffer);
// One pass of a value changed with plus and minus: 1 plus, -1 minus, 0 done.
int plusminusdialog(const char* header, const char* text, const char* help, int value, int plus,
                    int minus);
// A header and a text, with Cancel when cancelid is not 0; one activation.
void titlemsgbox(int cancelid, const char* header, const char* text);
// "Yes" 1, "Cancel" 0.
int askconfirm(const char* question);
// A number min..max typed in 9 characters; -1 none or out of range, -2
// cancelled.
int askint(int min, int max, const char* prompt);

// ---- message boxes ----------------------------------------------------------------------
// A box with Ok that waits, or closes by itself after timeout seconds
// (0 none); text-only mode prints the text with a line end.
void guimessage(const char* text, int timeout);
// The fatal stop's box: the title and the text with Ok; nothing when no one
// can answer or there is no display.
void guierror(const char* title, const char* text);
// A box drawn for one frame.
void showmsg(const char* format, ...) __attribute__((format(printf, 1, 2)));
// A box 400 wide over the current scene until a left click (wait), or once.
void clickmsg(int wait, const char* format, ...) __attribute__((format(printf, 2, 3)));
// 1 when a double click comes within 250 ms.
int waitdoubleclick();

// 1 once the GUI's textures are loaded (a window is open).
extern int guiready;
