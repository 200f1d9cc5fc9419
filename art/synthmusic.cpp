// Generated tunes: one theme per nation and three main-music tracks, each a
// few bars of chords, bass and a random-walk melody in the piece's mode.
#include <cmath>

#include "art/samples.h"
#include "art/synth.h"
#include "art/synthkit.h"

enum instrument_t { i_tone, i_pluck, i_bell };

struct piece {
  double root;         // Hz of degree 0
  int mode[7];         // semitones of the seven degrees
  double bpm;
  instrument_t lead;
  wave_t leadwave;
  wave_t padwave;
  int drums;           // 1 kick and snare
  double vibrato;      // of the lead, a fraction of its pitch
  int chords[4];       // the degrees of the four bars' chords
  uint32_t seed;
};

constexpr int ionian[7] = {0, 2, 4, 5, 7, 9, 11}, dorian[7] = {0, 2, 3, 5, 7, 9, 10},
              phrygian[7] = {0, 1, 3, 5, 7, 8, 10}, lydian[7] = {0, 2, 4, 6, 7, 9, 11},
              mixolydian[7] = {0, 2, 4, 5, 7, 9, 10}, aeolian[7] = {0, 2, 3, 5, 7, 8, 10},
              harmonic[7] = {0, 2, 3, 5, 7, 8, 11}, hijaz[7] = {0, 1, 4, 5, 7, 8, 10},
              wholetone[7] = {0, 2, 4, 6, 8, 10, 12}, pentatonic[7] = {0, 2, 4, 7, 9, 12, 14};

// A piece from its mode and the rest of its fields.
static piece make(double root, const int (&mode)[7], double bpm, instrument_t lead, wave_t lw, wave_t pw, int drums,
                  double vib, int c0, int c1, int c2, int c3, uint32_t seed) {
  piece p{root, {}, bpm, lead, lw, pw, drums, vib, {c0, c1, c2, c3}, seed};
  for (int i = 0; i < 7; i++) p.mode[i] = mode[i];
  return p;
}

// The nations' themes by nation number, then the three main tracks.
static piece pieceof(int32_t k) {
  switch (k) {
    case 0: return make(147, hijaz, 132, i_tone, w_saw, w_saw, 1, 0.004, 0, 1, 6, 0, 11);
    case 1: return make(196, dorian, 84, i_tone, w_triangle, w_sine, 0, 0.01, 0, 3, 6, 0, 12);
    case 2: return make(262, lydian, 108, i_tone, w_square, w_triangle, 0, 0.003, 0, 1, 4, 0, 13);
    case 3: return make(220, ionian, 100, i_pluck, w_sine, w_triangle, 0, 0.0, 0, 3, 4, 0, 14);
    case 4: return make(110, aeolian, 96, i_tone, w_square, w_saw, 1, 0.0, 0, 5, 6, 0, 15);
    case 5: return make(165, harmonic, 90, i_tone, w_triangle, w_triangle, 1, 0.012, 0, 3, 4, 0, 16);
    case 6: return make(247, mixolydian, 112, i_pluck, w_sine, w_triangle, 0, 0.0, 0, 6, 3, 0, 17);
    case 7: return make(330, lydian, 76, i_bell, w_sine, w_sine, 0, 0.0, 0, 1, 4, 0, 18);
    case 8: return make(175, dorian, 104, i_pluck, w_sine, w_sine, 0, 0.0, 0, 6, 3, 0, 19);
    case 9: return make(233, ionian, 116, i_tone, w_saw, w_triangle, 1, 0.005, 0, 3, 4, 0, 20);
    case 10: return make(294, pentatonic, 92, i_tone, w_sine, w_triangle, 0, 0.015, 0, 3, 1, 0, 21);
    case 11: return make(131, aeolian, 120, i_tone, w_saw, w_saw, 1, 0.003, 0, 6, 5, 0, 22);
    case 12: return make(98, phrygian, 72, i_tone, w_square, w_saw, 1, 0.0, 0, 1, 0, 6, 23);
    case 13: return make(123, wholetone, 66, i_bell, w_sine, w_sine, 0, 0.0, 0, 2, 4, 1, 24);
    case 14: return make(220, aeolian, 88, i_pluck, w_sine, w_triangle, 0, 0.0, 0, 5, 2, 6, 31);
    case 15: return make(262, ionian, 92, i_tone, w_triangle, w_sine, 0, 0.008, 0, 5, 3, 4, 32);
    default: return make(165, dorian, 84, i_bell, w_sine, w_triangle, 0, 0.0, 0, 3, 6, 4, 33);
  }
}

