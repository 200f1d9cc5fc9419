/*
 * Makes the contents of sound files from their names. synthrow picks the rate with playedrate, has
 * synthfile make the samples and packs them to the row's width. synthfile sends music names to the
 * tune generators; other names are looked up in recipes, whose function mixes tones, noise and
 * vocals into one voice buffer that finish scales to 16 bits. The fx_ functions only add to or
 * modulate that buffer, so order matters where tremolo is used: it changes what is already there,
 * not what is added later. Times are in seconds and pitches in Hz.
 */
#include "art/synth.h"

#include <cstring>

#include "art/samples.h"
#include "art/synthkit.h"
#include "core/tables.h"

// Half rate is used where decodesample will write each sample twice: an 8-bit row at 8000 is made
// at 11025 and comes back at 22050, with pitch and length kept.
int32_t playedrate(int32_t bits, int32_t rate) {
  return bits == 8 && rate < doublebelowrate ? mixrate / 2 : mixrate;
}

// ---- weapons and impacts ---------------------------------------------------

static void fx_club(voice& v) {
  tone(v, 0, 0.3, 110, 45, 0.9, 0.06, w_sine);
  burst(v, 0, 0.12, 60, 1500, 0.6, 0.001, 0.025);
}

static void fx_donk(voice& v) {
  tone(v, 0, 0.2, 220, 180, 0.8, 0.04, w_sine);
  tone(v, 0, 0.2, 560, 500, 0.3, 0.02, w_triangle);
  burst(v, 0, 0.03, 800, 4000, 0.3, 0.0005, 0.006);
}

// Metal on metal: inharmonic ringing partials over a sharp scrape.
static void clash(voice& v, double f, double tau) {
  // bell rings for six tau: 0.72 s at fx_sword's 0.12, more than its recipe's 0.5 s. The buffer
  // end cuts it and finish fades the cut.
  bell(v, 0, f, 0.6, tau, {1.0, 1.47, 2.09, 2.56, 3.18});
  burst(v, 0, 0.08, 1500, 5000, 0.7, 0.0005, 0.015);
  sweepnoise(v, 0.01, 0.15, 4000, 2000, 8, 0.4, 0.1);
}

static void fx_sword(voice& v) { clash(v, 1250, 0.12); }

static void fx_iron(voice& v) {
  clash(v, 520, 0.25);
  tone(v, 0, 0.6, 130, 120, 0.4, 0.15, w_sine);
}

static void fx_spear(voice& v) {
  // With rise 0.7 the rush is loudest at 0.126 s, just ahead of the thud and slap at 0.15.
  sweepnoise(v, 0, 0.18, 900, 2600, 4, 0.8, 0.7);
  tone(v, 0.15, 0.15, 160, 90, 0.7, 0.04, w_sine);
  burst(v, 0.15, 0.05, 200, 2500, 0.4, 0.0005, 0.01);
}

// A bow or crossbow: the string's twang and the shaft's rush away.
static void bowshot(voice& v, double f, double damp, double whoosh) {
  // damp acts once per pass of the string's loop, so its effect depends on pitch. Over 0.35 s, 63
  // passes at 180 Hz and 0.985 leave about 39%, 49 passes at 140 Hz and 0.993 about 71%, before
  // the loss from averaging.
  pluck(v, 0, 0.35, f, 0.9, damp);
  burst(v, 0, 0.02, 1000, 5000, 0.5, 0.0005, 0.004);
  sweepnoise(v, 0.02, whoosh, 2500, 900, 5, 0.5, 0.2);
}

static void fx_crossb(voice& v) { bowshot(v, 180, 0.985, 0.25); }
static void fx_pil(voice& v) { bowshot(v, 140, 0.993, 0.35); }

static void fx_javelin(voice& v) { sweepnoise(v, 0, 0.35, 500, 1800, 3, 0.9, 0.5); }

static void fx_rapid(voice& v) {
  for (int i = 0; i < 5; i++) {
    const double at = i * 0.09 + 0.01 * v.uniform();
    pluck(v, at, 0.1, 200 + 40 * i, 0.5, 0.97);
    sweepnoise(v, at, 0.12, 2500, 1200, 5, 0.4, 0.2);
  }
}

static void fx_sling(voice& v) {
  for (int i = 0; i < 3; i++) sweepnoise(v, i * 0.09, 0.09, 500, 1200, 4, 0.5, 0.5);
  sweepnoise(v, 0.27, 0.2, 1800, 700, 4, 0.9, 0.15);
}

