// Proclamations that announce a new global enchantment to every nation.
#pragma once

#include <cstdint>

// Kinds of the %s arguments, one character each, in the order a format
// takes them.
constexpr char pa_godname = 'G';   // the caster's god name
constexpr char pa_godtitle = 'T';  // that god's title
constexpr char pa_nation = 'N';    // the caster's nation name
constexpr char pa_throne = 'R';    // the caster's throne
constexpr char pa_rthrone = 'r';   // the recipient's throne
constexpr char pa_hisher = 'P';    // the god's pronoun, "his"/"her"
constexpr char pa_heshe = 'p';     // the god's pronoun, "he"/"she"

struct proclamation_t {
  int32_t ench;        // enchantment number
  const char* text;    // read by every nation
  const char* args;    // argument kinds of text
  const char* exhort;  // appended for the other nations; nullptr for none
  const char* exargs;  // argument kinds of exhort; "" with none
};

constexpr int32_t nproclamations = 23;
extern const proclamation_t proclamations[nproclamations];

// The proclamation of enchantment number n, or nullptr when n has none.
const proclamation_t* findproclamation(int32_t n);