// The frequency of a degree (any integer: below 0 and above 6 change octave).
static double degreehz(const piece& p, int d) {
  const int oct = d >= 0 ? d / 7 : -((-d + 6) / 7);
  const int semis = 12 * oct + p.mode[d - 7 * oct];
  return p.root * std::pow(2.0, semis / 12.0);
}

// One melody note of the lead instrument.
static void leadnote(voice& v, const piece& p, double at, double len, double f) {
  switch (p.lead) {
    case i_pluck: pluck(v, at, len * 1.5, f, 0.45, 0.996); break;
    case i_bell: bell(v, at, f, 0.35, len * 0.6, {1.0, 2.0, 3.01}); break;
    default: vibtone(v, at, len * 0.95, f, f, 0.3, 0.0, p.leadwave, p.vibrato, 5.0); break;
  }
}

constexpr double minthemeseconds = 9.0, mintrackseconds = 14.0;
constexpr int beatsperbar = 4, notesperbeat = 2;

// bars of the piece: chords held, bass on the first and third beats,
// drums where the piece has them, a melody walking the mode.
static std::vector<int16_t> compose(const piece& p, int32_t rate, double seconds) {
  const double beat = 60.0 / p.bpm;
  const double bar = beatsperbar * beat;
  const int bars = static_cast<int>(std::ceil(seconds / bar));
  voice v(rate, bars * bar, p.seed);
  int deg = 7;  // the melody starts on the root an octave up
  for (int b = 0; b < bars; b++) {
    const double t0 = b * bar;
    const int c = p.chords[b % 4];
    const bool last = b == bars - 1;
    for (int d : {c, c + 2, c + 4}) tone(v, t0, bar, degreehz(p, d), degreehz(p, d), 0.07, 0.0, p.padwave);
    for (int beatno = 0; beatno < beatsperbar; beatno += 2) {
      const double f = degreehz(p, c - 7);
      tone(v, t0 + beatno * beat, beat * 1.8, f, f, 0.3, beat * 0.8, w_triangle);
    }
    if (p.drums) {
      for (int beatno = 0; beatno < beatsperbar; beatno++) {
        const double at = t0 + beatno * beat;
        if (beatno % 2 == 0) tone(v, at, 0.2, 80, 45, 0.5, 0.05, w_sine);
        else burst(v, at, 0.15, 800, 5000, 0.2, 0.001, 0.04);
      }
    }
    if (last) {
      leadnote(v, p, t0, bar, degreehz(p, 7));
      continue;
    }
    const double step = beat / notesperbeat;
    for (int n = 0; n < beatsperbar * notesperbeat; n++) {
      const double r = v.uniform();
      if (n % 2 == 1 && r < 0.2) continue;  // a rest off the beat
      if (n % 4 == 0) {
        // Strong beats fall on a tone of the chord near the melody.
        int best = deg, dist = 99;
        for (int d = c; d < c + 21; d++) {
          const int inchord = (d - c) % 7;
          if (inchord != 0 && inchord != 2 && inchord != 4) continue;
          const int dd = std::abs(d - deg);
          if (dd < dist) dist = dd, best = d;
        }
        deg = best;
      } else {
        deg += r < 0.35 ? -1 : r < 0.7 ? 1 : r < 0.85 ? -2 : 2;
      }
      if (deg < 4) deg = 5;
      if (deg > 14) deg = 12;
      const double len = n % 4 == 2 && r > 0.6 ? 2 * step : step;
      leadnote(v, p, t0 + n * step, len, degreehz(p, deg));
    }
  }
  return finish(v, 0.7);
}

std::vector<int16_t> synththeme(int32_t k, int32_t rate) {
  return compose(pieceof(k < 0 || k >= nthemes ? 0 : k), rate, minthemeseconds);
}

std::vector<int16_t> synthmaintrack(int32_t k, int32_t rate) {
  return compose(pieceof(nthemes + (k < 0 || k >= nmaintracks ? 0 : k)), rate, mintrackseconds);
}
