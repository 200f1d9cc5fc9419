// The generated models: every scenery model built from boxes, tapered
// cylinders between two points, cones and rounded blobs, into the store.
#include "art/models.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <utility>

#include "art/q3f.h"
#include "core/memory.h"
#include "core/runtime.h"

namespace {

constexpr float pi = 3.14159265f;

struct v3 {
  float x, y, z;
};
v3 operator+(v3 a, v3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
v3 operator-(v3 a, v3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
v3 operator*(v3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
float dot(v3 a, v3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
v3 cross(v3 a, v3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
v3 unit(v3 a) {
  const float l = std::sqrt(dot(a, a));
  return l > 0 ? a * (1 / l) : v3{0, 1, 0};
}

struct corner {
  v3 p, n;
  float u, v;
};

// One model's triangles while it is built.
struct mesh {
  std::vector<corner> c;  // three per triangle
  std::vector<int32_t> tex;

  // A triangle, turned so that it faces the way its normals point.
  void tri(corner a, corner b, corner cc, int32_t t) {
    if (dot(cross(b.p - a.p, cc.p - a.p), a.n + b.n + cc.n) < 0) std::swap(b, cc);
    c.push_back(a);
    c.push_back(b);
    c.push_back(cc);
    tex.push_back(t);
  }
  // A flat quad p0..p3 around its edge, facing `out`.
  void quad(v3 p0, v3 p1, v3 p2, v3 p3, v3 out, int32_t t, float us = 1, float vs = 1) {
    const v3 n = unit(out);
    tri({p0, n, 0, 0}, {p1, n, us, 0}, {p2, n, us, vs}, t);
    tri({p0, n, 0, 0}, {p2, n, us, vs}, {p3, n, 0, vs}, t);
  }
  // A box centred on (cx, cz) with its base at y0, turned by yaw degrees.
  void box(v3 base, float sx, float sy, float sz, float yaw, int32_t t, float texunit = 2) {
    const float a = yaw * pi / 180, ca = std::cos(a), sa = std::sin(a);
    auto at = [&](float x, float y, float z) { return v3{base.x + x * ca - z * sa, base.y + y, base.z + x * sa + z * ca}; };
    auto dir = [&](float x, float y, float z) { return v3{x * ca - z * sa, y, x * sa + z * ca}; };
    const float hx = sx / 2, hz = sz / 2;
    const float ux = sx / texunit, uy = sy / texunit, uz = sz / texunit;
    quad(at(-hx, 0, hz), at(hx, 0, hz), at(hx, sy, hz), at(-hx, sy, hz), dir(0, 0, 1), t, ux, uy);
    quad(at(hx, 0, -hz), at(-hx, 0, -hz), at(-hx, sy, -hz), at(hx, sy, -hz), dir(0, 0, -1), t, ux, uy);
    quad(at(hx, 0, hz), at(hx, 0, -hz), at(hx, sy, -hz), at(hx, sy, hz), dir(1, 0, 0), t, uz, uy);
    quad(at(-hx, 0, -hz), at(-hx, 0, hz), at(-hx, sy, hz), at(-hx, sy, -hz), dir(-1, 0, 0), t, uz, uy);
    quad(at(-hx, sy, hz), at(hx, sy, hz), at(hx, sy, -hz), at(-hx, sy, -hz), dir(0, 1, 0), t, ux, uz);
  }
  // A tapered round limb from p0 (radius r0) to p1 (radius r1); a closed
  // top when r1 > 0 and cap is set.
  void limb(v3 p0, v3 p1, float r0, float r1, int sides, int32_t t, int cap = 0, float vrep = 1) {
    const v3 ax = unit(p1 - p0);
    const v3 side = unit(std::abs(ax.y) > 0.9f ? cross(ax, v3{1, 0, 0}) : cross(ax, v3{0, 1, 0}));
    const v3 up = cross(side, ax);
    const float slope = (r0 - r1) / std::sqrt(dot(p1 - p0, p1 - p0));
    for (int i = 0; i < sides; i++) {
      const float a0 = 2 * pi * i / sides, a1 = 2 * pi * (i + 1) / sides;
      const v3 d0 = side * std::cos(a0) + up * std::sin(a0), d1 = side * std::cos(a1) + up * std::sin(a1);
      const v3 n0 = unit(d0 + ax * slope), n1 = unit(d1 + ax * slope);
      const float u0 = static_cast<float>(i) / sides, u1 = static_cast<float>(i + 1) / sides;
      const corner b0{p0 + d0 * r0, n0, u0, 0}, b1{p0 + d1 * r0, n1, u1, 0};
      const corner t0{p1 + d0 * r1, n0, u0, vrep}, t1{p1 + d1 * r1, n1, u1, vrep};
      tri(b0, b1, t1, t);
      if (r1 > 0) tri(b0, t1, t0, t);
      if (cap && r1 > 0) tri({p1, ax, 0.5f, 0.5f}, t0, t1, t);
    }
  }
  // A rounded blob of radii r around centre, its surface dented by a fixed
  // pattern (rough 0: smooth).
  void blob(v3 centre, v3 r, int32_t t, float rough, int32_t seed) {
    constexpr int slices = 9, stacks = 6;
    auto dent = [&](int i, int j) {
      if (j == 0 || j == stacks) return 1.0f;
      const uint32_t h = static_cast<uint32_t>((i % slices) * 7919 + j * 104729 + seed * 15485863);
      return 1 + rough * (((h ^ (h >> 7)) % 1000) / 1000.0f - 0.5f);
    };
    auto pt = [&](int i, int j, corner* out) {
      const float th = 2 * pi * i / slices, ph = pi * j / stacks;
      const v3 d{std::sin(ph) * std::cos(th), -std::cos(ph), std::sin(ph) * std::sin(th)};
      const float k = dent(i, j);
      out->p = centre + v3{d.x * r.x * k, d.y * r.y * k, d.z * r.z * k};
      out->n = unit(v3{d.x / r.x, d.y / r.y, d.z / r.z});
      out->u = static_cast<float>(i) / slices * 2;
      out->v = static_cast<float>(j) / stacks * 2;
    };
    for (int j = 0; j < stacks; j++)
      for (int i = 0; i < slices; i++) {
        corner a, b, cc, d;
        pt(i, j, &a);
        pt(i + 1, j, &b);
        pt(i + 1, j + 1, &cc);
        pt(i, j + 1, &d);
        if (j > 0) tri(a, b, cc, t);
        if (j < stacks - 1) tri(a, cc, d, t);
      }
  }
};

// Into store slot m: name, flags, layer value and triangles.
void store(int32_t m, const char* name, uint32_t flags, int32_t layer, const mesh& g) {
  const int32_t n = static_cast<int32_t>(g.tex.size());
  qmod[m] = qmod_t{};
  std::snprintf(qmod[m].name, sizeof qmod[m].name, "%s", name);
  qmod[m].flags = flags;
  qmod[m].layer = layer;
  qmod[m].nused = -1;
  allocqmod(m, n);
  for (int32_t i = 0; i < n; i++) {
    for (int k = 0; k < 3; k++) {
      const corner& c = g.c[i * 3 + k];
      const float p[3] = {c.p.x, c.p.y, c.p.z}, nn[3] = {c.n.x, c.n.y, c.n.z};
      std::memcpy(qmod[m].pos + i * 9 + k * 3, p, sizeof p);
      std::memcpy(qmod[m].norm + i * 9 + k * 3, nn, sizeof nn);
      qmod[m].uv[i * 6 + k * 2] = c.u;
      qmod[m].uv[i * 6 + k * 2 + 1] = c.v;
    }
    qmod[m].tex[i] = g.tex[i];
  }
}

// Layer values: 0 small things drawn near, 1 trees, 2 large models drawn far.
constexpr int32_t ly_small = 0, ly_tree = 1, ly_large = 2;

// A broadleaf tree: trunk and foliage blobs.
mesh broadleaf(float height, float crown, int32_t barktex, int32_t seed, int blobs) {
  mesh g;
  g.limb({0, 0, 0}, {0, height * 0.6f, 0}, height * 0.05f, height * 0.035f, 7, barktex, 0, 2);
  for (int b = 0; b < blobs; b++) {
    const float a = 2 * pi * b / blobs + seed;
    const float off = blobs > 1 ? crown * 0.45f : 0;
    g.blob({std::cos(a) * off, height * (0.62f + 0.12f * (b % 2)), std::sin(a) * off},
           {crown * 0.7f, crown * 0.6f, crown * 0.7f}, mt_leaves, 0.25f, seed + b);
  }
  g.blob({0, height * 0.82f, 0}, {crown * 0.6f, crown * 0.5f, crown * 0.6f}, mt_leaves, 0.25f, seed + 9);
  return g;
}

// Bare branches: a trunk and forked limbs.
mesh branches(float height, int32_t barktex, int32_t seed) {
  mesh g;
  g.limb({0, 0, 0}, {0, height, 0}, height * 0.06f, height * 0.015f, 6, barktex, 0, 3);
  for (int b = 0; b < 5; b++) {
    const float a = 2 * pi * b / 5 + seed * 0.7f, y = height * (0.4f + 0.1f * b);
    const v3 from{0, y, 0}, to{std::cos(a) * height * 0.3f, y + height * 0.25f, std::sin(a) * height * 0.3f};
    g.limb(from, to, height * 0.025f, height * 0.008f, 4, barktex);
  }
  return g;
}

// The models, by number.
void buildmodels() {
  mesh g;
  g.blob({0, 0.45f, 0}, {1.1f, 0.8f, 0.9f}, mt_stone, 0.35f, 1);
  store(mod_boulder, "boulder", 0, ly_large, g);

  g = mesh{};
  g.blob({-0.6f, 0.35f, 0.2f}, {0.7f, 0.55f, 0.6f}, mt_stone, 0.4f, 2);
  g.blob({0.5f, 0.3f, -0.3f}, {0.6f, 0.45f, 0.55f}, mt_stone, 0.4f, 3);
  g.blob({0.2f, 0.2f, 0.7f}, {0.4f, 0.3f, 0.35f}, mt_stone, 0.4f, 4);
  store(mod_rocks, "rocks", 0, ly_large, g);

  g = mesh{};
  g.limb({0, 0, 0}, {0, 0.55f, 0}, 0.42f, 0.36f, 9, mt_bark, 1);
  store(mod_stump, "stump", 0, ly_small, g);

  g = mesh{};  // a cottage: plank walls under a tiled gable roof
  g.box({0, 0, 0}, 3.2f, 2.0f, 2.4f, 0, mt_planks, 1.6f);
  g.box({0, 0, 1.21f}, 0.7f, 1.3f, 0.05f, 0, mt_bark, 1);  // the door
  g.quad({-1.8f, 1.9f, 1.5f}, {1.8f, 1.9f, 1.5f}, {1.8f, 3.3f, 0}, {-1.8f, 3.3f, 0}, {0, 1.5f, 1.4f}, mt_roof, 2, 1);
  g.quad({1.8f, 1.9f, -1.5f}, {-1.8f, 1.9f, -1.5f}, {-1.8f, 3.3f, 0}, {1.8f, 3.3f, 0}, {0, 1.5f, -1.4f}, mt_roof, 2, 1);
  for (float sx : {-1.6f, 1.6f}) {
    const corner a{{sx, 2.0f, 1.2f}, {sx, 0, 0}, 0, 0}, b{{sx, 2.0f, -1.2f}, {sx, 0, 0}, 1, 0},
        c{{sx, 3.2f, 0}, {sx, 0, 0}, 0.5f, 0.6f};
    g.tri(a, b, c, mt_planks);
  }
  store(mod_house, "cottage", 0, ly_large, g);

  g = mesh{};  // a wall section with its battlements
  g.box({0, 0, 0}, 4.0f, 3.0f, 1.0f, 0, mt_wallstone);
  for (int k = 0; k < 4; k++) g.box({-1.5f + k * 1.0f, 3.0f, 0}, 0.55f, 0.6f, 1.0f, 0, mt_wallstone);
  store(mod_wall, "wall", 0, ly_large, g);

  g = mesh{};  // a pine: a trunk and three tiers of needles
  g.limb({0, 0, 0}, {0, 1.6f, 0}, 0.22f, 0.16f, 6, mt_bark, 0, 2);
  for (int k = 0; k < 3; k++)
    g.limb({0, 1.1f + k * 1.3f, 0}, {0, 3.2f + k * 1.3f, 0}, 1.5f - k * 0.38f, 0, 9, mt_needles, 0, 2);
  store(mod_pine, "pine", 0, ly_tree, g);

  g = mesh{};  // a gatehouse: two towers of stone, a lintel and the gate
  for (float x : {-1.6f, 1.6f}) g.box({x, 0, 0}, 1.2f, 4.0f, 1.4f, 0, mt_wallstone);
  g.box({0, 3.0f, 0}, 2.0f, 1.0f, 1.4f, 0, mt_wallstone);
  g.box({0, 0, 0}, 2.0f, 3.0f, 0.3f, 0, mt_planks, 1.5f);
  for (int k = 0; k < 5; k++) g.box({-2.0f + k * 1.0f, 4.0f, 0}, 0.5f, 0.5f, 1.4f, 0, mt_wallstone);
  store(mod_gate, "gate", 0, ly_large, g);

  g = mesh{};  // a round tower with a conical roof
  g.limb({0, 0, 0}, {0, 7.0f, 0}, 1.7f, 1.55f, 12, mt_wallstone, 1, 3);
  g.limb({0, 7.0f, 0}, {0, 7.4f, 0}, 1.95f, 1.95f, 12, mt_wallstone, 1);
  g.limb({0, 7.4f, 0}, {0, 10.0f, 0}, 2.1f, 0, 12, mt_roof, 0, 2);
  store(mod_tower, "tower", 0, ly_large, g);

  g = mesh{};  // a ridge tent
  g.quad({-1.2f, 0, 1.0f}, {1.2f, 0, 1.0f}, {1.2f, 1.4f, 0}, {-1.2f, 1.4f, 0}, {0, 1, 1.4f}, mt_canvas, 2, 1);
  g.quad({1.2f, 0, -1.0f}, {-1.2f, 0, -1.0f}, {-1.2f, 1.4f, 0}, {1.2f, 1.4f, 0}, {0, 1, -1.4f}, mt_canvas, 2, 1);
  for (float sx : {-1.2f, 1.2f}) {
    const corner a{{sx, 0, 1.0f}, {sx, 0, 0}, 0, 0}, b{{sx, 0, -1.0f}, {sx, 0, 0}, 1, 0},
        c{{sx, 1.4f, 0}, {sx, 0, 0}, 0.5f, 0.7f};
    g.tri(a, b, c, mt_canvas);
  }
  store(mod_tent, "tent", 0, ly_large, g);

  g = mesh{};  // a campfire: crossed logs on embers in a ring of stones
  for (int k = 0; k < 4; k++) g.box({0, 0.05f, 0}, 1.1f, 0.16f, 0.16f, k * 45.0f, mt_bark, 1);
  g.blob({0, 0.02f, 0}, {0.4f, 0.1f, 0.4f}, mt_embers, 0.3f, 5);
  for (int k = 0; k < 8; k++)
    g.blob({std::cos(k * pi / 4) * 0.75f, 0.08f, std::sin(k * pi / 4) * 0.75f}, {0.16f, 0.12f, 0.14f}, mt_stone, 0.3f, 20 + k);
  store(mod_fire, "campfire", 0, ly_small, g);

  store(mod_oak, "oak", 0, ly_tree, broadleaf(5.5f, 2.0f, mt_bark, 11, 3));
  g = broadleaf(6.5f, 1.3f, mt_birchbark, 12, 2);
  store(mod_birch, "birch", 0, ly_tree, g);

  g = mesh{};  // a palm: a leaning trunk in four pieces and a flat crown
  v3 p{0, 0, 0};
  for (int k = 0; k < 4; k++) {
    const v3 q{0.15f * (k + 1) * (k + 1) / 4, 1.4f * (k + 1), 0};
    g.limb(p, q, 0.2f - 0.02f * k, 0.18f - 0.02f * k, 6, mt_bark, 0, 1);
    p = q;
  }
  g.blob(p + v3{0, 0.1f, 0}, {2.0f, 0.4f, 2.0f}, mt_leaves, 0.5f, 13);
  store(mod_palm, "palm", 0, ly_tree, g);

  store(mod_bare, "bare tree", 0, ly_tree, branches(5.0f, mt_bark, 14));

  g = mesh{};  // a cypress: a tall narrow crown
  g.limb({0, 0, 0}, {0, 1.2f, 0}, 0.16f, 0.14f, 6, mt_bark);
  g.blob({0, 3.6f, 0}, {0.8f, 3.0f, 0.8f}, mt_needles, 0.2f, 30);
  store(mod_cypress, "cypress", 0, ly_tree, g);

  store(mod_deadtree, "dead tree", 0, ly_tree, branches(4.5f, mt_birchbark, 31));

  g = mesh{};  // sea plants: two crossed fronds, seen from both sides
  g.quad({-0.8f, 0, 0}, {0.8f, 0, 0}, {0.8f, 3.0f, 0}, {-0.8f, 3.0f, 0}, {0, 0, 1}, mt_kelp);
  g.quad({0, 0, 0.8f}, {0, 0, -0.8f}, {0, 3.0f, -0.8f}, {0, 3.0f, 0.8f}, {1, 0, 0}, mt_kelp);
  store(mod_kelp, "kelp", qf_doublesided, ly_tree, g);

  // The unused numbers up to the last model stay empty.
  for (int32_t m = 0; m < nmodels; m++)
    if (qmod[m].ntri <= 0) {
      qmod[m] = qmod_t{};
      qmod[m].nused = -1;
      std::snprintf(qmod[m].name, sizeof qmod[m].name, "none");
    }
}

// The material of each texture: ambient, diffuse, specular (RGB), shininess.
struct material {
  float amb, dif, spec, shine;
};
const material materials[nmodeltex] = {
    {0.5f, 0.8f, 0.05f, 0},   // bark
    {0.5f, 0.8f, 0.10f, 0},   // leaves
    {0.5f, 0.8f, 0.08f, 0},   // needles
    {0.5f, 0.8f, 0.15f, 0},   // stone
    {0.5f, 0.8f, 0.05f, 0},   // planks
    {0.5f, 0.8f, 0.35f, 40},  // roof: glazed tiles, the shiny class
    {0.5f, 0.8f, 0.12f, 0},   // wall stone
    {0.5f, 0.8f, 0.05f, 0},   // canvas
    {0.5f, 0.8f, 0.10f, 0},   // kelp
    {0.5f, 0.8f, 0.10f, 0},   // palm
    {0.9f, 1.0f, 0.05f, 0},   // embers
    {0.5f, 0.8f, 0.10f, 0},   // birch bark
};

void buildtextures() {
  for (int32_t t = 0; t < nmodeltex; t++) {
    qtex_t& q = qtex[t];
    q = qtex_t{};
    q.w = q.h = modeltexside(t);
    const material& m = materials[t];
    for (int k = 0; k < 3; k++) {
      q.amb[k] = m.amb;
      q.dif[k] = m.dif;
      q.spec[k] = m.spec;
    }
    q.amb[3] = q.dif[3] = q.spec[3] = 1;
    q.shine = m.shine;
    q.alpha = t == mt_kelp || t == mt_palm;
    const std::vector<uint8_t> px = modeltexpixels(t);
    q.pix = static_cast<uint8_t*>(mymalloc(static_cast<int32_t>(px.size())));
    std::memcpy(q.pix, px.data(), px.size());
  }
}

}  // namespace

void makemodels() {
  clearqstore();
  buildtextures();
  highestqtex = nmodeltex - 1;
  highestqmod = nmodels - 1;
  buildmodels();
}

std::vector<uint8_t> makemodelfile() {
  makemodels();
  std::vector<uint8_t> b = q3fbytes();
  clearqstore();
  return b;
}
