// Missile fire and the castle towers.
#include "battle/missiles.h"

#include <algorithm>
#include <cstring>

#include "core/combat.h"
#include "core/paths.h"
#include "core/queries.h"
#include "core/records.h"
#include "core/rnd.h"
#include "core/runtime.h"
#include "core/tables.h"

#include "battle/command.h"
#include "battle/damage.h"
#include "battle/grid.h"
#include "battle/spellcast.h"
#include "battle/sprites.h"
#include "battle/state.h"
#include "battle/view.h"

int32_t hitx = 0, hity = 0;
tower_t tower[maxtowers];
int32_t highesttower = -1;

static constexpr int32_t maxchain = 32;
// An ammunition count above reloading waits: it loses reloading each turn.
static constexpr int32_t reloading = 30;

// Missile weapons and their flaming forms.
static constexpr int32_t wpn_javelin = 21, wpn_sling = 22, wpn_shortbow = 23, wpn_longbow = 24;
static constexpr int32_t wpn_crossbow = 25, wpn_arbalest = 26, wpn_boulder = 27;
static constexpr int32_t wpn_accuratebow = 152, wpn_bowofwar = 154, wpn_compositebow = 264;
static constexpr int32_t wpn_ballista = 206, wpn_mindblast = 86, wpn_poisonsling = 167;
static const int16_t flaming[][2] = {
    {wpn_javelin, 209},     {wpn_sling, 210},    {wpn_shortbow, 211},    {wpn_longbow, 212},
    {wpn_accuratebow, 212}, {wpn_crossbow, 213}, {wpn_arbalest, 214},    {wpn_boulder, 215},
    {wpn_bowofwar, 217},    {wpn_compositebow, 356},
};

// The flaming form of a missile weapon, w itself when it has none.
int32_t flamingweapon(int32_t w) {
  for (const auto& f : flaming)
    if (f[0] == w) return f[1];
  return w;
}

// n steps of -1, 0 or +1.
int32_t scatter(int32_t n) {
  int32_t s = 0;
  for (int32_t i = 0; i < n; i++) s += rnd(3) - 1;
  return s;
}

// 1 when the battle is fought at sea.
static int32_t isseabattle() {
  return btlland >= 0 && btlland < maxlands && (landgeo[btlland].terrain & ter_sea) != 0;
}

// A random unit of square (x, y), or -1 when it is empty.
static int32_t randomunitat(int32_t x, int32_t y, const char* message) {
  if (!onfield(x, y)) return -1;
  const int32_t n = squareunitcount(x, y);
  if (n == 0) return -1;
  const int32_t v = bg[x][y][rnd(n)];
  fatalif(v < 0 || v >= maxunits, message);
  return v;
}

// The landing square of a shot (hitx, hity): the better the precision, the
// less it scatters with the distance; a scatter beyond the range + 2 is tried
// again, up to 100 times. A random unit there, or -1.
int32_t hitwhere(int32_t prec, int32_t x0, int32_t y0, int32_t tx, int32_t ty, int32_t range) {
  fatalif(x0 < 0 || y0 < 0, "hitwhere: bad x,y");
  fatalif(tx < 0 || ty < 0, "hitwhere: bad destx,desty");
  hitx = tx;
  hity = ty;
  const int32_t d = btldist(x0, y0, tx, ty);
  const int32_t r = rnd(100);
  int32_t q = r < 2 ? prec / 3 : (r < 6 ? prec / 2 : prec);
  if (q > 10) q = 2 * q - 10;
  if (q < 1) q = 0;
  if (d > 1) {
    for (int32_t i = 0; i < 100; i++) {
      hitx = tx;
      hity = ty;
      if (d > q / 2 - 2) {
        const int32_t s = (5 * d / 4 + rnd(q)) / std::max(q, 1);
        hitx += scatter(s);
        hity += scatter(s);
      }
      if (btldist(x0, y0, hitx, hity) <= range + 2) break;
    }
  }
  hitx = std::clamp(hitx, 1, std::max(1, bgw - 2));
  hity = std::clamp(hity, 1, std::max(1, bgh - 2));
  return randomunitat(hitx, hity, "hitwhere: bad vic");
}

