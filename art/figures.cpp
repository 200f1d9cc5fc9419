/*
 * Turns a monster type into a small drawn figure in stages. figureof reads the type's flags,
 * weapons, armour, magic and nation from the game tables and settles a body plan, a weapon,
 * colours and a seed; figuresize then gives the canvas size for that plan, and drawfigure paints
 * it. The drawing takes its traits from the figurespec alone, so a hand-made one works as well.
 * Figures face right, far parts are painted before near ones, and lengths are mostly shares of the
 * canvas or body height, so one routine serves different sizes.
 */
#include "art/figures.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>

#include "core/tables.h"

const char* const bodyplanname[bp_count] = {"foot soldier", "archer", "rider", "flyer",
                                            "beast",        "giant",  "mage"};

// Playable nations: the ones with a colour and a flag.
constexpr int playnations = 17;
// Nation attributes naming start and default units.
static const uint32_t unitkinds[] = {74, 75, 76, 78, 90, 91, 93};
// The end marks of a recruitment list.
constexpr int32_t rl_commanders = -2, rl_end = -1;

// The colours of the magic paths: fire, air, water, earth, astral, death,
// nature, blood, holy, unholy.
static const rgb pathcolour[10] = {{230, 70, 30},  {170, 220, 255}, {40, 90, 230},  {150, 110, 60},
                                   {190, 120, 240}, {90, 90, 80},   {60, 170, 50},  {150, 10, 20},
                                   {250, 230, 120}, {110, 40, 110}};
static const rgb metal = {170, 175, 185}, wood = {120, 80, 40}, darkleather = {80, 55, 35};
static const rgb neutral = {140, 120, 90}, edge = {30, 24, 20};

// The first playable nation that lists mnr among its recruits or start units.
static int nationof(int mnr) {
  // Nations are tried in order, each with its recruits and then its attributes, so a unit shared
  // by several gets the lowest-numbered nation, even if that one only starts with it.
  for (int n = 0; n < playnations; n++) {
    for (int i = 0; i < reclistlen; i++) {
      const int32_t u = reclist[n][i];
      if (u == rl_end) break;
      // This mark sits inside the list; more units can follow it, so the scan goes on until
      // rl_end.
      if (u == rl_commanders) continue;
      if (u == mnr) return n;
    }
    for (int k = 0; k < 15; k++)
      for (uint32_t kind : unitkinds)
        if (nation[n].featk[k] == kind && nation[n].featv[k] == mnr) return n;
  }
  return -1;
}

// A word in a name, case-insensitive.
static int namehas(const char* name, const char* word) {
  // Finds the word inside a longer one too: "axe" is found in "Battleaxe". strncasecmp stops at
  // the end of the name, so a short rest is not read past.
  const size_t n = strlen(word);
  for (const char* p = name; *p; p++)
    if (strncasecmp(p, word, n) == 0) return 1;
  return 0;
}

// The first magic path of the type, -1 none.
static int pathof(int mnr) {
  for (int i = 0; i < maxmagicskills; i++) {
    if (magicskill[i].mnr < 0) break;
    // The first row with a level above 0 decides. Paths beyond 9 use 4, which keeps the result
    // inside the ten entries of pathcolour.
    if (magicskill[i].mnr == mnr && magicskill[i].level > 0)
      return magicskill[i].path <= 9 ? magicskill[i].path : 4;
  }
  return -1;
}

int planof(uint32_t flags, int size, int missile, int magic) {
  // The order is the priority: a flying mage is a flyer, a mounted archer a rider, and an animal
  // of size 5 a beast and not a giant.
  if (flags & mf_flying) return bp_flyer;
  if (flags & mf_mounted) return bp_rider;
  if (magic) return bp_mage;
  if (flags & mf_animal) return bp_beast;
  if (size >= 4) return bp_giant;
  if (missile) return bp_archer;
  return bp_foot;
}