static void fx_blasror(voice& v) {
  burst(v, 0, 0.12, 700, 4000, 0.9, 0.003, 0.03);
  tone(v, 0, 0.08, 900, 600, 0.2, 0.02, w_sine);
}

// A lash through the air and its crack.
static void fx_whip(voice& v) {
  // Rise 0.9 puts the peak of the lash at 0.162 s, right before the crack at 0.17.
  sweepnoise(v, 0, 0.18, 400, 3000, 3, 0.6, 0.9);
  burst(v, 0.17, 0.06, 1500, 9000, 1.0, 0.0002, 0.008);
}

// A blow landing on a body: a dull thump of the given pitch and a slap.
static void hit(voice& v, double f, double slap) {
  tone(v, 0, 0.2, f, f * 0.5, 0.9, 0.045, w_sine);
  burst(v, 0, 0.1, 150, 2500, slap, 0.0005, 0.02);
}

static void fx_hit1(voice& v) { hit(v, 140, 0.6); }
static void fx_hit2(voice& v) { hit(v, 110, 0.8); }
static void fx_hit3(voice& v) { hit(v, 180, 0.5); }
static void fx_hit4(voice& v) { hit(v, 90, 0.9); }
static void fx_hit5(voice& v) { hit(v, 160, 1.0); }

static void fx_impact(voice& v) {
  hit(v, 70, 1.0);
  burst(v, 0.0, 0.3, 40, 600, 0.5, 0.002, 0.08);
}

static void fx_skeleton(voice& v) {
  for (int i = 0; i < 9; i++) {
    const double at = i * 0.06 + 0.02 * v.uniform();
    tone(v, at, 0.05, 900 + 500 * v.uniform(), 700, 0.5, 0.008, w_triangle);
    burst(v, at, 0.02, 1500, 4500, 0.3, 0.0003, 0.004);
  }
}

// ---- elements and magic ----------------------------------------------------

static void fx_fire(voice& v) {
  burst(v, 0, 1.0, 80, 900, 0.6, 0.1, 0.0);
  for (int i = 0; i < 30; i++)
    burst(v, 0.03 * i + 0.02 * v.uniform(), 0.02, 1200, 4500, 0.5 * v.uniform(), 0.0003, 0.003);
}

static void fx_quake(voice& v) {
  burst(v, 0, 1.6, 15, 180, 1.0, 0.3, 0.0);
  tone(v, 0, 1.6, 38, 30, 0.6, 0.0, w_sine);
  // Wavers the rumble and the low tone only; the bursts below are added afterwards and keep their
  // full level.
  tremolo(v, 0, 1.6, 7, 0.5);
  for (int i = 0; i < 6; i++) burst(v, 0.2 + 0.22 * i, 0.1, 200, 1200, 0.25, 0.005, 0.03);
}

static void fx_earth(voice& v) {
  burst(v, 0, 1.0, 20, 250, 0.9, 0.05, 0.35);
  for (int i = 0; i < 8; i++) burst(v, 0.1 * i, 0.08, 300, 2000, 0.3, 0.002, 0.02);
}

// A crack, then long rolls that swell and die away.
static void fx_thunder(voice& v) {
  burst(v, 0, 0.15, 800, 5000, 1.0, 0.0005, 0.04);
  burst(v, 0.02, 2.1, 20, 300, 1.0, 0.05, 0.7);
  burst(v, 0.5, 1.2, 30, 200, 0.7, 0.2, 0.4);
  // Starts at 0.3 s, after the 0.15 s crack is over, so only the rolls swell.
  tremolo(v, 0.3, 2.2, 3.1, 0.45);
}

static void fx_el(voice& v) {
  for (int i = 0; i < 12; i++) {
    const double at = 0.04 * i;
    tone(v, at, 0.04, 300 + 900 * v.uniform(), 200 + 600 * v.uniform(), 0.5, 0.0, w_saw);
  }
  burst(v, 0, 0.5, 1500, 5000, 0.4, 0.001, 0.12);
}

static void fx_air(voice& v) { sweepnoise(v, 0, 0.9, 300, 1100, 2, 1.0, 0.5); }

