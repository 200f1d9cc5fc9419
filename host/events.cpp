// The events phase: the events the turn's rituals queued, the nations'
// random events and the units' personal luck; and the pickers of events,
// lands and neighbours the events use.
#include "host/events.h"

#include <algorithm>
#include <cstdlib>

#include "core/abilities.h"
#include "core/capacity.h"
#include "core/general.h"
#include "core/msg.h"
#include "core/records.h"
#include "core/rnd.h"
#include "core/runtime.h"
#include "core/tables.h"
#include "host/host.h"
#include "host/phases.h"

namespace {

constexpr int32_t firstrollchance = 15;  // the first of a nation's three rolls
constexpr int32_t nationrolls = 3;
constexpr int32_t minchance = 4, lowchance = 3;  // a chance below 4 becomes 3
constexpr int32_t turncap = 5;                   // chance at most 5 x the turn
constexpr int32_t badshare = 50;                 // bad when rnd(100) >= 50 - misfortune
constexpr int32_t ab_averting = 235;             // sums against the bad events
constexpr int32_t ab_luck = 228;                 // a unit's own events
constexpr int32_t eventdraws = 100;              // draws to find a valid event
constexpr int32_t hugemigration = 50;            // migrants the receiver hears of
constexpr int32_t spelleffects = 3;              // effects searched for a spell id

// An event of class cls valid in land lnr, by up to 100 draws, processed;
// who names the roll in the log when none is found.
void tryevent(int32_t lnr, int32_t cls, const char* who, int32_t id) {
  for (int32_t n = 0; n < eventdraws; n++) {
    const int32_t e = randomevent(cls);
    if (e < 0) return;
    if (validevent(lnr, e)) {
      processevent(lnr, e);
      return;
    }
  }
  dbgprint2("  no valid event of class %d in land %d for %s %d after %d draws\n", cls, lnr, who, id,
            eventdraws);
}

// The class of a good event (-2 rare, -1 common).
int32_t goodclass() { return rnd(100) < eventisrare ? -2 : -1; }

// One of nation knr's three rolls.
void nationroll(int32_t knr, int32_t roll) {
  if (rnd(100) >= eventchance(knr, roll)) return;
  const int32_t lnr = randomland(knr);
  if (lnr <= 0) return;
  const land_t& l = land[lnr];
  int32_t m = l.scales[scale_misfortune] * misfortune;
  if (m < 0 && l.vyrowner != knr) m = 0;
  int32_t cls;
  if (rnd(100) >= badshare - m) {
    cls = rnd(100) < eventisrare ? 2 : 1;
    if (sumunitfx(lnr, knr, ab_averting) > rnd(100)) return;
  } else {
    cls = goodclass();
  }
  tryevent(lnr, cls, "nation", knr);
}

}  // namespace

// Lands 1..highestland owned by knr.
int32_t countlands(int32_t knr) {
  int32_t n = 0;
  for (int32_t l = 1; l <= highestland && l < maxlands; l++) n += land[l].owner == knr;
  return n;
}

// One of knr's lands drawn evenly, -1 none.
int32_t randomland(int32_t knr) {
  const int32_t n = countlands(knr);
  if (n == 0) return -1;
  int32_t k = rnd(n);
  for (int32_t l = 1; l <= highestland && l < maxlands; l++)
    if (land[l].owner == knr && k-- == 0) return l;
  fatal("randomland");
  return -1;
}

// One of the land's neighbours drawn evenly, -1 none.
int32_t randomnbor(int32_t lnr) {
  if (lnr < 1 || lnr >= maxlands) return -1;
  int32_t n = 0;
  while (n < landnbrs && landgeo[lnr].nbrs[n] != 0) n++;
  if (n == 0) return -1;
  return landgeo[lnr].nbrs[rnd(n)];
}