// The weapon drawn for a weapon row.
static int drawnweapon(int wnr) {
  if (wnr <= 0 || wnr >= maxweapons) return fw_none;
  const weapon_t& w = weapon[wnr];
  const char* n = w.name;
  if (w.range > 0 || w.range < 0) return fw_bow;
  // Lance is tested before spear because a length of 3 or more is enough for a spear, and a long
  // lance would end there. By the same rule a sword of length 3 is drawn as a spear.
  if (namehas(n, "lance")) return fw_lance;
  if (namehas(n, "spear") || namehas(n, "pike") || namehas(n, "trident") || namehas(n, "halberd") ||
      w.len >= 3)
    return fw_spear;
  if (namehas(n, "axe") || namehas(n, "club") || namehas(n, "mace") || namehas(n, "hammer") ||
      namehas(n, "flail") || namehas(n, "morningstar"))
    return fw_axe;
  if (namehas(n, "staff") || namehas(n, "wand")) return fw_staff;
  if (namehas(n, "bite") || namehas(n, "claw") || namehas(n, "hoof") || namehas(n, "fist") ||
      namehas(n, "tusk") || namehas(n, "sting") || namehas(n, "tentacle") || namehas(n, "horn"))
    return fw_none;
  return fw_sword;
}

figurespec figureof(int mnr) {
  const monster_t& m = monster[mnr];
  figurespec f{};
  f.size = std::clamp<int>(m.size, 1, 6);
  // The wrapping product spreads neighbouring type numbers over the high bits. Separate bits pick
  // separate traits: 20 and 21 the fur, 22 and 23 the horse, 24 and 25 the skin, and 28 to 31 the
  // neutral shade.
  f.seed = static_cast<uint32_t>(mnr) * 2654435761u;
  int missile = 0;
  f.weapon = fw_none;
  // A bow in any slot sets missile but is not kept as the weapon, so the first other weapon stays
  // known. With a sword and a bow, a type that planof makes an archer shows the bow, while a giant
  // or rider keeps the sword.
  for (int i = 0; i < 4; i++) {
    const int k = drawnweapon(m.weapon[i]);
    if (k == fw_bow) missile = 1;
    if (f.weapon == fw_none && k != fw_bow) f.weapon = k;
  }
  f.magicpath = pathof(mnr);
  f.plan = planof(m.flags, f.size, missile, f.magicpath >= 0);
  if (f.plan == bp_archer) f.weapon = fw_bow;
  if (f.plan == bp_mage) f.weapon = fw_staff;
  if (f.plan == bp_rider && f.weapon == fw_spear) f.weapon = fw_lance;
  if (f.plan == bp_giant && f.weapon == fw_none) f.weapon = fw_axe;
  for (int i = 0; i < 3; i++) {
    const int a = m.armor[i];
    if (a <= 0 || a >= maxarmors) continue;
    if (armor[a].type == 4) f.shield = 1;
    if (armor[a].type == 6) f.helmet = 1;
    // Body armour below protection 5 is not shown; the torso then keeps the figure's colour.
    if (armor[a].type == 5 && armor[a].prot >= 5) f.bodyarmour = 1;
  }
  f.nation = nationof(mnr);
  // Without a nation the top four seed bits, 0 to 15, scale the neutral colour by 0.8 up to 0.8 +
  // 15 / 40 = 1.175, so such figures differ a little.
  f.colour = f.nation >= 0 ? rgb{static_cast<int>(nation[f.nation].colour[0] * 255),
                                 static_cast<int>(nation[f.nation].colour[1] * 255),
                                 static_cast<int>(nation[f.nation].colour[2] * 255)}
                           : shade(neutral, 0.8f + (f.seed >> 28) / 40.0f);
  f.undead = (m.flags & mf_undead) != 0;
  f.demon = (m.flags & mf_demon) != 0;
  f.animal = (m.flags & mf_animal) != 0;
  static const rgb skins[4] = {{235, 190, 150}, {200, 150, 110}, {150, 100, 70}, {225, 200, 170}};
  f.skin = skins[(f.seed >> 24) & 3];
  // Later tests override earlier ones: an inanimate demon ends up grey. Fur then replaces the skin
  // of beasts and winged animals, as drawquadruped is given the skin as its body colour.
  if (f.undead) f.skin = {215, 215, 190};
  if (f.demon) f.skin = {190, 50, 40};
  if (m.flags & mf_inanimate) f.skin = {150, 150, 150};
  if (f.plan == bp_beast || (f.plan == bp_flyer && f.animal)) {
    static const rgb furs[4] = {{120, 110, 100}, {130, 85, 45}, {70, 60, 55}, {190, 170, 120}};
    f.skin = f.undead ? rgb{200, 200, 180} : furs[(f.seed >> 20) & 3];
  }
  return f;
}

