/*
 * Paints the small pictures of the game's sprite sheets from simple shapes, each chosen by sheet
 * and number. iconsprite hands six sheets to painters of their own and draws the others itself. A
 * painter fills a fresh canvas from back to front, so later shapes cover earlier ones, and
 * fromcanvas turns it into a sprite. Blasts and missiles skip the dark outline that the other
 * pictures get last. Colours and shapes follow from the number alone, or from the fort and nation
 * tables, which therefore must be filled before forts and flags are drawn.
 */
#include "art/icons.h"

#include <cmath>

#include "art/canvas.h"
#include "core/tables.h"

// Magic path colours: fire, air, water, earth, astral, death, nature, blood,
// holy, unholy.
static const rgb pathrgb[10] = {{230, 70, 30},  {170, 220, 255}, {40, 90, 230}, {150, 110, 60},
                                {190, 120, 240}, {90, 90, 80},   {60, 170, 50}, {150, 10, 20},
                                {250, 230, 120}, {110, 40, 110}};
static const rgb gold = {240, 200, 60}, grey = {150, 150, 150}, white = {240, 240, 235};
// dark is the outline colour as well as that of gates, windows and eye sockets.
static const rgb dark = {25, 20, 20}, green = {60, 150, 50}, brown = {120, 80, 40};
constexpr float pi = 3.14159265f;

// A sprite from a finished canvas.
static trssprite fromcanvas(const canvas& c, int flags = 0) {
  trssprite s;
  s.width = c.w;
  s.height = c.h;
  s.flags = flags;
  s.pix = c.pix;
  return s;
}

// A five-pointed star.
static void star(canvas& c, float cx, float cy, float r, rgb col) {
  // Each point is two triangles that share the edge from the centre to the tip. The inner corners
  // lie 36 degrees to either side at 0.38 of the radius, close to the ratio of a regular
  // five-pointed star. The first tip is at -pi / 2, which is straight up because y grows
  // downwards.
  for (int k = 0; k < 5; k++) {
    const float a = -pi / 2 + k * 2 * pi / 5, b = a + 2 * pi / 5 * 2;
    c.triangle(cx, cy, cx + r * std::cos(a), cy + r * std::sin(a), cx + r * 0.38f * std::cos(a + pi / 5),
               cy + r * 0.38f * std::sin(a + pi / 5), col);
    c.triangle(cx, cy, cx + r * std::cos(a), cy + r * std::sin(a), cx + r * 0.38f * std::cos(a - pi / 5),
               cy + r * 0.38f * std::sin(a - pi / 5), col);
    (void)b;
  }
}

// A cut gem.
static void gem(canvas& c, float cx, float cy, float r, rgb col) {
  // The widest line lies 0.2 r above the centre. Below it is one darker triangle, above it a
  // flat-topped crown made of two triangles, and the highlight goes on last.
  c.triangle(cx - r, cy - r * 0.2f, cx + r, cy - r * 0.2f, cx, cy + r, shade(col, 0.75f));
  c.triangle(cx - r, cy - r * 0.2f, cx + r, cy - r * 0.2f, cx - r * 0.5f, cy - r * 0.7f, col);
  c.triangle(cx + r, cy - r * 0.2f, cx - r * 0.5f, cy - r * 0.7f, cx + r * 0.5f, cy - r * 0.7f, col);
  c.triangle(cx - r * 0.3f, cy - r * 0.5f, cx + r * 0.1f, cy - r * 0.5f, cx - r * 0.2f, cy - r * 0.25f,
             mix(col, white, 0.7f));
}

// A tower with battlements; wide makes a keep with two towers.
static void tower(canvas& c, int variant) {
  const rgb stone = shade(grey, 0.8f + (variant % 4) * 0.08f);
  const float w = c.w, h = c.h;
  c.rect(w * 0.2f, h * 0.45f, w * 0.8f, h * 0.95f, stone);
  c.rect(w * 0.32f, h * 0.2f, w * 0.68f, h * 0.95f, shade(stone, 1.1f));
  for (int k = 0; k < 3; k++) c.rect(w * (0.32f + k * 0.13f), h * 0.12f, w * (0.38f + k * 0.13f), h * 0.2f, stone);
  if (variant % 2) {
    for (int k = 0; k < 2; k++) c.rect(w * (0.14f + k * 0.6f), h * 0.35f, w * (0.26f + k * 0.6f), h * 0.95f, stone);
  }
  // The gate and the window come after all the stone, or the walls would cover them.
  c.rect(w * 0.44f, h * 0.72f, w * 0.56f, h * 0.95f, dark);  // gate
  c.rect(w * 0.47f, h * 0.32f, w * 0.53f, h * 0.42f, dark);
}

