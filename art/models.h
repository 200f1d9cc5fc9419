// The generated models of "vyr2mod.q3f": scenery shapes built from simple
// solids, lit by their normals and painted with small procedural textures.
#pragma once

#include <cstdint>
#include <vector>

// Model numbers the battlefield names. The battle maps place 0..3 and the
// campfire map 8 and 9; the forests draw the trees by climate.
constexpr int32_t mod_boulder = 0, mod_rocks = 1, mod_stump = 2, mod_house = 3, mod_wall = 4,
                  mod_pine = 5, mod_gate = 6, mod_tower = 7, mod_tent = 8, mod_fire = 9,
                  mod_oak = 11, mod_birch = 12, mod_palm = 13, mod_bare = 14, mod_cypress = 30,
                  mod_deadtree = 31, mod_kelp = 32;
constexpr int32_t nmodels = 33;  // slots 0..32; the rest are empty

// Textures of the file, by index.
constexpr int32_t mt_bark = 0, mt_leaves = 1, mt_needles = 2, mt_stone = 3, mt_planks = 4,
                  mt_roof = 5, mt_wallstone = 6, mt_canvas = 7, mt_kelp = 8, mt_palm = 9,
                  mt_embers = 10, mt_birchbark = 11;
constexpr int32_t nmodeltex = 12;

// Fills the model store with the generated models and textures (the store
// is emptied first).
void makemodels();
// The model file's bytes (the store is left empty).
std::vector<uint8_t> makemodelfile();

// Texture t's side and RGBA pixels (first row at the bottom).
int32_t modeltexside(int32_t t);
std::vector<uint8_t> modeltexpixels(int32_t t);
