// The world's consistency check.
#include "host/sanity.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

#include "battle/damage.h"
#include "core/queries.h"
#include "core/records.h"
#include "core/runtime.h"
#include "core/squads.h"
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


int32_t worldchecks = 0;

namespace {

const char* checkedafter = "world";

// Fatal "worldcheck after PHASE: " and the printf-style text.
[[gnu::format(printf, 1, 2)]] void broken(const char* format, ...) {
  char what[200], text[300];
  va_list ap;
  va_start(ap, format);
  vsnprintf(what, sizeof what, format, ap);
  va_end(ap);
  snprintf(text, sizeof text, "worldcheck after %s: %s", checkedafter, what);
  fatal(text);
}

// Every count of a table below the table's capacity.
void checkcounters() {
  const struct {
    const char* name;
    int32_t highest, capacity;
  } counters[] = {{"highestunit", highestunit, maxunits}, {"highestcom", highestcom, maxcoms},
                  {"highestland", highestland, maxlands}, {"highestench", highestench, maxench},
                  {"highestmsg", highestmsg, maxmsgs}};
  for (const auto& c : counters)
    if (c.highest >= c.capacity) broken("%s %d not below %d", c.name, c.highest, c.capacity);
}

// A living unit's place: a land of the table or a marker below 0.
bool goodplace(int32_t lnr) { return lnr >= 0 ? lnr < maxlands : lnr >= lnr_fleeing; }

// Commanders and their units, squads and their leaders.
void checklinks() {
  std::vector<int32_t> ledby(highestunit + 1, -1);
  std::vector<int32_t> squadof(sqnumbers, -1);  // the commander leading each squad number
  for (int32_t c = 0; c <= highestcom; c++) {
    const int32_t u = com[c].unr;
    if (u < 0) continue;
    if (u > highestunit) broken("commander %d has unit %d past highestunit %d", c, u, highestunit);
    if (unit[u].cnr != c) broken("commander %d has unit %d whose commander is %d", c, u, unit[u].cnr);
    if (ledby[u] >= 0) broken("unit %d is the unit of commanders %d and %d", u, ledby[u], c);
    ledby[u] = c;
    for (int16_t s : com[c].squads) {
      if (s < 0) continue;
      if (s >= sqnumbers) broken("commander %d leads squad %d past the numbers", c, s);
      if (squadof[s] >= 0 && squadof[s] != c)
        broken("squad %d is led by commanders %d and %d", s, squadof[s], c);
      squadof[s] = c;
    }
  }
  for (int32_t u = 0; u <= highestunit; u++) {
    const unit_t& x = unit[u];
    if (x.cnr >= 0 && (x.cnr > highestcom || com[x.cnr].unr != u))
      broken("unit %d names commander %d, not its own", u, x.cnr);
    if (x.hp < 1) {
      if (x.snr >= 0 && squadof[x.snr] >= 0)
        broken("dead unit %d is in squad %d of commander %d", u, x.snr, squadof[x.snr]);
      continue;
    }
    if (!goodplace(x.lnr)) broken("unit %d is in land %d", u, x.lnr);
    if (x.owner < 0 || x.owner >= maxkingdoms) broken("unit %d has owner %d", u, x.owner);
    if (x.type < 0 || x.type >= maxmonsters) broken("unit %d has type %d", u, x.type);
    if (x.snr < 0) continue;
    if (x.snr >= sqnumbers) broken("unit %d is in squad %d past the numbers", u, x.snr);
    const int32_t c = squadof[x.snr];
    if (c < 0) continue;  // left without a leader (a death, a teleport) until fixunitsquads
    const unit_t& lead = unit[com[c].unr];
    if (lead.lnr != x.lnr || lead.owner != x.owner)
      broken("unit %d of squad %d is in land %d of nation %d, its commander %d in land %d of nation %d", u,
             x.snr, x.lnr, x.owner, c, lead.lnr, lead.owner);
  }
}

}  // namespace

void worldcheck(const char* after) {
  checkedafter = after ? after : "world";
  checkguards();
  checkkings();
  checkcounters();
  checklinks();
}
