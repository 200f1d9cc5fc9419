/*
 * Index checks, where present, come first, then a fixed answer with no battle state changed; only
 * evalspell hands back more, a square read from the com and unit tables.
 */
#include "battle/minimal.h"

#include "core/records.h"
#include "core/runtime.h"

int32_t blastsqr(int32_t unr, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t,
                 int32_t, int32_t, int32_t) {
  // No lower bound, because towerfire and avengerstrike pass -1 for blasts that no unit causes.
  fatalif(unr >= maxunits, "blastsquare: bad unr");
  return 0;
}

int32_t castspell(int32_t cnr, int32_t spellnr, int32_t, int32_t, int32_t, int32_t, int32_t) {
  fatalif(cnr < 0 || spellnr < 0, "castspell");
  return -1;
}

int32_t com_castspl(int32_t cnr, int32_t, int32_t, int32_t, int32_t) {
  fatalif(cnr < 0 || cnr >= maxcoms, "com_castspl: bad cnr");
  return -9;
}

int32_t evalspell(int32_t cnr, int32_t, int32_t, int32_t, int32_t, int32_t* x, int32_t* y) {
  fatalif(cnr < 0 || cnr >= maxcoms, "evalspell: bad cnr");
  const int32_t u = com[cnr].unr;
  // The commander's own square, or -1, -1 when it has no unit; either pointer may be null.
  if (x) *x = u >= 0 ? unit[u].x : -1;
  if (y) *y = u >= 0 ? unit[u].y : -1;
  return 0;
}

void clearspellaicache() {}
int32_t commasters(int32_t) { return 0; }
int32_t gispl(int32_t, int32_t) { return 0; }
