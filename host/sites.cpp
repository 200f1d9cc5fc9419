// Magic sites found by search, and the making of a commander for a unit.
#include "host/sites.h"

#include "core/create.h"
#include "core/queries.h"
#include "core/records.h"
#include "core/runtime.h"
#include "core/tables.h"

// The type of the commander record Commanderize makes.
constexpr int32_t mon_hoplitecommander = 13;

// ---- magic sites -----------------------------------------------------------

// The site row in slot slot of land lnr, fatal when it is outside the table.
static const site_t& slotsite(int32_t lnr, int32_t slot, const char* bad) {
  const int32_t s = land[lnr].sites[slot];
  fatalif(s < 1 || s >= maxsites, bad);
  return site[s];
}

void revealsite(int32_t lnr, int32_t slot) {
  fatalif(lnr < 0 || lnr >= maxlands, "revealsite: bad lnr");
  fatalif(slot < 0 || slot >= landsites, "revealsite: bad slot");
  land_t& l = land[lnr];
  const site_t& s = slotsite(lnr, slot, "revealsite: bad site");
  l.knownfeature[slot] = 1;
  for (int32_t i = 0; i < 5; i++) {
    if (s.featk[i] == sk_lab) l.lab = 1;
    if (s.featk[i] == sk_temple) l.temple = 1;
    if (s.featk[i] == sk_fort && l.fort == 0) l.fort = static_cast<int8_t>(s.featv[i]);
  }
}

int32_t searchsites(int32_t knr, int32_t lnr, int32_t path, int32_t level) {
  fatalif(lnr < 0 || lnr >= maxlands, "searchsites: bad lnr");
  fatalif(path < 0 || path > 9, "searchsites: bad path");
  land_t& l = land[lnr];
  if (knr >= 0 && knr < maxplayers && l.knowledge[knr][path] < level)
    l.knowledge[knr][path] = static_cast<uint8_t>(level);
  int32_t found = 0;
  for (int32_t i = 0; i < landsites && l.sites[i] >= 1; i++) {
    const site_t& s = slotsite(lnr, i, "searchsites: bad site");
    if (l.knownfeature[i] || s.path != path || s.level > level) continue;
    revealsite(lnr, i);
    found++;
  }
  return found;
}

// ---- commanders ------------------------------------------------------------

int32_t Commanderize(int32_t unr) {
  fatalif(unr < 0 || unr >= maxunits, "Commanderize: bad unr");
  const int32_t had = unit2com(unr);
  if (had >= 0) return had;
  const int32_t c = newcom(mon_hoplitecommander, unit[unr].owner);
  if (c < 0) return -1;
  unit_t& placeholder = unit[com[c].unr];
  placeholder.hp = -1;
  placeholder.lnr = -1;
  placeholder.cnr = -1;
  com[c].unr = static_cast<int16_t>(unr);
  unit[unr].snr = -1;
  unit[unr].cnr = c;
  ccm(c);
  return c;
}
