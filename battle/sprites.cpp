// Effect sprites lying on squares and moving sprites in flight.
#include "battle/sprites.h"

#include <cstdlib>

#include "core/records.h"
#include "core/rnd.h"
#include "core/runtime.h"
#include "core/tables.h"

#include "battle/grid.h"
#include "battle/spellcast.h"
#include "battle/state.h"
#include "battle/view.h"

battlespr_t battlespr[maxbattlespr];
ms_t ms[maxms];
int32_t highestms = -1;

// Raised by every clearms, so that a slot whose arrival emptied the list
// from inside (a nested tickallspr) is not written to again.
static uint32_t msgeneration = 0;

static constexpr int32_t msflying = 10000, mslinger = 10001;
static constexpr int32_t sqtime = 32;    // time units per square of flight
static constexpr int32_t lingerunit = 20;
static constexpr int32_t maxchain = 32;

// ---- effect sprites ----------------------------------------------------------------

int32_t peakbattlespr = 0, peakms = 0;

// The high-water marks back to 0.
void resetspritepeaks() { peakbattlespr = peakms = 0; }

// Every effect sprite freed.
void clearbattlespr() {
  for (battlespr_t& b : battlespr) b.sprite = -1;
  highestbattlespr = -1;
}

// The highest index drops past free records at the top.
static void droptop() {
  while (highestbattlespr >= 0 && battlespr[highestbattlespr].sprite == -1) highestbattlespr--;
}

// The first free record with the defaults (a looping one starts at a
// random frame time, from the display's generator): its index, or -1.
int32_t addbattlespr(int32_t x, int32_t y, int32_t sprite, int32_t frames, int32_t looping) {
  int32_t i = 0;
  while (i <= highestbattlespr && battlespr[i].sprite != -1) i++;
  if (i >= maxbattlespr) {
    dbgprint("***warning: Out of battlespr!\n");
    return -1;
  }
  if (i > highestbattlespr) highestbattlespr = i;
  if (i >= peakbattlespr) peakbattlespr = i + 1;
  battlespr_t& b = battlespr[i];
  b.x = static_cast<int16_t>(x);
  b.y = static_cast<int16_t>(y);
  b.sprite = static_cast<int16_t>(sprite);
  b.frames = static_cast<int16_t>(frames);
  b.frametime = 50;
  b.frame = 0;
  b.looping = static_cast<int16_t>(looping);
  b.timer = static_cast<int16_t>(looping == 1 ? crnd(50) : -1);
  b.ownerunit = -1;
  b.side = -1;
  b.blast = 0;
  b.blastvalue = 0;
  b.value1 = b.value2 = 0;
  b.blastextra = 0;
  return i;
}

// The unit's records lose their owner.
void unlinkbattlespr(int32_t unr) {
  for (int32_t i = 0; i <= highestbattlespr && i < maxbattlespr; i++)
    if (battlespr[i].sprite != -1 && battlespr[i].ownerunit == unr) battlespr[i].ownerunit = -1;
}

// A cloud's record strikes its square with its effect, for the land.
void blastbattlespr(int32_t lnr, int32_t index) {
  fatalif(index < 0 || index >= maxbattlespr, "blastbattlespr: bad index");
  const battlespr_t b = battlespr[index];
  if (b.sprite == -1 || b.blast == 0) return;
  blastland = lnr;
  blastowner = b.side;
  blastsqr(b.ownerunit, b.x, b.y, b.blastvalue, 1, b.blast, b.blastextra, -1, 0, 1, -1);
}

// Every record in use a turn older; freed at the end of its lifetime.
void agebattlesprs() {
  for (int32_t i = 0; i <= highestbattlespr && i < maxbattlespr; i++) {
    battlespr_t& b = battlespr[i];
    if (b.sprite == -1) continue;
    b.value2--;
    if (b.value2 <= 0) b.sprite = -1;
  }
  droptop();
}

// The side's clouds strike again at the end of its turn.
void repeatbattlesprs(int32_t side) {
  for (int32_t i = 0; i <= highestbattlespr && i < maxbattlespr; i++) {
    const battlespr_t& b = battlespr[i];
    if (b.sprite == -1 || b.side != side || b.blastvalue == 0) continue;
    fatalif(b.looping != 1, "non repeating effect sprite");
    blastbattlespr(btlland, i);
  }
}

