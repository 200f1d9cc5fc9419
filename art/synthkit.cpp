/*
 * Mixes simple sound sources into a voice buffer: pitched waves, filtered noise, a plucked string,
 * bells and a vowel-like voice. Each source gets its sample range through span and adds to v.s, so
 * layers sum in any order apart from the noise they draw from the shared seed; tremolo instead
 * scales what is already there and so must follow the sounds it is meant for. finish comes last
 * and turns the float buffer into 16-bit samples at a set peak.
 */
#include "art/synthkit.h"

#include <algorithm>
#include <cmath>

constexpr double twopi = 6.283185307179586;
constexpr double attacktime = 0.004, releasetime = 0.02, edgefade = 0.005;

voice::voice(int32_t r, double seconds, uint32_t sd)
    : rate(r), s(static_cast<size_t>(seconds * r), 0.0f), seed(sd ? sd : 1) {}

float voice::white() { return static_cast<float>(uniform() * 2.0 - 1.0); }

double voice::uniform() {
  // A linear congruential step that wraps at 32 bits. The low 8 bits, the least random in such a
  // generator, are dropped; the other 24 give 0 up to but not including 1.
  seed = seed * 1664525u + 1013904223u;
  return (seed >> 8) / 16777216.0;
}

// First and one-past-last sample index of at..at+dur, inside the buffer.
static void span(const voice& v, double at, double dur, size_t* a, size_t* b) {
  const double n = static_cast<double>(v.s.size());
  *a = static_cast<size_t>(std::clamp(at * v.rate, 0.0, n));
  *b = static_cast<size_t>(std::clamp((at + dur) * v.rate, 0.0, n));
}

// Attack, then decay tau or (tau 0) held with a release at the end.
static double envelope(double t, double dur, double attack, double tau) {
  double e = t < attack ? t / attack : 1.0;
  // A decaying sound gets no release, so dur must be several tau or it ends in a step; bell's six
  // tau leave about 0.25%.
  if (tau > 0) {
    if (t >= attack) e = std::exp(-(t - attack) / tau);
  } else if (dur - t < releasetime) {
    e *= std::max(0.0, (dur - t) / releasetime);
  }
  return e;
}

// One period of the wave at phase p (0..1).
static double waveat(wave_t w, double p) {
  switch (w) {
    case w_saw: return 2.0 * p - 1.0;
    case w_square: return p < 0.5 ? 1.0 : -1.0;
    case w_triangle: return p < 0.5 ? 4.0 * p - 1.0 : 3.0 - 4.0 * p;
    default: return std::sin(twopi * p);
  }
}

void vibtone(voice& v, double at, double dur, double f0, double f1, double amp, double tau, wave_t w,
             double vibdepth, double vibspeed) {
  size_t a, b;
  span(v, at, dur, &a, &b);
  double phase = 0;
  for (size_t i = a; i < b; i++) {
    const double t = static_cast<double>(i - a) / v.rate;
    double f = f0 * std::pow(f1 / f0, t / dur);
    f *= 1.0 + vibdepth * std::sin(twopi * vibspeed * t);
    // Phase is summed step by step because the pitch moves; computing it as f x t would make the
    // wave jump. The glide is geometric: 110 to 45 Hz passes about 70 halfway.
    phase += f / v.rate;
    phase -= std::floor(phase);
    v.s[i] += static_cast<float>(amp * envelope(t, dur, attacktime, tau) * waveat(w, phase));
  }
}

void tone(voice& v, double at, double dur, double f0, double f1, double amp, double tau, wave_t w) {
  vibtone(v, at, dur, f0, f1, amp, tau, w, 0.0, 0.0);
}

// A one-pole low-pass coefficient for the cut-off f.
static double lpcoef(const voice& v, double f) { return 1.0 - std::exp(-twopi * f / v.rate); }

void burst(voice& v, double at, double dur, double lo, double hi, double amp, double attack, double tau) {
  size_t a, b;
  span(v, at, dur, &a, &b);
  const double kh = lpcoef(v, hi), kl = lpcoef(v, lo);
  double y = 0, base = 0;
  for (size_t i = a; i < b; i++) {
    const double t = static_cast<double>(i - a) / v.rate;
    // y keeps what lies below hi and base what lies below lo, so y - base is the band between
    // them.
    y += kh * (v.white() - y);
    base += kl * (y - base);
    v.s[i] += static_cast<float>(amp * envelope(t, dur, std::max(attack, 1e-4), tau) * (y - base) * 2.0);
  }
}

