// Monster attacks on one commander, the cost of magic and void summoning.
#include "host/horrors.h"

#include "core/records.h"
#include "core/runtime.h"

void Monsterassassination(int32_t cnr, int32_t mnr, int32_t nbr) {
  (void)cnr;
  (void)mnr;
  (void)nbr;
}

void hgu(int32_t cnr, int32_t path, int32_t gems) {
  fatalif(cnr < 0, "hgu: bad cnr");
  (void)path;
  (void)gems;
}

void h_vs(int32_t cnr) {
  dbgprint2("host: voidsummon cnr %d\n", cnr);
  fatalif(cnr < 0, "h_vs: bad cnr");
}