void figuresize(const figurespec& f, int* w, int* h) {
  // Size 2 gives 2 * (16 + 16) = 64 pixels; a rider of that size is 80 wide and a flyer 72, which
  // makes room for the horse or the wings. At size 6, the largest from figureof, the base is 128,
  // so the cap of 255 is not reached.
  const int base = 2 * (16 + 8 * f.size);  // double resolution
  *h = std::min(base, 255);
  *w = *h;
  if (f.plan == bp_rider || f.plan == bp_beast) *w = std::min(base * 5 / 4, 255);
  if (f.plan == bp_flyer) *w = std::min(base * 9 / 8, 255);
}

// The humanoid frame: positions in pixels of one standing figure.
struct frame {
  float cx, top, hh;  // centre line, top of the head, body height
  // The shares fit together: with hh 100 and top 0 the head is 20 high and ends at the neck at 20,
  // the hip is at 56 and the feet at 100.
  float headr() const { return hh * 0.1f; }
  float neck() const { return top + hh * 0.2f; }
  float hip() const { return top + hh * 0.56f; }
  float feet() const { return top + hh; }
};

// Weapon in the hand at (hx, hy); attack swings it forward.
static void drawweapon(canvas& c, const figurespec& f, float hx, float hy, float hh, int attack) {
  const float t = hh * 0.045f + 1;
  switch (f.weapon) {
    case fw_sword:
      if (attack)
        c.line(hx, hy, hx + hh * 0.34f, hy - hh * 0.04f, t, metal);
      else
        c.line(hx, hy, hx + hh * 0.06f, hy - hh * 0.32f, t, metal);
      c.line(hx - t, hy - t * 0.5f, hx + t, hy + t * 0.5f, t, wood);
      break;
    case fw_spear:
    case fw_lance: {
      const float l = f.weapon == fw_lance ? 0.75f : 0.6f;
      const float ex = attack ? hx + hh * l : hx + hh * 0.1f, ey = attack ? hy - hh * 0.05f : hy - hh * l;
      const float sx = attack ? hx - hh * 0.2f : hx - hh * 0.02f, sy = attack ? hy + hh * 0.02f : hy + hh * 0.25f;
      c.line(sx, sy, ex, ey, t * 0.8f, wood);
      // The shaft's direction, a little longer than one unit because the part behind the hand
      // counts too. The head's point lies along it, and the two base corners lie along its
      // perpendiculars, (-dy, dx) and (dy, -dx).
      const float dx = (ex - sx) / l / hh, dy = (ey - sy) / l / hh;
      c.triangle(ex + dx * t * 3, ey + dy * t * 3, ex - dy * t * 1.3f, ey + dx * t * 1.3f, ex + dy * t * 1.3f,
                 ey - dx * t * 1.3f, metal);
      break;
    }
    case fw_axe: {
      const float ex = attack ? hx + hh * 0.3f : hx + hh * 0.05f, ey = attack ? hy + hh * 0.02f : hy - hh * 0.3f;
      c.line(hx, hy + hh * 0.04f, ex, ey, t, wood);
      c.ellipse(ex, ey, t * 1.8f, t * 1.8f, f.plan == bp_giant ? wood : metal);
      break;
    }
    case fw_bow: {
      const float bx = hx + (attack ? hh * 0.08f : 0), r = hh * 0.24f;
      // The curve is 21 short strokes starting at angles -1.2 to 1.2. Each spans 0.12, the step
      // between them, so they join.
      for (int k = -10; k <= 10; k++) {
        const float a = k / 10.0f * 1.2f;
        c.line(bx + std::cos(a) * r * 0.5f, hy + std::sin(a) * r, bx + std::cos(a + 0.12f) * r * 0.5f,
               hy + std::sin(a + 0.12f) * r, t * 0.8f, wood);
      }
      const float sx = attack ? bx - hh * 0.14f : bx;
      c.line(bx + std::cos(1.2f) * r * 0.5f, hy - std::sin(1.2f) * r, sx, hy, 1, {230, 230, 220});
      c.line(bx + std::cos(1.2f) * r * 0.5f, hy + std::sin(1.2f) * r, sx, hy, 1, {230, 230, 220});
      if (attack) c.line(sx, hy, bx + hh * 0.22f, hy, t * 0.6f, {200, 180, 140});
      break;
    }
    case fw_staff: {
      const float top = hy - hh * (attack ? 0.5f : 0.35f);
      c.line(hx, hy + hh * 0.3f, hx + (attack ? hh * 0.08f : 0), top, t, wood);
      const rgb orb = f.magicpath >= 0 ? pathcolour[f.magicpath] : rgb{240, 240, 200};
      c.ellipse(hx + (attack ? hh * 0.08f : 0), top, t * (attack ? 2.6f : 1.7f), t * (attack ? 2.6f : 1.7f), orb);
      if (attack) c.ring(hx + hh * 0.08f, top, t * 3.4f, t * 4.0f, mix(orb, {255, 255, 255}, 0.5f));
      break;
    }
    default:
      break;
  }
}