void sweepnoise(voice& v, double at, double dur, double f0, double f1, double q, double amp, double rise) {
  size_t a, b;
  span(v, at, dur, &a, &b);
  double low = 0, band = 0;
  for (size_t i = a; i < b; i++) {
    const double t = static_cast<double>(i - a) / v.rate;
    const double f = f0 * std::pow(f1 / f0, t / dur);
    // Capping the angle at 1.4, below pi / 2, keeps k growing with f instead of falling again at
    // high pitches.
    const double k = 2.0 * std::sin(std::min(1.4, M_PI * f / v.rate));
    low += k * band;
    const double high = v.white() - low - band / q;
    band += k * high;
    const double x = t / dur;
    const double e = x < rise ? x / rise : (1.0 - x) / (1.0 - rise);
    v.s[i] += static_cast<float>(amp * e * band);
  }
}

void pluck(voice& v, double at, double dur, double f, double amp, double damp) {
  size_t a, b;
  span(v, at, dur, &a, &b);
  // One period of noise circulates, and averaging neighbours wears off the high tones first. The
  // whole-sample length rounds the pitch: 180 Hz at rate 22050 gives 122 samples, so 180.7 Hz. At
  // least 2 are needed for a neighbour to average with.
  const size_t len = std::max<size_t>(2, static_cast<size_t>(v.rate / f));
  std::vector<double> line(len);
  for (double& x : line) x = v.white();
  size_t p = 0;
  for (size_t i = a; i < b; i++) {
    const size_t q = (p + 1) % len;
    const double out = line[p];
    line[p] = damp * 0.5 * (line[p] + line[q]);
    p = q;
    const double t = static_cast<double>(i - a) / v.rate;
    v.s[i] += static_cast<float>(amp * out * envelope(t, dur, 0.001, 0.0));
  }
}

void bell(voice& v, double at, double f, double amp, double tau, const std::vector<double>& ratios) {
  double g = 1.0;
  for (double r : ratios) {
    tone(v, at, tau * 6.0, f * r, f * r, amp * g, tau / std::sqrt(r), w_sine);
    g *= 0.6;
  }
}

void vocal(voice& v, double at, double dur, double f0, double f1, double form1, double form2, double amp,
           double vib) {
  size_t a, b;
  span(v, at, dur, &a, &b);
  double phase = 0, l1 = 0, b1 = 0, l2 = 0, b2 = 0;
  // Formants are limited to a quarter of the rate, 2756 Hz at 11025, which holds k1 and k2 below
  // 1.42.
  const double k1 = 2.0 * std::sin(M_PI * std::min(form1, v.rate / 4.0) / v.rate);
  const double k2 = 2.0 * std::sin(M_PI * std::min(form2, v.rate / 4.0) / v.rate);
  constexpr double q = 6.0;
  for (size_t i = a; i < b; i++) {
    const double t = static_cast<double>(i - a) / v.rate;
    double f = f0 * std::pow(f1 / f0, t / dur);
    f *= 1.0 + vib * std::sin(twopi * 5.5 * t) + 0.3 * vib * v.white();
    phase += f / v.rate;
    phase -= std::floor(phase);
    const double x = 2.0 * phase - 1.0 + 0.1 * v.white();
    l1 += k1 * b1;
    b1 += k1 * (x - l1 - b1 / q);
    l2 += k2 * b2;
    b2 += k2 * (x - l2 - b2 / q);
    const double u = t / dur;
    const double e = u < 0.1 ? u / 0.1 : std::pow(1.0 - (u - 0.1) / 0.9, 0.7);
    v.s[i] += static_cast<float>(amp * e * (b1 + 0.6 * b2) * 0.5);
  }
}

void tremolo(voice& v, double from, double to, double speed, double depth) {
  size_t a, b;
  span(v, from, to - from, &a, &b);
  for (size_t i = a; i < b; i++) {
    const double t = static_cast<double>(i - a) / v.rate;
    // The gain runs between 1 - depth and 1: depth 0.6 gives 0.4 to 1.
    v.s[i] *= static_cast<float>(1.0 - depth * (0.5 + 0.5 * std::sin(twopi * speed * t)));
  }
}

std::vector<int16_t> finish(const voice& v, double peak) {
  float top = 0;
  for (float x : v.s) top = std::max(top, std::fabs(x));
  // A silent buffer gets gain 0, which avoids dividing by zero. The fade comes after the scaling,
  // so a loudest sample within 0.005 s of either end comes out lower than peak.
  const double g = top > 0 ? peak * 32767.0 / top : 0.0;
  const size_t n = v.s.size(), fade = static_cast<size_t>(edgefade * v.rate);
  std::vector<int16_t> out(n);
  for (size_t i = 0; i < n; i++) {
    double x = v.s[i] * g;
    if (i < fade) x *= static_cast<double>(i) / fade;
    if (n - i <= fade) x *= static_cast<double>(n - 1 - i) / fade;
    out[i] = static_cast<int16_t>(std::lround(std::clamp(x, -32767.0, 32767.0)));
  }
  return out;
}
