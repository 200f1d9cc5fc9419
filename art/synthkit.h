// The building blocks of the synthesised samples: a float buffer at a
// sample rate, a deterministic noise source, and tones, noise bursts,
// plucked strings, bells and voices mixed into it. Times in seconds,
// frequencies in Hz, amplitudes of about 0..1.
#pragma once

#include <cstdint>
#include <vector>

enum wave_t { w_sine, w_saw, w_square, w_triangle };

struct voice {
  int32_t rate;
  std::vector<float> s;
  uint32_t seed;  // the noise generator's state
  voice(int32_t r, double seconds, uint32_t sd);
  // White noise in -1..1, the same series for the same seed.
  float white();
  // 0..1, uniform.
  double uniform();
};

// A tone from at for dur gliding exponentially from f0 to f1; 4 ms attack,
// then a decay of time constant tau (0: held, with a 20 ms release).
void tone(voice& v, double at, double dur, double f0, double f1, double amp, double tau, wave_t w);
// The same with vibrato (depth a fraction of the frequency, speed in Hz).
void vibtone(voice& v, double at, double dur, double f0, double f1, double amp, double tau, wave_t w,
             double vibdepth, double vibspeed);
// Noise between the cut-offs lo and hi, attack in seconds, then decay tau
// (0: held, with a 20 ms release).
void burst(voice& v, double at, double dur, double lo, double hi, double amp, double attack, double tau);
// Noise through a resonant band-pass whose centre glides from f0 to f1;
// the envelope rises for rise x dur and falls for the rest.
void sweepnoise(voice& v, double at, double dur, double f0, double f1, double q, double amp, double rise);
// A plucked string (a delay line with a damped average); damp near 1 rings
// longer.
void pluck(voice& v, double at, double dur, double f, double amp, double damp);
// Inharmonic partials (ratios to f, each quieter than the last) with decay.
void bell(voice& v, double at, double f, double amp, double tau, const std::vector<double>& ratios);
// A voice: a sawtooth from f0 to f1 through two formant band-passes,
// with vibrato; the envelope rises for 10 percent and falls at the end.
void vocal(voice& v, double at, double dur, double f0, double f1, double form1, double form2, double amp,
           double vib);
// Multiplies from..to by 1 - depth x (0.5 + 0.5 sin) at speed Hz.
void tremolo(voice& v, double from, double to, double speed, double depth);
// Scaled so the loudest sample is peak (of full scale), ends faded over
// 5 ms, rounded to 16 bits.
std::vector<int16_t> finish(const voice& v, double peak);