// A standing humanoid (foot soldier, archer, mage, giant; the rider's top
// half with legs 0).
static void drawhumanoid(canvas& c, const figurespec& f, const frame& fr, int attack, int legs) {
  const float hh = fr.hh, r = fr.headr(), cx = fr.cx;
  const float limb = hh * (f.plan == bp_giant ? 0.12f : 0.085f);
  const rgb cloth = f.colour, dark = shade(f.colour, 0.6f);
  const rgb leg = f.plan == bp_giant ? shade(f.skin, 0.8f) : darkleather;
  // legs 0 leaves them out for a rider, whose leg drawfigure adds over the horse. A mage has a
  // robe instead.
  if (legs && f.plan != bp_mage) {
    const float stride = attack ? hh * 0.12f : hh * 0.06f;
    // The line ends half a limb above the feet because its round cap adds that much.
    c.line(cx, fr.hip(), cx - stride, fr.feet() - limb / 2, limb, leg);
    c.line(cx, fr.hip(), cx + stride, fr.feet() - limb / 2, limb, shade(leg, 0.85f));
  }
  const float sw = hh * (f.plan == bp_giant ? 0.19f : 0.14f);  // half the shoulder width
  if (f.plan == bp_mage) {  // the robe down to the ground
    c.triangle(cx, fr.neck(), cx - hh * 0.22f, fr.feet(), cx + hh * 0.22f, fr.feet(), cloth);
    c.line(cx, fr.neck() + hh * 0.1f, cx, fr.feet() - 1, hh * 0.03f, dark);
  }
  // Back arm, torso, head.
  c.line(cx - sw * 0.7f, fr.neck() + limb * 0.4f, cx - sw * 1.1f, fr.hip() - hh * 0.02f, limb * 0.85f,
         shade(f.plan == bp_mage ? cloth : f.skin, 0.8f));
  const rgb torso = f.bodyarmour ? metal : cloth;
  c.rect(cx - sw, fr.neck(), cx + sw, fr.hip(), torso);
  c.ellipse(cx, fr.neck() + 1, sw, limb * 0.6f, torso);
  if (f.bodyarmour) c.rect(cx - sw * 0.35f, fr.neck(), cx + sw * 0.35f, fr.hip(), cloth);  // tabard
  c.rect(cx - sw, fr.hip() - hh * 0.04f, cx + sw, fr.hip(), darkleather);                  // belt
  const float hy = fr.top + r;
  c.ellipse(cx, hy, r, r, f.skin);
  c.ellipse(cx + r * 0.45f, hy - r * 0.15f, r * 0.14f + 0.5f, r * 0.14f + 0.5f, edge);  // eye
  if (f.plan == bp_mage) {  // pointed hood
    c.triangle(cx - r * 1.2f, hy - r * 0.1f, cx + r * 1.2f, hy - r * 0.1f, cx - r * 0.3f, fr.top - r * 1.3f, cloth);
  } else if (f.helmet) {
    c.rect(cx - r, hy - r, cx + r, hy - r * 0.2f, metal);
    c.ellipse(cx, hy - r * 0.6f, r, r * 0.55f, metal);
  } else if (f.plan == bp_giant) {
    c.rect(cx - r, hy - r, cx + r * 0.2f, hy - r * 0.5f, shade(f.skin, 0.5f));  // brow
  }
  if (f.demon) {
    c.triangle(cx - r * 0.8f, hy - r * 0.6f, cx - r * 0.3f, hy - r * 0.8f, cx - r * 0.9f, hy - r * 1.8f, {40, 20, 20});
    c.triangle(cx + r * 0.8f, hy - r * 0.6f, cx + r * 0.3f, hy - r * 0.8f, cx + r * 0.9f, hy - r * 1.8f, {40, 20, 20});
  }
  // Front arm and weapon.
  const float shx = cx + sw * 0.6f, shy = fr.neck() + limb * 0.4f;
  // At rest the hand hangs by the hip; in the attack it reaches forward near shoulder height. The
  // same point anchors the arm and the weapon.
  const float hx = attack ? cx + sw + hh * 0.14f : cx + sw * 1.2f;
  const float hyand = attack ? shy + hh * 0.08f : fr.hip() - hh * 0.04f;
  c.line(shx, shy, hx, hyand, limb * 0.85f, f.plan == bp_mage ? cloth : f.skin);
  drawweapon(c, f, hx, hyand, hh, attack);
  if (f.shield) {
    const float sx = cx - sw * 0.3f + (attack ? -hh * 0.04f : 0), sy = (fr.neck() + fr.hip()) / 2;
    c.ellipse(sx, sy, hh * 0.12f, hh * 0.16f, shade(cloth, 0.8f));
    c.ring(sx, sy, hh * 0.1f, hh * 0.13f, metal);
    c.ellipse(sx, sy, hh * 0.025f + 0.5f, hh * 0.025f + 0.5f, metal);
  }
}