static void fx_airduct(voice& v) {
  sweepnoise(v, 0, 1.1, 250, 700, 3, 1.0, 0.3);
  sweepnoise(v, 0.2, 0.8, 900, 500, 6, 0.4, 0.5);
  tremolo(v, 0, 1.1, 2.3, 0.5);
}

static void fx_snow(voice& v) {
  burst(v, 0, 0.9, 2500, 5000, 0.7, 0.3, 0.0);
  tremolo(v, 0, 0.9, 1.7, 0.4);
}

static void fx_shatter(voice& v) {
  burst(v, 0, 0.2, 2000, 5200, 1.0, 0.0005, 0.05);
  // The product of two draws crowds the starts towards 0: the mean is 0.1 s, against 0.2 for one
  // draw. It stays below 0.4, so each 0.4 s ring ends within the recipe's 0.8 s.
  for (int i = 0; i < 14; i++)
    tone(v, 0.4 * v.uniform() * v.uniform(), 0.4, 2500 + 2500 * v.uniform(), 2500, 0.3, 0.06, w_sine);
}

static void fx_repulse(voice& v) {
  sweepnoise(v, 0, 0.6, 300, 2500, 5, 0.8, 0.4);
  tone(v, 0, 0.6, 220, 660, 0.4, 0.0, w_triangle);
}

static void fx_drain(voice& v) {
  vibtone(v, 0, 0.9, 700, 150, 0.7, 0.0, w_triangle, 0.04, 9);
  sweepnoise(v, 0, 0.9, 2000, 300, 6, 0.3, 0.2);
}

static void fx_dland(voice& v) {
  // Two saws slightly apart in pitch beat against each other, 6 times a second at the start (116 -
  // 110) and 4 at the end (77 - 73).
  tone(v, 0, 1.1, 110, 73, 0.6, 0.0, w_saw);
  tone(v, 0, 1.1, 116, 77, 0.5, 0.0, w_saw);
  burst(v, 0, 1.1, 40, 300, 0.4, 0.3, 0.0);
}

static void fx_fear(voice& v) {
  // Two pairs about a semitone apart, 233 with 247 and 349 with 370, which makes the chord rough.
  // The summed amplitudes may pass 1, since the buffer is float and finish rescales it.
  for (double f : {233.0, 247.0, 349.0, 370.0}) vibtone(v, 0, 1.1, f, f * 0.97, 0.3, 0.0, w_triangle, 0.01, 6);
  tremolo(v, 0, 1.1, 11, 0.7);
}

static void fx_chyme(voice& v) {
  bell(v, 0, 880, 0.6, 0.4, {1.0, 2.76, 5.4});
  bell(v, 0.15, 1320, 0.4, 0.35, {1.0, 2.76, 5.4});
}

static void fx_magic(voice& v) {
  const double notes[] = {523, 659, 784, 1047, 1319, 1568};
  for (int i = 0; i < 6; i++) tone(v, 0.08 * i, 0.4, notes[i], notes[i], 0.35, 0.15, w_sine);
  burst(v, 0, 0.9, 3000, 5200, 0.15, 0.2, 0.2);
}

static void fx_trump(voice& v) {
  const double notes[] = {233, 311, 392, 466};
  const double len[] = {0.18, 0.18, 0.18, 0.5};
  double at = 0;
  for (int i = 0; i < 4; i++) {
    vibtone(v, at, len[i], notes[i], notes[i], 0.5, 0.0, w_saw, 0.006, 5);
    // Notes follow without gaps. The lengths add up to 1.04 s, the seconds in the recipe; a longer
    // note needs a longer recipe or its end is lost.
    at += len[i];
  }
}

static void fx_harpa(voice& v) {
  const double notes[] = {262, 330, 392, 523, 659};
  // Each string is shorter by its own delay, so all five end together at 1.3 s.
  for (int i = 0; i < 5; i++) pluck(v, 0.12 * i, 1.3 - 0.12 * i, notes[i], 0.5, 0.996);
}

static void fx_sirrobin(voice& v) {
  const double notes[] = {392, 392, 523, 494, 440, 523};
  for (int i = 0; i < 6; i++) tone(v, 0.13 * i, 0.12, notes[i], notes[i], 0.4, 0.0, w_square);
}

// ---- beasts and voices -----------------------------------------------------

static void fx_growl(voice& v) {
  vocal(v, 0, 0.9, 80, 70, 400, 900, 1.0, 0.05);
  tremolo(v, 0, 0.9, 23, 0.6);
}