// A round badge in a colour with a ring of a second colour.
static void badge(canvas& c, rgb col, rgb ringcol) {
  const float r = c.w * 0.42f;
  c.ellipse(c.w / 2.0f, c.h / 2.0f, r, r, col);
  // The ring covers the outer fifth of the disc's radius, so it has to follow the disc.
  c.ring(c.w / 2.0f, c.h / 2.0f, r * 0.8f, r, ringcol);
}

// A colour that differs for each number.
static rgb hashcolour(int n) {
  const uint32_t h = static_cast<uint32_t>(n) * 2654435761u;
  return {60 + static_cast<int>(h >> 24) % 180, 60 + static_cast<int>(h >> 16) % 180, 60 + static_cast<int>(h >> 8) % 180};
}

// 1 when n is the picture of a fort type.
static int isfortsprite(int n) {
  for (int i = 1; i < maxforts; i++) {
    if (fort[i].spr == -1) break;
    if (fort[i].spr == n && n != misc_nofort) return 1;
  }
  return 0;
}

// Sprite n of "misc.trs".
static trssprite miscsprite(int n) {
  canvas c(32, 32);
  if (n >= 5 && n <= 8) {  // seasons: spring, summer, autumn, winter
    static const rgb sc[4] = {{120, 200, 80}, {250, 210, 60}, {220, 120, 40}, {200, 230, 255}};
    badge(c, sc[n - 5], shade(sc[n - 5], 0.6f));
  } else if (n == misc_victory) {
    star(c, 16, 17, 14, gold);
  } else if (n == misc_replay) {
    c.ellipse(16, 16, 13, 13, {190, 30, 30});
    c.triangle(12, 9, 12, 23, 23, 16, white);
  } else if (n == misc_temple) {
    c.triangle(4, 12, 28, 12, 16, 3, white);
    for (int k = 0; k < 4; k++) c.rect(6 + k * 6, 13, 9 + k * 6, 26, white);
    c.rect(4, 26, 28, 29, white);
  } else if (n == misc_fort || isfortsprite(n)) {
    tower(c, n);
  } else if (n >= misc_scales && n < misc_scales + 6 * 7 && n < misc_leaf) {
    // Seven pictures per scale, from -3 to 3, with the knob moving 4 pixels a step. Offset 9 is
    // scale 1 at -1, so the knob sits at x 12.
    const int s = (n - misc_scales) / 7, v = (n - misc_scales) % 7 - 3;
    static const rgb scol[6] = {{200, 80, 60}, {120, 160, 90}, {120, 180, 240}, {90, 80, 110}, {220, 200, 90}, {170, 110, 230}};
    c.rect(3, 14, 29, 18, shade(scol[s], 0.5f));
    c.ellipse(16 + v * 4.0f, 16, 5, 5, scol[s]);
  } else if (n == misc_leaf) {
    c.ellipse(16, 16, 12, 6, {170, 120, 40});
    c.line(5, 16, 28, 16, 1.5f, {110, 70, 20});
  } else if (n == misc_rain) {
    c.line(18, 4, 14, 28, 2, {150, 180, 230});
  } else if (n == misc_ash) {
    c.ellipse(16, 18, 6, 9, {160, 20, 20});
  } else if (n == 79 || n == 80) {
    c.rect(4, 13, 20, 19, white);
    c.triangle(20, 6, 20, 26, 29, 16, white);
  } else if (n >= misc_gems && n < misc_gems + 10 && n != 94) {
    gem(c, 16, 16, 12, pathrgb[n - misc_gems]);
  } else if (n >= misc_pips && n < misc_pips + 11) {
    // The eleventh pip has no path colour and is white; the test also keeps the index inside
    // pathrgb.
    const rgb col = n - misc_pips < 10 ? pathrgb[n - misc_pips] : white;
    c.ellipse(16, 16, 9, 9, col);
    c.ring(16, 16, 7, 9, shade(col, 0.6f));
  } else if (n == misc_ench) {
    c.ring(16, 16, 9, 13, {180, 120, 255});
    star(c, 16, 16, 7, white);
  } else if (n == 113) {  // a death survived
    c.ellipse(16, 13, 10, 9, white);
    c.rect(11, 18, 21, 26, white);
    c.ellipse(12, 13, 3, 3, dark);
    c.ellipse(20, 13, 3, 3, dark);
  } else if (n >= misc_vyr0 - 5 && n <= misc_vyr0 + 5) {
    const int d = n - misc_vyr0;  // a flame, bright for one's own, dark for another's
    const rgb col = d >= 0 ? gold : rgb{110, 40, 140};
    // The flame grows with the distance from 0 while its foot stays at y 30: d = 3 and d = -3 both
    // give r 9.4 and differ only in colour.
    const float r = 4 + 1.8f * std::abs(d);
    c.ellipse(16, 30 - r, r * 0.7f, r, col);
    c.triangle(16 - r * 0.6f, 30 - r, 16 + r * 0.6f, 30 - r, 16, 30 - 2.6f * r, col);
    c.ellipse(16, 30 - r * 0.8f, r * 0.35f, r * 0.5f, white);
  } else if (n >= misc_income && n <= misc_income + 4) {
    // Offset k draws k + 1 coins from the bottom up, 5 pixels apart; the alternating shades keep
    // overlapping coins distinct.
    for (int k = 0; k <= n - misc_income; k++) c.ellipse(16, 27 - k * 5.0f, 10, 3.5f, k % 2 ? gold : shade(gold, 0.8f));
  } else if (n >= misc_sites && n < misc_sites + 30) {
    // Three pictures per path, where the remainder is the number of white rings. Offset 14 is path
    // 4 with two rings.
    const int p = (n - misc_sites) / 3, l = (n - misc_sites) % 3;
    c.ellipse(16, 16, 12, 12, shade(pathrgb[p], 0.7f));
    gem(c, 16, 16, 7, pathrgb[p]);
    for (int k = 0; k < l; k++) c.ring(16, 16, 12.5f + k * 2, 13.5f + k * 2, white);
  } else if (n == 94) {  // laboratory and treasury: a flask
    c.ellipse(16, 21, 9, 8, {120, 200, 160});
    c.rect(13, 5, 19, 14, {200, 220, 220});
  } else if (n == misc_nofort) {
    c.ring(16, 16, 9, 12, grey);
  } else {
    badge(c, hashcolour(n), shade(hashcolour(n), 0.5f));
  }
  c.outline(dark);
  return fromcanvas(c);
}