// One shot: a weapon with a flight sprite flies as a missile, any other
// strikes at once with its chain of weapons (area weapons on the landing
// square). 1.
int32_t shootsq(int32_t unr, int32_t w, int32_t x, int32_t y) {
  fatalif(unr < 0 || unr > highestunit || unr >= maxunits, "s.sq.: bad unr");
  unitfatalif(w < 0 || w >= maxweapons, "s.sq.: bad w", unr);
  unitfatalif(weapon[w].range == 0, "s.sq.: shooting with zero range weapon", unr);
  unit_t& u = unit[unr];
  const int32_t p = getprec(unr) + weapon[w].att;
  hitwhere(p, u.x, u.y, x, y, weapon[w].range);
  if (u.ben & ub_flamingarrows) w = flamingweapon(w);
  const weapon_t& W = weapon[w];
  if (W.flyspr >= 0) {
    addmw(u.x, u.y, hitx, hity, W.arc, W.flyspr, W.flyframes, -1, 0, unr, w, 0, u.owner);
  } else {
    const int32_t v = randomunitat(x, y, "s.sq.: bad vic");
    int32_t c = w;
    for (int32_t i = 0; i < maxchain && c > 0 && c < maxweapons; i++) {
      const weapon_t& C = weapon[c];
      int32_t h = 0;
      if (C.aoe <= 0) {
        if (v >= 0 && unit[v].hp > 0) {
          h = hitunit(unr, v, C.dmg, C.effect, static_cast<int32_t>(C.flags), 1, -1);
          if (C.hitspr >= 0 && C.hitdur >= 1) addunitspr(v, C.hitspr, C.hitdur);
        }
      } else {
        h = blastsqr(unr, hitx, hity, C.dmg, C.aoe, C.effect, static_cast<int32_t>(C.flags), C.hitspr,
                     C.hitdur, 1, -1);
      }
      if (C.next >= 0)
        c = h > 0 ? C.next : 0;
      else
        c = -C.next;
    }
  }
  u.anim = 4;
  u.anim2 = static_cast<int16_t>(100 + rnd(100));
  return 1;
}

// The ammunition byte of missile weapon slot k.
static int8_t& ammo(unit_t& u, int32_t k) {
  switch (k) {
    case 0:
      return u.am0;
    case 1:
      return u.am1;
    case 2:
      return u.am2;
    default:
      return u.am3;
  }
}

// Each missile weapon with ammunition fires at (x, y) when the target lies
// beyond 3 squares and within range: at sea and in storms only the weapons
// made for them; slow weapons reload for turns. -2 when none fired, else the
// shots.
int32_t shoot(int32_t unr, int32_t x, int32_t y) {
  fatalif(unr < 0 || unr > highestunit || unr >= maxunits, "shoot: bad unr");
  unit_t& u = unit[unr];
  fatalif(u.lnr < 0, "shoot: bad lnr");
  int32_t result = -2;
  for (int32_t k = 0; k < 4; k++) {
    const int32_t w = getrangedweapon(unr, k);
    if (w == 0) break;
    const weapon_t& W = weapon[w];
    if (W.range == 0) continue;
    int8_t& a = ammo(u, k);
    if (a <= 0) continue;
    if (isseabattle() && !(W.flags & wf_storm)) continue;
    if (a > reloading) {
      a = static_cast<int8_t>(a - reloading);
      result = std::max(result, 0);
      continue;
    }
    const int32_t d = btldist(u.x, u.y, x, y);
    const int32_t r = W.range > 0 ? W.range : getstr(unr) / -W.range;
    if (d <= 3 || d > r) continue;
    if (W.sound >= 0) delaysound(W.sound, 255, 128);
    u.anim = 4;
    u.anim2 = static_cast<int16_t>(50 + rnd(100));
    result = std::max(result, 0);
    if (isstorm(btlland) && !(W.flags & wf_storm) && rnd(100) < 50) {
      dbgprint2("storm, no fire\n");
      a = static_cast<int8_t>(a - 1);
      u.anim = 4;
      u.anim2 = static_cast<int16_t>(100 + rnd(100));
      continue;
    }
    if (W.nratt > 1) {
      a = static_cast<int8_t>(a - 1);
      for (int32_t i = 0; i < W.nratt; i++) result += shootsq(unr, w, x, y);
    } else {
      a = static_cast<int8_t>(a - 1);
      if (a > 0) {
        if (W.nratt == -2) a = static_cast<int8_t>(a + reloading);
        if (W.nratt == -3) a = static_cast<int8_t>(a + 2 * reloading);
      }
      result += shootsq(unr, w, x, y);
    }
  }
  return result;
}