// Rises into a long wavering note and falls away.
static void fx_howl(voice& v) {
  vibtone(v, 0, 0.5, 380, 640, 0.6, 0.0, w_triangle, 0.01, 5);
  // Starts at 0.48 s, where the first tone's 0.02 s release begins, and at the 640 Hz the first is
  // just reaching, so the note carries on without a hole.
  vibtone(v, 0.48, 0.9, 640, 470, 0.6, 0.0, w_triangle, 0.02, 5);
  vocal(v, 0, 1.4, 380, 470, 700, 1400, 0.4, 0.02);
}

static void fx_lion(voice& v) {
  vocal(v, 0, 1.2, 130, 90, 500, 1100, 1.0, 0.08);
  burst(v, 0, 1.2, 100, 1200, 0.4, 0.1, 0.4);
  tremolo(v, 0, 1.2, 30, 0.5);
}

static void fx_lion2(voice& v) {
  vocal(v, 0, 0.5, 100, 150, 450, 1000, 1.0, 0.06);
  vocal(v, 0.45, 1.0, 150, 80, 450, 1000, 1.0, 0.08);
  tremolo(v, 0, 1.5, 26, 0.45);
}

static void fx_elefant(voice& v) {
  vocal(v, 0, 1.0, 330, 620, 900, 2200, 1.0, 0.03);
  tone(v, 0.1, 0.8, 600, 560, 0.3, 0.0, w_saw);
}

static void fx_gris(voice& v) {
  for (int i = 0; i < 3; i++) vocal(v, 0.16 * i, 0.13, 140, 110, 600, 1500, 0.9, 0.1);
}

static void fx_snake(voice& v) {
  burst(v, 0, 1.0, 3000, 8000, 0.8, 0.1, 0.0);
  tremolo(v, 0, 1.0, 18, 0.5);
}

static void fx_vasande(voice& v) {
  burst(v, 0, 0.8, 2200, 5000, 0.8, 0.15, 0.0);
  tremolo(v, 0, 0.8, 2, 0.4);
}

// A death cry: a scream that breaks and falls.
static void cry(voice& v, double f0, double f1, double form1, double form2) {
  // The first part climbs to f0 and the second takes over there, 0.03 s before the first ends:
  // fx_fdeath goes from 414 to 460, then down to 260 Hz. Formants drop by a tenth at the break.
  vocal(v, 0, 0.25, f0 * 0.9, f0, form1, form2, 1.0, 0.03);
  vocal(v, 0.22, 0.75, f0, f1, form1 * 0.9, form2 * 0.9, 1.0, 0.05);
}

static void fx_fdeath(voice& v) { cry(v, 460, 260, 900, 2300); }
static void fx_fdeath2(voice& v) { cry(v, 520, 330, 1000, 2500); }
static void fx_mdeath(voice& v) { cry(v, 190, 110, 650, 1700); }
static void fx_mdeath2(voice& v) { cry(v, 230, 120, 700, 1800); }

static void fx_tortyr(voice& v) {
  vocal(v, 0, 0.9, 300, 520, 800, 2000, 1.0, 0.08);
  tremolo(v, 0, 0.9, 9, 0.4);
}

static void fx_argele(voice& v) {
  vocal(v, 0, 0.3, 170, 220, 700, 1600, 1.0, 0.05);
  vocal(v, 0.3, 0.35, 220, 150, 700, 1600, 1.0, 0.05);
}

static void fx_godlat(voice& v) {
  for (int i = 0; i < 5; i++) vocal(v, 0.2 * i, 0.16, 150 - 8 * i, 130 - 8 * i, 700, 1200, 1.0, 0.04);
}

static void fx_muller(voice& v) {
  for (int i = 0; i < 4; i++) vocal(v, 0.22 * i, 0.25, 120 + 15 * (i % 2), 110, 500, 900, 0.8, 0.03);
}

static void fx_emuller(voice& v) {
  for (int i = 0; i < 4; i++) vocal(v, 0.2 * i, 0.22, 90 + 10 * (i % 2), 80, 400, 800, 0.8, 0.05);
  burst(v, 0, 0.9, 40, 300, 0.3, 0.2, 0.0);
}