// A flag: sprite 0 neutral, k + 1 nation k.
static trssprite flagsprite(int n) {
  canvas c(32, 64);
  const rgb col = n == 0 ? rgb{225, 225, 215}
                         : rgb{static_cast<int>(nation[n - 1].colour[0] * 255), static_cast<int>(nation[n - 1].colour[1] * 255),
                               static_cast<int>(nation[n - 1].colour[2] * 255)};
  c.line(4, 4, 4, 62, 3, brown);
  for (int x = 5; x < 30; x++) {  // a banner that waves
    // Each one-pixel column is 22 high and shifts up or down by at most 2.5, which makes the wave.
    const float y0 = 6 + 2.5f * std::sin(x * 0.35f);
    c.rect(static_cast<float>(x), y0, x + 1.0f, y0 + 22, col);
  }
  // n % 4 also fixes whether n is odd, so the stripe and the triangle are blended towards dark,
  // the disc and the star towards white.
  const rgb mark = mix(col, n % 2 ? white : dark, 0.6f);
  switch (n % 4) {  // a device that tells similar colours apart
    case 0: c.rect(5, 15, 30, 19, mark); break;
    case 1: c.ellipse(17, 17, 5, 5, mark); break;
    case 2: c.triangle(6, 8, 6, 28, 18, 18, mark); break;
    default: star(c, 17, 17, 7, mark); break;
  }
  c.ellipse(4, 4, 3, 3, gold);
  c.outline(dark);
  return fromcanvas(c);
}

// A blast: eight phases per effect, the colour from the effect.
static trssprite blastsprite(int n) {
  canvas c(32, 32);
  static const rgb fx[8] = {{255, 150, 40}, {140, 200, 255}, {120, 220, 60}, {250, 240, 140},
                            {150, 90, 200}, {80, 200, 220},  {170, 120, 70}, {240, 240, 240}};
  // Sprite 19 is phase 3 of effect 2, with radius 4 + 4.8 = 8.8. Effects repeat after eight, so
  // sprite 64 looks like sprite 0.
  const int phase = n % 8;
  const rgb col = fx[(n / 8) % 8];
  const float r = 4 + phase * 1.6f;
  c.ellipse(16, 16, r, r, shade(col, 1.0f - phase * 0.07f));
  // The bright core is gone in the last two phases, while the disc goes on growing and darkening.
  if (phase < 6) c.ellipse(16, 16, r * 0.55f, r * 0.55f, mix(col, white, 0.6f));
  for (int k = 0; k < 8; k++) {
    // The rays turn by 0.2 radians a phase and reach 3 pixels beyond the disc.
    const float a = k * pi / 4 + phase * 0.2f;
    c.line(16 + r * std::cos(a), 16 + r * std::sin(a), 16 + (r + 3) * std::cos(a), 16 + (r + 3) * std::sin(a), 1.5f, col);
  }
  return fromcanvas(c);
}