// A four-legged animal seen from the side, head to the right.
static void drawquadruped(canvas& c, const figurespec& f, float x0, float x1, float ground, float height,
                          int attack, rgb body) {
  // Positions are shares of the length and height. For a beast on an 80-pixel canvas the ground is
  // 77 and the height 60, so the body's centre is at 77 - 36 = 41 and the attack lifts the front
  // legs by 9.
  const float len = x1 - x0, bodyy = ground - height * 0.6f;
  const float leg = std::max(2.0f, height * 0.12f), lift = attack ? height * 0.15f : 0;
  const rgb far = shade(body, 0.75f);
  c.line(x0 + len * 0.22f, bodyy, x0 + len * 0.18f, ground - leg / 2, leg, far);
  c.line(x0 + len * 0.72f, bodyy, x0 + len * 0.8f, ground - leg / 2 - lift, leg, far);
  c.line(x0 + len * 0.05f, bodyy - height * 0.1f, x0, bodyy + height * 0.15f, leg * 0.8f, body);  // tail
  c.ellipse(x0 + len * 0.45f, bodyy, len * 0.33f, height * 0.24f, body);
  c.line(x0 + len * 0.3f, bodyy, x0 + len * 0.32f, ground - leg / 2, leg, body);
  c.line(x0 + len * 0.66f, bodyy, x0 + len * 0.7f - lift * 0.3f, ground - leg / 2 - lift, leg, body);
  // Neck and head, lowered and open-mouthed when attacking.
  const float hx = x0 + len * (attack ? 0.9f : 0.84f), hy = bodyy - height * (attack ? 0.12f : 0.3f);
  c.line(x0 + len * 0.68f, bodyy - height * 0.08f, hx - len * 0.04f, hy, height * 0.22f, body);
  c.ellipse(hx, hy, len * 0.09f, height * 0.13f, body);
  c.triangle(hx - len * 0.05f, hy - height * 0.08f, hx - len * 0.01f, hy - height * 0.1f,
             hx - len * 0.04f, hy - height * 0.25f, far);  // ear
  c.ellipse(hx + len * 0.02f, hy - height * 0.03f, 1.2f, 1.2f, edge);
  if (attack) {
    c.triangle(hx + len * 0.02f, hy + height * 0.02f, hx + len * 0.12f, hy - height * 0.04f,
               hx + len * 0.12f, hy + height * 0.1f, {200, 40, 40});
    c.line(hx + len * 0.06f, hy - height * 0.01f, hx + len * 0.11f, hy - height * 0.02f, 1.5f, {250, 250, 240});
  } else {
    c.ellipse(hx + len * 0.08f, hy + height * 0.02f, len * 0.05f, height * 0.06f, body);  // muzzle
  }
  (void)f;
}