static void fx_kor(voice& v) {
  // Each call draws its own noise for pitch jitter and breath, so the four singers drift apart
  // though they share formants and vibrato.
  for (double f : {196.0, 247.0, 294.0, 392.0}) vocal(v, 0, 1.6, f, f, 750, 1150, 0.5, 0.015);
}

static void fx_sag(voice& v) {
  for (int i = 0; i < 4; i++) {
    sweepnoise(v, 0.15 * i, 0.08, 1500, 2500, 6, 0.8, 0.5);
    sweepnoise(v, 0.15 * i + 0.075, 0.075, 2500, 1500, 6, 0.6, 0.5);
  }
}

static void fx_arme(voice& v) {
  for (int i = 0; i < 6; i++) {
    tone(v, 0.25 * i, 0.2, 90, 60, 0.8, 0.06, w_sine);
    burst(v, 0.25 * i, 0.08, 100, 2000, 0.4, 0.001, 0.02);
  }
  // The sixth voice would run from 0.35 to 1.65 s, past the recipe's 1.6; span cuts it there.
  for (int i = 0; i < 6; i++) vocal(v, 0.1 + 0.05 * i, 1.3, 140 + 12 * i, 130 + 10 * i, 650, 1100, 0.25, 0.03);
}

// ---- the GUI ---------------------------------------------------------------

static void fx_click(voice& v) {
  burst(v, 0, 0.004, 1500, 9000, 0.8, 0.0002, 0.001);
  tone(v, 0, 0.04, 1800, 1500, 0.7, 0.008, w_sine);
}

static void fx_tick(voice& v) { tone(v, 0, 0.015, 3600, 3400, 0.6, 0.003, w_sine); }

// One sound effect: make adds its layers to a silent buffer of the given length, and what reaches
// past seconds is dropped. Since finish rescales to peak, amplitudes inside make matter only
// against each other.
struct recipe {
  const char* file;
  double seconds;
  double peak;  // loudest sample, of full scale
  void (*make)(voice& v);
};

// Names must match the sample table's file strings exactly, folder included; the first match wins.
// Two names may share a function, as both whip files do, and still differ in noise through their
// seeds.
static const recipe recipes[] = {
    {"club.smp", 0.3, 0.9, fx_club},          {"repulse.smp", 0.6, 0.8, fx_repulse},
    {"sirrobin.smp", 0.8, 0.45, fx_sirrobin},  {"rawsound/game_click.sw", 0.04, 0.5, fx_click},
    {"rawsound/game_highlight.sw", 0.015, 0.25, fx_tick},
    {"rawsound/whip.sw", 0.25, 0.9, fx_whip}, {"pil.smp", 0.45, 0.85, fx_pil},
    {"rawsound/sling.sw", 0.47, 0.8, fx_sling}, {"sword.smp", 0.5, 0.9, fx_sword},
    {"donk.smp", 0.2, 0.85, fx_donk},         {"spear.smp", 0.3, 0.85, fx_spear},
    {"crossb.smp", 0.35, 0.85, fx_crossb},    {"fire.smp", 1.0, 0.8, fx_fire},
    {"quake.smp", 1.6, 0.95, fx_quake},       {"drain.smp", 0.9, 0.8, fx_drain},
    {"javelin.smp", 0.35, 0.8, fx_javelin},   {"dland.smp", 1.1, 0.8, fx_dland},
    {"rapid.smp", 0.55, 0.85, fx_rapid},      {"fear.smp", 1.1, 0.8, fx_fear},
    {"airduct.smp", 1.1, 0.8, fx_airduct},    {"el.smp", 0.5, 0.85, fx_el},
    {"growl.smp", 0.9, 0.9, fx_growl},        {"howl.smp", 1.4, 0.85, fx_howl},
    {"thunder.smp", 2.2, 0.95, fx_thunder},   {"sag.smp", 0.6, 0.8, fx_sag},
    {"godlat.smp", 1.0, 0.85, fx_godlat},     {"chyme.smp", 1.2, 0.8, fx_chyme},
    {"magic.smp", 0.9, 0.8, fx_magic},        {"tortyr.smp", 0.9, 0.85, fx_tortyr},
    {"hit1.smp", 0.2, 0.9, fx_hit1},          {"hit2.smp", 0.2, 0.9, fx_hit2},
    {"hit3.smp", 0.2, 0.9, fx_hit3},          {"hit4.smp", 0.2, 0.9, fx_hit4},
    {"hit5.smp", 0.2, 0.9, fx_hit5},          {"snow.smp", 0.9, 0.6, fx_snow},
    {"shatter.smp", 0.8, 0.85, fx_shatter},   {"trump.smp", 1.04, 0.6, fx_trump},
    {"emuller.smp", 0.9, 0.8, fx_emuller},    {"skeleton.smp", 0.6, 0.8, fx_skeleton},
    {"harpa.smp", 1.3, 0.8, fx_harpa},        {"earth.smp", 1.0, 0.9, fx_earth},
    {"blasror.smp", 0.2, 0.8, fx_blasror},    {"kor.smp", 1.6, 0.8, fx_kor},
    {"elefant.smp", 1.0, 0.9, fx_elefant},    {"argele.smp", 0.65, 0.85, fx_argele},
    {"vasande.smp", 0.8, 0.7, fx_vasande},    {"gris.smp", 0.5, 0.85, fx_gris},
    {"air.smp", 0.9, 0.8, fx_air},            {"muller.smp", 0.9, 0.8, fx_muller},
    {"whip.smp", 0.25, 0.9, fx_whip},         {"rawsound/arme.sw", 1.6, 0.85, fx_arme},
    {"rawsound/lion.sw", 1.2, 0.9, fx_lion},  {"rawsound/lion2.sw", 1.5, 0.9, fx_lion2},
    {"rawsound/f_death.sw", 1.0, 0.9, fx_fdeath}, {"rawsound/f_death2.sw", 1.0, 0.9, fx_fdeath2},
    {"rawsound/m_death2.sw", 1.0, 0.9, fx_mdeath2}, {"rawsound/m_death.sw", 1.0, 0.9, fx_mdeath},
    {"rawsound/hit_impact.sw", 0.3, 0.95, fx_impact}, {"rawsound/snake.sw", 1.0, 0.7, fx_snake},
    {"rawsound/iron.sw", 0.7, 0.9, fx_iron},
};