// One event of the class drawn evenly, -1 none.
int32_t randomevent(int32_t cls) {
  int32_t n = 0;
  for (int32_t e = 0; e < maxevents && event[e].cls != 0; e++) n += event[e].cls == cls;
  if (n == 0) return -1;
  int32_t k = rnd(n);
  for (int32_t e = 0; e < maxevents && event[e].cls != 0; e++)
    if (event[e].cls == cls && k-- == 0) {
      dbgprint2("  random event %d\n", e);
      return e;
    }
  fatal("randomevent");
  return -1;
}

// The event a ritual triggers by its id, -1 none.
int32_t spellevent(int32_t id) {
  for (int32_t e = 0; e < maxevents && event[e].cls != 0; e++)
    for (int32_t i = 0; i < spelleffects; i++)
      if (event[e].effk[i] == evf_spellid && event[e].effv[i] == id) return e;
  return -1;
}

// Part of the land's people move to a neighbour, half of them arriving.
int32_t migrate(int32_t lnr, int32_t percent) {
  fatalif(lnr < 0 || lnr >= maxlands, "migrate: bad lnr");
  land_t& l = land[lnr];
  const int32_t m = static_cast<int32_t>(static_cast<int64_t>(l.population) * percent / 100);
  l.population = static_cast<uint16_t>(std::clamp<int64_t>(static_cast<int64_t>(l.population) - m, 0, 65535));
  int32_t n = randomnbor(lnr);
  if (n > 0 && land[n].owner == l.owner) n = randomnbor(lnr);
  if (n <= 0 || n >= maxlands) return n;
  land_t& to = land[n];
  to.population = static_cast<uint16_t>(std::clamp<int64_t>(static_cast<int64_t>(to.population) + m / 2, 0, 65535));
  if (to.owner != l.owner && m > hugemigration)
    t2msg(newmsg(-1, to.owner, msg_land, n),
          "An unexpected event has occured in %s.\n\nA huge number of people have suddenly immigrated to "
          "this province",
          to.name);
  return n;
}

// The nation's percent chance for one of its three rolls.
int32_t eventchance(int32_t knr, int32_t roll) {
  fatalif(knr < 0 || knr >= maxplayers, "eventchance: bad knr");
  int32_t c = roll == 0 ? firstrollchance : 2 * countlands(knr) + 2;
  const int32_t cap = kingdom[knr].capital;
  if (cap >= 1 && cap < maxlands)
    c += turmoilevents * land[cap].scales[scale_turmoil] + luckevents * std::abs(land[cap].scales[scale_misfortune]);
  if (c < minchance) c = lowchance;
  c = std::min(c, turncap * turnnbr);
  c /= std::max<int32_t>(1, gameinfo.eventrarity);
  if (roll == nationrolls - 1) c /= 2;
  return c;
}

// The queued spell events, every playing nation's three rolls, then the
// units with luck of their own.
void luck() {
  dbgprint2("host: luck\n");
  for (int32_t i = 0; i <= highestspellevent && i < maxspellevents; i++) {
    const spellevent_t& s = spellevents[i];
    const int32_t e = spellevent(s.event);
    if (e < 0) {
      dbgprint("  unknown spell event id %d\n", s.event);
      fatal("luck: unkwn evt id");
    }
    processevent(s.land, e);
  }
  for (int32_t k = 0; k < maxplayers; k++) {
    if (kingdom[k].controller <= 0) continue;
    for (int32_t r = 0; r < nationrolls; r++) nationroll(k, r);
  }
  for (int32_t u = 0; u <= highestunit && u < maxunits; u++) {
    const unit_t& x = unit[u];
    // Units parked beyond the map (the bands for hire) have no events.
    if (x.hp < 1 || x.lnr < 1 || x.lnr > highestland) continue;
    const int32_t a = getunitfx(u, ab_luck, 1);
    if (a == 0 || rnd(100) >= std::abs(a)) continue;
    const int32_t cls = goodclass();
    tryevent(x.lnr, a < 0 ? -cls : cls, "unit", u);
  }
}