// Two wings behind a body, raised in the attack frame.
static void drawwings(canvas& c, float cx, float cy, float span, int attack, rgb col) {
  // y grows downward, so a negative value raises the wing tips.
  const float up = attack ? -span * 0.55f : -span * 0.25f;
  c.triangle(cx, cy, cx - span, cy + up, cx - span * 0.35f, cy + span * 0.3f, col);
  c.triangle(cx, cy, cx + span * 0.7f, cy + up * 1.1f, cx + span * 0.2f, cy + span * 0.3f, shade(col, 0.8f));
  c.line(cx, cy, cx - span, cy + up, 2, shade(col, 0.5f));
}

void drawfigure(canvas& c, const figurespec& f, int attack) {
  const float ground = c.h - 3.0f;
  const float hh = c.h * 0.86f;
  switch (f.plan) {
    case bp_rider: {
      c.shadowellipse(c.w * 0.5f, ground, c.w * 0.4f, c.h * 0.05f);
      static const rgb horses[4] = {{120, 75, 40}, {230, 225, 215}, {60, 45, 40}, {160, 120, 80}};
      drawquadruped(c, f, c.w * 0.08f, c.w * 0.92f, ground, c.h * 0.55f, attack, horses[(f.seed >> 22) & 3]);
      // The hip falls at 0.04 + 0.56 * 0.85 * 0.86, about 0.45 of the canvas height, right at the
      // saddle cloth. Changing one of these shares means changing the others.
      frame fr{c.w * 0.45f, c.h * 0.04f, hh * 0.85f};
      c.rect(fr.cx - hh * 0.12f, c.h * 0.45f, fr.cx + hh * 0.12f, c.h * 0.5f, f.colour);  // saddle cloth
      drawhumanoid(c, f, fr, attack, 0);
      c.line(fr.cx, fr.hip(), fr.cx + hh * 0.08f, fr.hip() + hh * 0.18f, hh * 0.07f, darkleather);
      break;
    }
    case bp_beast:
      c.shadowellipse(c.w * 0.5f, ground, c.w * 0.42f, c.h * 0.06f);
      drawquadruped(c, f, c.w * 0.06f, c.w * 0.94f, ground, c.h * 0.75f, attack, f.skin);
      if (f.colour.r != neutral.r && f.nation >= 0)
        c.rect(c.w * 0.4f, c.h * 0.38f, c.w * 0.55f, c.h * 0.46f, f.colour);  // a caparison
      break;
    case bp_flyer: {
      c.shadowellipse(c.w * 0.5f, ground, c.w * 0.3f, c.h * 0.05f);
      const rgb wing = f.nation >= 0 ? mix(f.colour, {240, 240, 240}, 0.5f) : shade(f.skin, 0.8f);
      if (f.animal || f.weapon == fw_none) {  // a winged beast
        drawwings(c, c.w * 0.45f, c.h * 0.45f, c.w * 0.45f, attack, wing);
        drawquadruped(c, f, c.w * 0.1f, c.w * 0.9f, ground - c.h * 0.12f, c.h * 0.55f, attack, f.skin);
      } else {
        // On a 64-pixel canvas the feet end near row 55 while the shadow lies at 61, so the figure
        // hovers. The wings go first so that the body covers their roots.
        frame fr{c.w * 0.5f, c.h * 0.08f, hh * 0.9f};
        drawwings(c, fr.cx - hh * 0.05f, fr.neck() + hh * 0.05f, c.w * 0.42f, attack, wing);
        drawhumanoid(c, f, fr, attack, 1);
      }
      break;
    }
    default: {
      c.shadowellipse(c.w * 0.5f, ground, c.w * 0.28f, c.h * 0.05f);
      frame fr{c.w * 0.46f, c.h - 2 - hh, hh};
      drawhumanoid(c, f, fr, attack, 1);
      break;
    }
  }
  // Last, so that weapons and wings get the edge too. The shadow gets none of its own, since
  // outline treats it as empty.
  c.outline(edge);
}
