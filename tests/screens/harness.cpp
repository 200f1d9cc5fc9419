/*
 * Runs a screen's own frame loop from a list of text commands. start() opens the window once and
 * puts scripted versions of the clock, input and draw steps into the frame function's hooks, so it
 * has to come before run(). Each pass then enters scriptedevents(), which lets guievents() handle
 * the input and, if that gave no answer, calls step() to push the next command's SDL events for a
 * later pass to read. The script position, the fake clock and the captured dumps are shared by all
 * these steps, and run() resets the script state but not the clock.
 */
#include "tests/screens/harness.h"

#include <SDL.h>

#include <cstdlib>
#include <sstream>
#include <stdexcept>

#include "core/clock.h"
#include "core/config.h"
#include "core/runtime.h"
#include "gfx/frame.h"
#include "gfx/screenshot.h"
#include "gfx/sprites.h"
#include "gfx/video.h"
#include "gui/gui.h"
#include "gui/input.h"

namespace harness {
namespace {

// Moves only through sleeps, "ticks" and advance(), and is not reset between runs, so callers
// measure differences from now().
uint32_t faketime = 1;
std::vector<std::string> commands;
size_t next = 0;
// typed is the index of the next character of the running "type" command. waitpasses is -1 while
// no "pass" command is counting down.
int passcount = 0, passlimit = 0, typed = 0, waitpasses = -1, held = 0;
int watching = 0, lit = 0;
std::string shotpath;
std::vector<std::string> taken;

uint32_t fakeclock() { return faketime; }
// A zero or negative sleep leaves the clock alone. Cast to unsigned, -5 would throw it far ahead.
void fakesleep(int32_t ms) { faketime += ms > 0 ? static_cast<uint32_t>(ms) : 0; }

void push(SDL_Event& e) {
  if (SDL_PushEvent(&e) != 0) throw std::runtime_error("harness: SDL_PushEvent failed");
}

// A key press and release; mod names the held modifier.
void pushkey(int sym, int unicode, const std::string& mod) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = static_cast<SDLKey>(sym);
  e.key.keysym.unicode = static_cast<Uint16>(unicode);
  int m = 0;
  if (mod == "ctrl") m = KMOD_LCTRL;
  if (mod == "alt") m = KMOD_LALT;
  if (mod == "shift") m = KMOD_LSHIFT;
  // The modifier travels only in this field; no press of the modifier key itself is queued.
  e.key.keysym.mod = static_cast<SDLMod>(m);
  push(e);
  e.type = SDL_KEYUP;
  push(e);
}

// A press at a virtual point: motion, button down and (unless held) up.
void pushclick(float x, float y, int button, int release) {
  // The virtual screen is 800 by 600 with y upward, while window y runs downward. In an 800 by 600
  // window the point 400, 200 becomes pixel 400, 400.
  const int wx = static_cast<int>(x * screenwidth / 800), wy = static_cast<int>((600 - y) * screenheight / 600);
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = static_cast<Uint16>(wx), e.motion.y = static_cast<Uint16>(wy);
  push(e);
  // SDL_Event is a union, so the motion fields are cleared before the same bytes serve as a button
  // event.
  e = SDL_Event{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = static_cast<Uint8>(button);
  e.button.x = static_cast<Uint16>(wx), e.button.y = static_cast<Uint16>(wy);
  push(e);
  if (!release) return;
  e.type = SDL_MOUSEBUTTONUP;
  push(e);
}

// The key symbol and character of a key name.
void namedkey(const std::string& name, int* sym, int* unicode) {
  struct row {
    const char* name;
    int sym, unicode;
  };
  static const row rows[] = {{"return", SDLK_RETURN, 13},    {"escape", SDLK_ESCAPE, 27},
                             {"backspace", SDLK_BACKSPACE, 8}, {"delete", SDLK_DELETE, 127},
                             {"tab", SDLK_TAB, 9},           {"up", SDLK_UP, 0},
                             {"down", SDLK_DOWN, 0},         {"left", SDLK_LEFT, 0},
                             {"right", SDLK_RIGHT, 0},       {"space", SDLK_SPACE, ' '}};
  for (const row& r : rows) {
    if (name == r.name) {
      *sym = r.sym, *unicode = r.unicode;
      return;
    }
  }
  // Any name not in the table has to be a single character, which stands for itself.
  if (name.size() != 1) throw std::runtime_error("harness: unknown key " + name);
  // A capital keeps its character but takes the lower-case symbol: 'A' gives symbol 97 and
  // character 65. Going through unsigned char keeps bytes above 127 positive.
  const unsigned char c = static_cast<unsigned char>(name[0]);
  *sym = c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c;
  *unicode = c;
}

// 1 when an area shows the text.
int shown(const std::string& text) {
  for (int i = 0; i <= highguiarea; i++) {
    if (guiareas[i].h <= 0) continue;
    // What an input field holds comes from fieldtext(), not from the area's own text.
    const std::string t = guiareas[i].kind == gk_input ? fieldtext(i) : std::string(guiareas[i].text);
    if (t.find(text) != std::string::npos) return 1;
  }
  return 0;
}

// Runs commands until one has pushed events or waits.
void step() {
  // Commands that push events return, so the screen handles them before the next command runs;
  // "dump" or "ticks" go straight on to the next one. "waitfor", "pass" and "type" leave next in
  // place until they are done.
  while (next < commands.size()) {
    std::istringstream in(commands[next]);
    std::string verb;
    in >> verb;
    if (verb == "waitfor") {
      std::string text;
      std::getline(in >> std::ws, text);
      if (!shown(text)) return;
      next++;
      continue;
    }
    if (verb == "pass") {
      int n = 1;
      in >> n;
      // With "pass 2" the first two calls return with 1 and then 0 left. The third call resets the
      // counter to -1 and goes on to the following command at once.
      if (waitpasses < 0) waitpasses = n;
      if (waitpasses-- > 0) return;
      waitpasses = -1;
      next++;
      continue;
    }
    if (verb == "type") {
      std::string text;
      std::getline(in >> std::ws, text);
      // One character goes out per call. "type abc" takes three calls, and the fourth clears typed
      // and moves on.
      if (typed < static_cast<int>(text.size())) {
        int sym, unicode;
        namedkey(text.substr(typed, 1), &sym, &unicode);
        pushkey(sym, unicode, "");
        typed++;
        return;
      }
      typed = 0;
      next++;
      continue;
    }
    // The remaining commands run once, so next already points past them; the error at the end
    // therefore names commands[next - 1].
    next++;
    if (verb == "ticks") {
      uint32_t ms = 0;
      in >> ms;
      faketime += ms;
    } else if (verb == "dump") {
      taken.push_back(dump());
    } else if (verb == "shot") {
      in >> shotpath;
    } else if (verb == "hold") {
      // Pushes nothing itself: it makes later clicks leave out their button-up event until
      // "release" sends one.
      held = 1;
    } else if (verb == "release") {
      held = 0;
      SDL_Event e{};
      e.type = SDL_MOUSEBUTTONUP;
      e.button.button = SDL_BUTTON_LEFT;
      push(e);
      return;
    } else if (verb == "key") {
      std::string name, mod;
      in >> name >> mod;
      int sym, unicode;
      namedkey(name, &sym, &unicode);
      // Ctrl with Tab is sent without a character, so only the symbol and the modifier tell it.
      if (mod == "ctrl" && sym == SDLK_TAB) unicode = 0;
      pushkey(sym, unicode, mod);
      return;
    } else if (verb == "click") {
      float x = 0, y = 0;
      std::string right;
      in >> x >> y >> right;
      pushclick(x, y, right == "right" ? SDL_BUTTON_RIGHT : SDL_BUTTON_LEFT, !held);
      return;
    } else if (verb == "move") {
      float x = 0, y = 0;
      in >> x >> y;
      SDL_Event e{};
      e.type = SDL_MOUSEMOTION;
      e.motion.x = static_cast<Uint16>(x * screenwidth / 800);
      e.motion.y = static_cast<Uint16>((600 - y) * screenheight / 600);
      push(e);
      return;
    } else if (verb == "clickid") {
      int id = 0;
      in >> id;
      const int a = findguiarea(id);
      if (a < 0) throw std::runtime_error("harness: no area with id " + std::to_string(id));
      const guiarea& g = guiareas[a];
      // The centre is in virtual coordinates, which pushclick() turns into window pixels.
      pushclick(g.x + g.w / 2, g.y + g.h / 2, SDL_BUTTON_LEFT, !held);
      return;
    } else if (verb == "wheel") {
      int n = 1;
      in >> n;
      // SDL reports each wheel step as a button press and release, so "wheel -3" queues three
      // pairs of wheel-down events.
      for (int i = 0; i < (n < 0 ? -n : n); i++) {
        SDL_Event e{};
        e.type = SDL_MOUSEBUTTONDOWN;
        e.button.button = n > 0 ? SDL_BUTTON_WHEELUP : SDL_BUTTON_WHEELDOWN;
        push(e);
        e.type = SDL_MOUSEBUTTONUP;
        push(e);
      }
      return;
    } else {
      throw std::runtime_error("harness: unknown command " + commands[next - 1]);
    }
  }
}

// The input step with the script run after it.
int scriptedevents(float dt, float x, float y, int wheel, int buttons, int rightflag) {
  // Exactly passlimit passes are allowed. This is what ends a screen that waits for input the
  // script never gives.
  if (++passcount > passlimit) throw std::runtime_error("harness: out of passes at command " + std::to_string(next));
  const int r = guievents(dt, x, y, wheel, buttons, rightflag);
  // After an answer the script stays where it is, so its next command meets the areas shown on a
  // later pass, not those of the screen just answered.
  if (r == 0) step();
  return r;
}

// drawgui, then the back buffer when asked, before the swap.
void scripteddraw() {
  drawgui(-1, -1);
  if (!shotpath.empty()) {
    screenshot(shotpath.c_str(), screenwidth, screenheight);
    // Clearing the path limits each "shot" to one frame.
    shotpath.clear();
  }
  if (!watching) return;
  const std::vector<uint8_t> px = readbackbuffer(screenwidth, screenheight);
  lit = 0;
  // Four bytes make a pixel; the fourth is ignored, and the loop stops at the first pixel that is
  // not black.
  for (size_t i = 0; i < px.size() && !lit; i += 4) lit = px[i] || px[i + 1] || px[i + 2];
}

void flushall() {
  freeguitex();
  flushsprites();
}

// Depends on datapath, which start() fills before it installs this hook.
void reloadall() { loadguitex(datapath); }

}  // namespace

void start() {
  // started is set before the window is tried, so after a failure every later call throws at once
  // instead of repeating the tries.
  static int started = 0, opened = 0;
  if (started && !opened) throw std::runtime_error("harness: no window");
  if (started) return;
  started = 1;
  initticks();
  snprintf(datapath, sizeof datapath, "%s/gamedata", VYR2_BINARY_DIR);
  // The virtual X server may still be coming up: a few tries.
  for (int i = 0; i < 20 && !opened; i++) {
    opened = InitVideo("screen harness", 800, 600, -1, 1, 1, 0) == 1;
    if (!opened) mysleep(250);
  }
  if (!opened) throw std::runtime_error("harness: no window");
  attachgui();
  frameclock = fakeclock;
  framesleep = fakesleep;
  InitGLStuff();
  // These take the places of guievents() and drawgui() and call them in turn, so the real input
  // and draw code still runs.
  framegui.events = scriptedevents;
  framegui.draw = scripteddraw;
  videoflush = flushall;
  videoreload = reloadall;
}

// Returns when the screen does, even with commands left over. An exception from the pass limit or
// a bad command passes through to the caller.
void run(const std::vector<std::string>& script, const std::function<void()>& screen, int maxpasses) {
  commands = script;
  next = 0;
  typed = 0;
  waitpasses = -1;
  held = 0;
  passcount = 0;
  passlimit = maxpasses;
  taken.clear();
  screen();
}

const std::vector<std::string>& dumps() { return taken; }

// Leaves out areas without height, as shown() does, and keeps index order, so equal layouts give
// equal texts.
std::string dump() {
  std::string out;
  for (int i = 0; i <= highguiarea; i++)
    if (guiareas[i].h > 0) out += guiarealine(i);
  return out;
}

uint32_t now() { return faketime; }
void advance(uint32_t ms) { faketime += ms; }
int passes() { return passcount; }
// Stays on across runs until it is turned off.
void watchframes(int on) { watching = on; }
int lastframelit() { return lit; }

}  // namespace harness
