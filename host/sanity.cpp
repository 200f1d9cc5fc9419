// The world's consistency check.
#include "host/sanity.h"

#include <cstdio>

#include "battle/damage.h"
#include "core/queries.h"
#include "core/records.h"
#include "core/runtime.h"
#include "core/tables.h"
#include "core/tempdir.h"

constexpr int guardword = 12345;  // what general_init writes into every guard word

// Fatal "bugtrap N" for the first guard word that was overwritten.
static void checkguards() {
  constexpr int nguards = sizeof bugtrap / sizeof bugtrap[0];
  static const char* const trapmsg[nguards] = {"bugtrap 1", "bugtrap 2", "bugtrap 3", "bugtrap 4",
                                               "bugtrap 5"};
  for (int i = 0; i < nguards; i++) fatalif(bugtrap[i] != guardword, trapmsg[i]);
}

// Every kingdom in play must have its god in the commander table, and the
// god its unit in the unit table.
static void checkkings() {
  for (int32_t k = 0; k < maxkingdoms; k++) {
    const kingdom_t& kd = kingdom[k];
    if (kd.controller != ctl_human && kd.controller != ctl_computer) continue;
    const int32_t c = kd.king_cnr;
    if (c < 0 || c > highestcom || c >= maxcoms) {
      char text[160];
      std::snprintf(text, sizeof text,
                    "bugcheck: kingdom has bad king_cnr. kingdom %d king_cnr %d highestcom %d\n", k, c,
                    highestcom);
      fatal(text);
      return;
    }
    fatalif(com[c].unr < 0 || com[c].unr > highestunit, "bugcheck: king has bad unr");
  }
}

// Each unit's commander link; a living unit's owner (killed when negative,
// fatal while debugging) and type.
static void checkunits() {
  for (int32_t u = 0; u <= highestunit && u < maxunits; u++) {
    const int32_t c = unit2com(u);
    fatalif(c >= 0 && com[c].unr != u, "damn inconsistency!");
    unit_t& x = unit[u];
    if (x.hp < 1) continue;
    if (x.owner < 0) {
      dbgprint("*** Warning: bugcheck: bad owner, unit %d owner %d\n", u, x.owner);
      unitfatalif(dbglevel > 0, "bugcheck: Bad owner", u);
      killunit(u);
    }
    if (x.hp >= 1 && (x.type < 0 || x.type >= maxmonsters)) {
      dbgprint("*** Warning: bugcheck: bad type, unit %d type %d\n", u, x.type);
      unitfatalif(1, "bugcheck: Bad type", u);
    }
  }
}

void host_bugcheck(int32_t level) {
  dbgprint2("host_bugcheck\n");
  checkguards();
  checkkings();
  if (level > 0) checkunits();
  for (int32_t m = 0; m < maxmercs; m++)
    if (merc[m].mcnr >= 0 && merc[m].mname[0] == '\0')
      dbgprint("*** Warning: bad merc %d cnr %d\n", m, merc[m].mcnr);
}

void worldcheck() { host_bugcheck(bugcheck_all); }