// The records' animation by the elapsed time: frames advance, visual
// effects are drawn, a record that does not loop is freed after its last
// frame. True while any is in use.
bool drawbattlesprs(int32_t elapsed) {
  bool any = false;
  for (int32_t i = 0; i <= highestbattlespr && i < maxbattlespr; i++) {
    battlespr_t& b = battlespr[i];
    if (b.sprite == -1) continue;
    b.timer = static_cast<int16_t>(b.timer - elapsed);
    if (b.timer <= 0) {
      if (b.sprite < visfxsprite) {
        b.timer = b.frametime;
        b.frame++;
      } else {
        b.timer = static_cast<int16_t>(crnd(20) + 40);
        if (showbattle) drawvisfx(b.sprite - visfxsprite, b.x, 0.0f, b.y);
      }
      if (b.frame >= b.frames) {
        if (b.looping == 1) {
          b.frame = 0;
        } else {
          b.sprite = -1;
          continue;
        }
      }
    }
    any = true;
  }
  droptop();
  return any;
}

// ---- moving sprites ----------------------------------------------------------------

// The moving sprites emptied (a new generation).
void clearms() {
  for (int32_t i = 0; i <= highestms && i < maxms; i++) ms[i].progress = -1;
  highestms = -1;
  msgeneration++;
}

// A new moving sprite from (x0, y0) to (x1, y1) with a random jitter, at
// the top of the list: its slot, or -1 (the message full logged) when full.
static int32_t newms(const char* full, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t arc,
                     int32_t flyspr, int32_t flyframes, int32_t arrspr, int32_t linger) {
  const int32_t s = highestms + 1;
  if (s >= maxms) {
    dbgprint("%s", full);
    return -1;
  }
  highestms = s;
  if (s >= peakms) peakms = s + 1;
  ms_t& m = ms[s];
  m.x0 = static_cast<int16_t>(x0);
  m.y0 = static_cast<int16_t>(y0);
  m.x1 = static_cast<int16_t>(x1);
  m.y1 = static_cast<int16_t>(y1);
  m.dx = static_cast<int16_t>(rnd(7) - 3);
  m.dy = static_cast<int16_t>(rnd(7) - 3);
  m.arc = static_cast<int16_t>(arc);
  m.flyspr = static_cast<int16_t>(flyspr);
  m.flyframes = static_cast<int16_t>(flyframes);
  m.flytime = 0;
  m.arrspr = static_cast<int16_t>(arrspr);
  m.linger = static_cast<int16_t>(linger);
  m.weapon = 0;
  m.spell = 0;
  m.power = 0;
  m.ownerunit = -1;
  m.blastside = -1;
  m.mirrored = x0 < x1 ? 1 : 0;
  m.efftimer = 0.0f;
  m.progress = flyspr < 0 ? msflying : 0;
  return s;
}

// A moving picture, and a missile weapon carrying its owner and weapon.
int32_t addms(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t arc, int32_t flyspr, int32_t flyframes,
              int32_t arrspr, int32_t linger) {
  return newms("addms: out of spr\n", x0, y0, x1, y1, arc, flyspr, flyframes, arrspr, linger);
}

int32_t addmw(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t arc, int32_t flyspr, int32_t flyframes,
              int32_t arrspr, int32_t linger, int32_t ownerunit, int32_t w, int32_t spellnr,
              int32_t blastside) {
  const int32_t s = newms("addmw: out of spr\n", x0, y0, x1, y1, arc, flyspr, flyframes, arrspr, linger);
  if (s < 0) return -1;
  ms[s].ownerunit = static_cast<int16_t>(ownerunit);
  ms[s].weapon = static_cast<int16_t>(w);
  ms[s].spell = static_cast<int16_t>(spellnr);
  ms[s].blastside = static_cast<int16_t>(blastside);
  return s;
}