// The music files: nation themes by their number, the main tracks after.
static const char* const musicfiles[nthemes + nmaintracks] = {
    "rawsound/00_abysia.sw",  "rawsound/01_atlantis.sw", "rawsound/02_pythium.sw", "rawsound/03_man.sw",
    "rawsound/04_ulm.sw",     "rawsound/05_ctis.sw",     "rawsound/06_arco.sw",    "rawsound/07_caelum.sw",
    "rawsound/08_rirar.sw",   "rawsound/09_marignon.sw", "rawsound/10_pan.sw",     "rawsound/11_vanheim.sw",
    "rawsound/12_jotun.sw",   "rawsound/13_rlyeh.sw",    "rawsound/theme_a.sw",    "rawsound/theme_b.sw",
    "rawsound/theme_c.sw",
};

// A seed of its own for each recipe, from the file name.
static uint32_t nameseed(const char* s) {
  // 32-bit FNV-1a hash, which wraps by unsigned arithmetic. The same name gives the same seed in
  // each run, and renaming a file changes its noise.
  uint32_t h = 2166136261u;
  for (; *s; s++) h = (h ^ static_cast<uint8_t>(*s)) * 16777619u;
  return h;
}

int synthfile(const char* file, int32_t rate, std::vector<int16_t>* out) {
  // Index k is the theme number up to nthemes; the rest count from 0 again as main tracks, so
  // entry 14 is track 0. The array bound must match the list: a missing name would be a null
  // pointer for strcmp.
  for (int32_t k = 0; k < nthemes + nmaintracks; k++) {
    if (std::strcmp(file, musicfiles[k]) != 0) continue;
    *out = k < nthemes ? synththeme(k, rate) : synthmaintrack(k - nthemes, rate);
    return 1;
  }
  for (const recipe& r : recipes) {
    if (std::strcmp(file, r.file) != 0) continue;
    voice v(rate, r.seconds, nameseed(r.file));
    r.make(v);
    *out = finish(v, r.peak);
    return 1;
  }
  out->clear();
  return 0;
}

// On failure out is left as it was, since the samples go to a local first. The file gets no
// header, so the bits in the row are what tells a reader its width.
int synthrow(const sample_t& row, std::vector<uint8_t>* out) {
  std::vector<int16_t> s;
  if (!synthfile(row.file, playedrate(row.bits, row.rate), &s)) return 0;
  *out = row.bits == 8 ? encode8(s) : encode16(s);
  return 1;
}