// ---- castle towers -------------------------------------------------------------

// The tower table emptied, and its count.
void cleartowers() { highesttower = -1; }
int32_t nbroftowers() { return highesttower + 1; }

// A tower with its weapon and shots per turn: its index, -1 when full.
int32_t addtower(int32_t x, int32_t y, int32_t w, int32_t shots) {
  if (highesttower >= maxtowers - 1) return -1;
  tower_t& t = tower[++highesttower];
  t.x = static_cast<int16_t>(std::max(0, x));
  t.y = static_cast<int16_t>(std::max(0, y));
  t.weapon = static_cast<int16_t>(w);
  t.shots = static_cast<int16_t>(shots);
  return highesttower;
}

// The towers a nation's castle square gets: its weapon and base times its
// shots (a ballista for no nation).
void npt(int32_t x, int32_t y, int32_t nation, int32_t base) {
  if (nation >= 0 && nation < maxplayers) {
    fatalif(nation >= maxvyr || vyr[nation].specvyr < 0 || vyr[nation].specvyr >= maxspecvyr, "npt: nad sd");
  }
  switch (nation) {
    case 0:
    case 2:
    case 8:
      addtower(x, y, wpn_ballista, base);
      return;
    case 3:
      addtower(x, y, wpn_longbow, 4 * base);
      return;
    case 9:
    case 15:
      addtower(x, y, wpn_crossbow, 3 * base);
      return;
    case 4:
      addtower(x, y, wpn_arbalest, 2 * base);
      return;
    case 12: {
      const char* theme = specvyr[vyr[nation].specvyr].name;
      const bool cold = theme && (std::strcmp(theme, "Utgård") == 0 || std::strcmp(theme, "Niefelheim") == 0);
      addtower(x, y, wpn_shortbow, (cold ? 4 : 8) * base);
      return;
    }
    case 13:
      addtower(x, y, wpn_shortbow, 2 * base);
      addtower(x, y, wpn_mindblast, 1);
      return;
    case 5:
      addtower(x, y, wpn_sling, 2 * base);
      addtower(x, y, wpn_poisonsling, 1);
      return;
    case 14:
      addtower(x, y, wpn_sling, 3 * base);
      return;
    default:
      if (nation < 0)
        addtower(x, y, wpn_ballista, base);
      else
        addtower(x, y, wpn_shortbow, 4 * base);
      return;
  }
}

// Each tower's shots at random targets for the defender (in a storm half of
// them are lost unless the weapon fires in storms).
void towerfire() {
  for (int32_t i = 0; i <= highesttower && i < maxtowers; i++) {
    const tower_t& t = tower[i];
    if (t.weapon <= 0 || t.weapon >= maxweapons) continue;
    const weapon_t& W = weapon[t.weapon];
    for (int32_t s = 0; s < t.shots; s++) {
      if (isstorm(btlland) && !(W.flags & wf_storm) && rnd(2) == 0) continue;
      const int32_t v = gettarget(btldefender, tk_any, -1, 1);
      if (v < 0 || unit[v].x < 0 || unit[v].y < 0) continue;
      hitwhere(10, t.x, t.y, unit[v].x, unit[v].y, 1000);
      if (W.sound >= 0) delaysound(W.sound, 255, 128);
      if (W.flyspr >= 0)
        addmw(t.x, t.y, hitx, hity, W.arc, W.flyspr, W.flyframes, -1, 0, -1, t.weapon, 0, btldefender);
      else
        blastsqr(-1, hitx, hity, W.dmg, W.aoe, W.effect, static_cast<int32_t>(W.flags), W.hitspr, W.hitdur, 1,
                 -1);
    }
  }
}
