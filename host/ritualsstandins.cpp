// Stand-ins until the enchantment families are merged.
// FOR THE LEAD: remove this file once host_ench's branch (globalench,
// dispelench, landench, passdome) is in.
#include "host/rituals.h"

void globalench(ritual& r) { (void)r; }
void dispelench(ritual& r) { (void)r; }
void landench(ritual& r, int32_t e) {
  (void)r;
  (void)e;
}
int32_t passdome(int32_t cnr, int32_t lnr, int32_t report, int32_t spellnr) {
  (void)cnr;
  (void)lnr;
  (void)report;
  (void)spellnr;
  return 1;
}