// The flight sprite of a spell is its first display field, the flight
// frames its second.
int32_t addmvspl(int32_t unr, int32_t spellnr, int32_t power, int32_t x1, int32_t y1, int32_t blastside) {
  fatalif(unr < 0 || unr > highestunit || unr >= maxunits, "addmvspl: bad unr");
  fatalif(spellnr < 0 || spellnr >= maxspells, "addmvspl: bad spellnr");
  const unit_t& u = unit[unr];
  const spell_t& sp = spell[spellnr];
  const int32_t s = newms("addmspell: out of spr\n", u.x, u.y, x1, y1, 1, sp.disp[0], sp.disp[1], -1, 0);
  if (s < 0) return -1;
  ms[s].ownerunit = static_cast<int16_t>(unr);
  ms[s].spell = static_cast<int16_t>(spellnr);
  ms[s].power = static_cast<int16_t>(power);
  ms[s].blastside = static_cast<int16_t>(blastside);
  return s;
}

// A picture lingering on a square.
void addsqspr(int32_t x, int32_t y, int32_t sprite, int32_t linger) {
  if (!onfield(x, y) || sprite < 0 || linger <= 0) return;
  addms(x, y, x, y, 0, -1, 0, sprite, linger);
}

// Where the units of a square stand, by their count (1..6) and slot, in
// 1/32 of a square from the square's corner.
static const int8_t placement[bgslots][bgslots][2] = {
    {{16, 16}},
    {{10, 16}, {22, 16}},
    {{10, 10}, {22, 10}, {16, 22}},
    {{10, 10}, {22, 10}, {10, 22}, {22, 22}},
    {{8, 8}, {24, 8}, {16, 16}, {8, 24}, {24, 24}},
    {{8, 10}, {16, 10}, {24, 10}, {8, 22}, {16, 22}, {24, 22}},
};

// A picture lingering at the unit's place within its square.
void addunitspr(int32_t unr, int32_t sprite, int32_t linger) {
  if (unr < 0 || unr > highestunit || unr >= maxunits) return;
  const unit_t& u = unit[unr];
  if (!onfield(u.x, u.y) || sprite < 0 || linger <= 0) return;
  const int32_t s = addms(u.x, u.y, u.x, u.y, 0, -1, 0, sprite, linger);
  if (s < 0) return;
  const int32_t n = squareunitcount(u.x, u.y);
  int32_t slot = 0;
  for (int32_t i = 0; i < n; i++)
    if (bg[u.x][u.y][i] == unr) slot = i;
  if (n >= 1 && n <= bgslots) {
    ms[s].dx = static_cast<int16_t>(placement[n - 1][slot][0] - 16);
    ms[s].dy = static_cast<int16_t>(placement[n - 1][slot][1] - 16);
  }
}

// A visual effect at the unit's square.
void unitvisfx(int32_t unr, int32_t vf) {
  if (unr < 0 || unr > highestunit || unr >= maxunits) return;
  const unit_t& u = unit[unr];
  if (!onfield(u.x, u.y)) return;
  drawvisfx(vf, u.x, 0.0f, u.y);
}

// The weapon chain of a missile on arrival: each link strikes the square.
static void weaponarrives(int32_t ownerunit, int32_t w, int32_t x, int32_t y, int32_t side) {
  for (int32_t i = 0; i < maxchain && w > 0 && w < maxweapons; i++) {
    const weapon_t& W = weapon[w];
    blastowner = side;
    blastsqr(ownerunit, x, y, W.dmg, W.aoe, W.effect, static_cast<int32_t>(W.flags), W.hitspr, W.hitdur, 1,
             -1);
    w = std::abs(W.next);
  }
}

