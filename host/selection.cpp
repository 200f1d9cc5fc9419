// The map screen's selection of commanders and its commander list.
#include "host/selection.h"

#include "core/queries.h"
#include "core/records.h"

int32_t selcom[maxselcoms];
int32_t highestselcom = -1;

// The unit of commander cnr, nullptr when cnr has none.
static const unit_t* comunit(int32_t cnr) {
  if (cnr < 0 || cnr > highestcom || cnr >= maxcoms) return nullptr;
  const int32_t unr = com[cnr].unr;
  return unr >= 0 && unr < maxunits ? &unit[unr] : nullptr;
}

int32_t addselcom(int32_t cnr) {
  for (int32_t i = 0; i <= highestselcom; i++)
    if (selcom[i] == cnr) return i;
  if (highestselcom < maxselcoms - 1) selcom[++highestselcom] = cnr;
  return -1;
}

void selectarmy(int32_t knr, int32_t lnr, int32_t armynr) {
  if (armynr == 0) return;
  for (int32_t c = 0; c <= highestcom && c < maxcoms; c++) {
    const unit_t* u = comunit(c);
    if (u && u->hp > 0 && u->owner == knr && u->lnr == lnr && com[c].armynr == armynr) addselcom(c);
  }
}

// The commander first, then the rest of its army.
int32_t selectcom(int32_t cnr) {
  highestselcom = -1;
  const unit_t* u = comunit(cnr);
  if (!u) return -1;
  addselcom(cnr);
  if (com[cnr].armynr == 0)
    com[cnr].armynr = static_cast<int16_t>(getfreearmynr(u->owner));
  else
    selectarmy(u->owner, u->lnr, com[cnr].armynr);
  return -1;
}

int32_t selarmynr() {
  for (int32_t i = 0; i <= highestselcom; i++) {
    const int32_t c = selcom[i];
    if (c >= 0 && c < maxcoms && com[c].armynr != 0) return com[c].armynr;
  }
  return 0;
}

// Counts the commanders of cnr's nation in its land up to cnr, stopping
// once the rows after the first `first` are full.
int32_t comrowvisible(int32_t cnr, int32_t first) {
  const unit_t* me = comunit(cnr);
  if (!me || me->lnr < 0) return -1;
  int32_t count = 0;
  for (int32_t c = 0; c <= highestcom && c < maxcoms; c++) {
    const unit_t* u = comunit(c);
    if (!u || u->lnr != me->lnr || u->owner != me->owner) continue;
    count++;
    if (c == cnr) return count > first;
    if (count >= first + comlistrows) return 0;
  }
  return 0;
}