// Trees, bushes, stones and sea plants.
static trssprite treesprite(int n) {
  canvas c(32, 32);
  if (n <= 1) {  // bushes
    const rgb g = n ? rgb{80, 140, 50} : green;
    c.ellipse(11, 22, 9, 8, shade(g, 0.8f));
    c.ellipse(21, 21, 9, 9, g);
    c.ellipse(16, 15, 9, 8, mix(g, white, 0.15f));
  } else if (n <= 3) {  // stones (3 also the dead bush of a cursed land)
    const rgb s = n == 2 ? grey : rgb{100, 95, 90};
    c.ellipse(16, 22, 12, 8, s);
    c.ellipse(13, 19, 6, 4, mix(s, white, 0.25f));
  } else if (n >= 5 && n <= 14) {  // sea plants
    const rgb col = n % 2 ? rgb{60, 160, 110} : rgb{220, 110, 120};
    for (int k = 0; k < 3; k++) {
      const float x = 9 + k * 7.0f;
      // Discs of radius 1.6 set 2 pixels apart overlap into one strand. The top varies by strand:
      // for n = 7 the first stops above y 10, the second above y 12.
      for (int y = 30; y > 6 + (n + k) % 5 * 2; y -= 2)
        c.ellipse(x + 2 * std::sin(y * 0.4f + k), static_cast<float>(y), 1.6f, 1.6f, col);
    }
  } else {
    c.rect(14, 16, 18, 30, brown);
    c.ellipse(16, 12, 10, 10, green);
  }
  c.outline(dark);
  return fromcanvas(c);
}

// An item: weapons, armour, jewellery and potions by number.
static trssprite itemsprite(int n) {
  canvas c(32, 32);
  const rgb col = hashcolour(n + 7);
  // The kind repeats every six numbers. Sword and helmet use fixed colours only, so items 0 and 6
  // look the same; the other kinds also vary by col.
  switch (n % 6) {
    case 0: c.line(6, 26, 24, 6, 3, grey); c.line(6, 20, 12, 26, 2, brown); break;           // sword
    case 1: c.ellipse(16, 16, 11, 13, col); c.ring(16, 16, 9, 12, grey); break;             // shield
    case 2: c.ellipse(16, 18, 11, 9, grey); c.rect(5, 18, 27, 22, grey); break;             // helmet
    case 3: c.ring(16, 16, 7, 10, gold); gem(c, 16, 7, 4, col); break;                      // ring
    case 4: c.ellipse(16, 21, 8, 8, col); c.rect(13, 6, 19, 14, white); break;              // potion
    default: c.line(10, 28, 22, 4, 3, brown); c.ellipse(22, 5, 4, 4, col); break;           // staff
  }
  c.outline(dark);
  return fromcanvas(c);
}

// A missile: arrows, stones and bolts of magic.
static trssprite bulletsprite(int n) {
  // Half the width and height of the other icons. The arrow points to the right.
  canvas c(16, 16);
  if (n % 3 == 0) {
    c.line(1, 8, 14, 8, 1.5f, brown);
    c.triangle(15, 8, 11, 5, 11, 11, grey);
  } else if (n % 3 == 1) {
    c.ellipse(8, 8, 4, 4, grey);
  } else {
    c.ellipse(8, 8, 5, 5, hashcolour(n));
    c.ellipse(8, 8, 2.5f, 2.5f, white);
  }
  return fromcanvas(c);
}

trssprite iconsprite(int file, int n) {
  switch (file) {
    case spr_misc: return miscsprite(n);
    case spr_flag: return flagsprite(n);
    case spr_blast: return blastsprite(n);
    case spr_tree: return treesprite(n);
    case spr_item: return itemsprite(n);
    case spr_bullets: return bulletsprite(n);
    default: break;
  }
  // Only sheets without a painter of their own get here, and they share the outline at the end.
  // Ships and debris ignore n, so all their numbers look alike.
  canvas c(32, 32);  // GUI pieces, buildings, ships, debris, ability icons, minerals
  if (file == spr_res && n == 18) {
    star(c, 16, 16, 13, gold);
  } else if (file == spr_build) {
    tower(c, n);
  } else if (file == spr_ship) {
    c.triangle(4, 20, 28, 20, 22, 28, brown);
    c.triangle(15, 4, 15, 19, 26, 18, white);
  } else if (file == spr_debris) {
    for (int k = 0; k < 4; k++) c.ellipse(8 + k * 5.0f, 20 + (k % 2) * 3.0f, 3, 2, shade(brown, 0.7f + 0.1f * k));
  } else if (file == spr_mineral) {
    gem(c, 16, 16, 12, hashcolour(n + 3));
  } else {
    // The factor 1000 gives every sheet its own span of hash numbers as long as n stays below
    // 1000: file 2, sprite 5 hashes 2005.
    badge(c, hashcolour(file * 1000 + n), shade(hashcolour(file * 1000 + n), 0.5f));
  }
  c.outline(dark);
  return fromcanvas(c);
}