// A moving sprite flies (one square per 32 time units), arrives with its
// weapon or spell, then lingers for its time: 1 while active, 0 when done.
int32_t tickspr(int32_t slot, int32_t dt, int32_t draw) {
  fatalif(slot < 0 || slot >= maxms, "tickspr: bad ms");
  ms_t& m = ms[slot];
  if (m.progress < 0) return 0;
  if (m.progress < msflying) {
    m.progress += dt;
    m.flytime = static_cast<int16_t>(m.flytime + dt);
    if (m.flyspr >= visfxsprite) {
      m.efftimer -= static_cast<float>(dt) * 0.005f;
      if (m.efftimer <= 0.0f) {
        if (draw && showbattle) drawvisfx(m.flyspr - visfxsprite, m.x0, 0.0f, m.y0);
        m.efftimer += 1.0f;
      }
    }
    const int32_t d = std::abs(m.x1 - m.x0) + std::abs(m.y1 - m.y0);
    if (m.progress >= sqtime * d) m.progress = msflying;
    return 1;
  }
  if (m.progress == msflying) {
    // The strike may play out other sprites and empty the list from inside;
    // everything it needs is copied first.
    const uint32_t gen = msgeneration;
    const int32_t owner = m.ownerunit, w = m.weapon, sp = m.spell, power = m.power;
    const int32_t x = m.x1, y = m.y1;
    if (w > 0) weaponarrives(owner, w, x, y, m.blastside);
    if (sp > 0) spellarrive(owner >= 0 && owner < maxunits ? unit[owner].cnr : -1, sp, power, x, y);
    if (gen != msgeneration) return 1;
    if (m.linger > 0) {
      m.progress = mslinger;
      m.efftimer = 0.0f;
    } else {
      m.progress = -1;
    }
    return 1;
  }
  m.progress += dt;
  if (m.progress - mslinger >= m.linger * lingerunit) m.progress = -1;
  return 1;
}

// How many whole passes of tickallspr from now only count time: no
// sprite arrives in them and every one of them is active. Up to the first
// arrival of a flying sprite; with none flying, until the last lingering
// one is done; 0 while one is due to arrive.
static int32_t quietpasses() {
  int32_t soonest = -1, lastlinger = 0;
  for (int32_t s = 0; s <= highestms; s++) {
    const ms_t& m = ms[s];
    if (m.progress < 0) continue;
    if (m.progress == msflying) return 0;
    if (m.progress < msflying) {
      // The pass that reaches the end of the flight only marks it arrived.
      const int32_t d = std::abs(m.x1 - m.x0) + std::abs(m.y1 - m.y0);
      const int32_t end = sqtime * d < msflying ? sqtime * d : msflying;
      const int32_t k = end - m.progress > 1 ? end - m.progress : 1;
      if (soonest < 0 || k < soonest) soonest = k;
    } else {
      const int32_t k = mslinger + m.linger * lingerunit - m.progress;
      const int32_t j = k > 1 ? k : 1;
      if (j > lastlinger) lastlinger = j;
    }
  }
  return soonest >= 0 ? soonest : lastlinger;
}

// Advances every sprite by n passes of tickspr(s, 1, 0) in which none
// arrives (n from quietpasses): the same counters, timers and ends.
static void skippasses(int32_t n) {
  for (int32_t s = 0; s <= highestms; s++) {
    ms_t& m = ms[s];
    if (m.progress < 0) continue;
    if (m.progress < msflying) {
      m.progress += n;
      m.flytime = static_cast<int16_t>(m.flytime + n);
      if (m.flyspr >= visfxsprite)
        for (int32_t i = 0; i < n; i++) {
          m.efftimer -= 0.005f;
          if (m.efftimer <= 0.0f) m.efftimer += 1.0f;
        }
      const int32_t d = std::abs(m.x1 - m.x0) + std::abs(m.y1 - m.y0);
      if (m.progress >= sqtime * d) m.progress = msflying;
    } else {
      m.progress += n;
      if (m.progress - mslinger >= m.linger * lingerunit) m.progress = -1;
    }
  }
}

// Every moving sprite advanced one unit at a time until none is active,
// the queued sounds played; then the list emptied. Without a display the
// passes in which nothing arrives are taken in one step.
int32_t tickallspr() {
  if (highestms < 0) return 0;
  int32_t active;
  do {
    active = 0;
    const int32_t draw = showbattle;
    if (!showbattle) {
      const int32_t quiet = quietpasses();
      if (quiet > 0) skippasses(quiet);
    }
    for (int32_t s = 0; s <= highestms; s++) active |= tickspr(s, 1, draw);
    playdelayedsounds();
  } while (active);
  clearms();
  return 1;
}

// The display's screen flash and particles; nothing without a display.
void blastflash(int32_t) {
  // The flash is drawn by the battle view; there is nothing to do headless.
}

void drawvisfx(int32_t vf, float, float, float) {
  fatalif(vf < 0 || vf > 299, "drawvisfx: bad vf");
  // Particles belong to the battle view; nothing to do headless.
}
