// Battles in the host: sides, parking, seeds, replays, the engine's run, and
// the battles phase.
#include "host/battles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bitset>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

#include "battle/driver.h"
#include "battle/noncombat.h"
#include "battle/setup.h"
#include "battle/state.h"
#include "core/config.h"
#include "core/create.h"
#include "core/files.h"
#include "core/gamefile.h"
#include "core/msg.h"
#include "core/options.h"
#include "core/ordercodes.h"
#include "core/queries.h"
#include "core/records.h"
#include "core/replay.h"
#include "core/rnd.h"
#include "core/runtime.h"
#include "core/serial.h"
#include "core/squads.h"
#include "core/tables.h"
#include "core/tempdir.h"
#include "core/turnfiles.h"
#include "host/conquest.h"
#include "host/host.h"
#include "host/income.h"
#include "host/infolevel.h"
#include "host/mercs.h"
#include "host/phases.h"
#include "host/upkeep.h"

int16_t battlewatcher = -1;
int16_t arenafight = 0;
int32_t lastseeds[seedring];
int32_t lastseedpos = 0;

namespace {

constexpr int32_t maxseed = 50000;       // seeds are rnd(maxseed)
constexpr int32_t maxseeddraws = 1000;   // draws before the seed is searched for
constexpr int32_t maxlandbattles = 30;   // host_battles' battles per land and pass
constexpr int32_t godwar = 75;           // a computer nation's war on its god's killer
constexpr int16_t prophetdied = -6;      // kingdom_t::prophet after the prophet fell

int32_t isnation(int32_t k) { return k >= 0 && k < maxplayers; }

// 1 for a living unit in the land that takes part in its battles.
int32_t fighter(int32_t u, int32_t lnr) {
  return unit[u].hp > 0 && unit[u].lnr == lnr && !noncombatant(u);
}

// The order of the unit's own commander, -1 for a plain unit.
int32_t ownorder(int32_t u) {
  const int32_t c = unit2com(u);
  return c >= 0 ? com[c].ordercode : -1;
}

// The order of the unit's leader (its commander or its squad's), -1 none.
int32_t leaderorder(int32_t u) {
  const int32_t c = unit2leader(u);
  return c >= 0 ? com[c].ordercode : -1;
}

// Calls f(u) for the fighters of the land in table order until f returns
// nonzero; through the land index of living units while it is on.
template <class F>
void eachfighter(int32_t lnr, F f) {
  bool done = false;
  econunits.each(lnr, [&](int32_t u) {
    if (!done && fighter(u, lnr)) done = f(u) != 0;
  });
}

// The owner of the first fighter that belongs to neither a nor b and, with
// order 0 or more, is a commander on that order; -1 none.
int32_t firstother(int32_t lnr, int32_t a, int32_t b, int32_t order) {
  int32_t found = -1;
  eachfighter(lnr, [&](int32_t u) {
    if (unit[u].owner == a || unit[u].owner == b) return 0;
    if (order >= 0 && ownorder(u) != order) return 0;
    found = unit[u].owner;
    return 1;
  });
  return found;
}

// 1 when a fighter of knr stands in the land (a commander on order, with
// order 0 or more).
int32_t present(int32_t lnr, int32_t knr, int32_t order) {
  int32_t found = 0;
  eachfighter(lnr, [&](int32_t u) {
    found = unit[u].owner == knr && (order < 0 || ownorder(u) == order);
    return found;
  });
  return found;
}

struct sides_t {
  int32_t attacker, defender;
};

// Who defends and who attacks the land in this mode.
sides_t findsides(int32_t lnr, int32_t mode) {
  const land_t& l = land[lnr];
  const int32_t owner = l.owner, holder = l.fortholder;
  sides_t s{-1, -1};
  if (mode == hb_storm) {
    if (present(lnr, holder, -1)) s.defender = holder;
    s.attacker = firstother(lnr, holder, holder, oc_stormcastle);
  } else if (l.fort <= 0) {
    if (l.defence > 0 || present(lnr, owner, -1)) s.defender = owner;
    s.attacker = firstother(lnr, owner, owner, -1);
  } else if (holder == owner) {
    if (l.defence > 0 || present(lnr, owner, oc_patrol)) s.defender = owner;
    s.attacker = firstother(lnr, owner, owner, -1);
  } else {
    if (present(lnr, owner, -1)) s.defender = owner;
    s.attacker = mode == hb_forced ? firstother(lnr, owner, holder, -1)
                                   : firstother(lnr, owner, owner, oc_breaksiege);
  }
  return s;
}

// 1 while nation k's god lives.
int32_t godalive(int32_t k) {
  if (!isnation(k)) return 0;
  const int32_t c = kingdom[k].king_cnr;
  if (c < 0 || c >= maxcoms) return 0;
  const int32_t u = com[c].unr;
  return u >= 0 && u < maxunits && unit[u].hp > 0;
}

// 1 when nation k gets the battle's replay.
int16_t watches(int32_t k, int32_t lnr, int32_t att, int32_t def, int32_t extra) {
  const int32_t c = kingdom[k].controller;
  if (c != ctl_human && !(c == ctl_computer && comptrn)) return 0;
  return k == att || k == def || k == extra || arenafight || (infolevel(lnr, k, 0) & il_defence);
}

// Units that do not fight stand aside (land -8); dead ones leave their lands.
void sortunits(int32_t lnr, int32_t mode, int32_t att, int32_t def) {
  const int32_t fortress = land[lnr].fort > 0, holder = land[lnr].fortholder;
  for (int32_t u = 0; u <= highestunit && u < maxunits; u++) {
    unit_t& x = unit[u];
    if (x.hp <= 0) {
      x.lnr = -1;
      continue;
    }
    if (x.lnr != lnr) continue;
    const char* name = monster[x.type].name;
    if (x.owner != att && x.owner != def) {
      dbgprint2("  creature %s removed from combat\n", name);
    } else if (noncombatant(u)) {
      dbgprint2("  sneaker %s removed from combat\n", name);
    } else if (fortress && mode == hb_storm) {
      if (x.owner != att || leaderorder(u) == oc_stormcastle) continue;
      dbgprint2("  non-sieger %s removed from combat\n", name);
    } else if (fortress && x.owner == holder) {
      const int32_t o = leaderorder(u);
      if (o == oc_breaksiege || o == oc_patrol) continue;
      dbgprint2("  coward %s removed from combat (c=%d)\n", name, unit2leader(u));
    } else {
      continue;
    }
    x.lnr = lnr_aside;
  }
}

// ---- parking -----------------------------------------------------------------------

// The parked forces file's path.
void parkpath(char* out, size_t n) {
  if (snprintf(out, n, "%s/tmp_fl", temppath) >= static_cast<int>(n)) fatal(toolongtext(temppath));
}

// The temporary directory made again when something removed it: only under
// the name this process created.
void ensuretempdir() {
  if (direxists("%s", temppath)) return;
  dbgprint("********** Warning: Temp directory doesn't exist, recreating it\n");
  const int32_t made = tempdirowned() && mkdir(temppath, 0700) == 0;
  dbgprint("  createdir %d\n", made);
}

// The parked forces file's stdio buffer: one system call per megabyte.
constexpr size_t parkbuffer = 1 << 20;
char parkbuf[parkbuffer];

// The parked forces file opened for writing from its start; fatal when it
// cannot be. It is not emptied: park writes over it and cuts it at its new
// end, which spares the blocks of the last battle's file.
FILE* parkwriter() {
  char path[maxpath];
  parkpath(path, sizeof path);
  const int fd = open(path, O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  FILE* f = fd >= 0 ? fdopen(fd, "wb") : nullptr;
  if (!f) {
    perror("fopen");
    if (fd >= 0) close(fd);
    char m[maxpath + 40];
    snprintf(m, sizeof m, "Can't create temp file: %s", path);
    fatal(m);
  }
  setvbuf(f, parkbuf, _IOFBF, parkbuffer);
  return f;
}

// The slots the parked forces file holds, to be read back into, and the
// highest of each (-1 none).
std::vector<bool> parkedunits, parkedcoms;
int32_t topparkedunit = -1, topparkedcom = -1;
// The squad numbers the parked forces carry or hold in a slot.
std::bitset<sqnumbers> parkedsquads;
// Draws for a battle squad's new number before it goes without.
constexpr int32_t maxsquadtries = 100;
// The records the parked forces file holds, laid back from memory.
parkedforces parked;

// Everything outside the land written to the parked forces file, then
// cleared from the tables.
void park(int32_t lnr) {
  dbgprint2("  saving unused units\n");
  ensuretempdir();  // the replays need it too
  FILE* f = parkwriter();
  sfcopy(lnr, f, &parked);
  const long end = fflush(f) == 0 ? ftell(f) : -1;
  if (end < 0 || ftruncate(fileno(f), end) != 0) {
    fclose(f);
    fatal("sf: Write error! Disc full?");
  }
  if (fclose(f) != 0) fatal("sf: Write error! Disc full?");
  // The same records sf wrote.
  parkedunits.assign(maxunits, false);
  parkedcoms.assign(maxcoms, false);
  for (int32_t u : parked.unr) parkedunits[u] = true;
  for (int32_t c : parked.cnr) parkedcoms[c] = true;
  topparkedcom = parked.cnr.empty() ? -1 : parked.cnr.back();
  // A parked commander's unit slot stays his even when the unit is dead.
  topparkedunit = parked.unr.empty() ? -1 : parked.unr.back();
  for (const com_t& c : parked.coms) {
    parkedunits[c.unr] = true;
    topparkedunit = std::max<int32_t>(topparkedunit, c.unr);
  }
  parkedsquads.reset();
  for (int32_t u = 0, top = std::min({topparkedunit, highestunit, maxunits - 1}); u <= top; u++)
    if (parkedunits[u] && unit[u].snr >= 0) parkedsquads.set(static_cast<size_t>(unit[u].snr));
  for (const com_t& c : parked.coms)
    for (int16_t q : c.squads)
      if (q >= 0) parkedsquads.set(static_cast<size_t>(q));
  dbgprint2("  erase non participating units\n");
  // While the squad index is off clearunit only writes what it left the
  // first time (padding included): the slot takes a copy of that.
  unit_t blank;
  bool haveblank = false;
  for (int32_t u = 0; u <= highestunit && u < maxunits; u++) {
    if (unit[u].hp > 0 && unit[u].lnr == lnr) continue;
    if (haveblank && !sqindexon) {
      std::memcpy(&unit[u], &blank, sizeof blank);
      continue;
    }
    clearunit(u);
    if (!haveblank) std::memcpy(&blank, &unit[u], sizeof blank);
    haveblank = true;
  }
  dbgprint2("  erase non participating coms\n");
  for (int32_t c = 0; c <= highestcom && c < maxcoms; c++)
    if (com[c].unr >= 0 && unit[com[c].unr].hp <= 0) clearcom(c);
  dbgprint2("  recalc highcom highunit\n");
  while (highestunit >= 0 && unit[highestunit].hp <= 0) highestunit--;
  while (highestcom >= 0 && com[highestcom].unr < 0) highestcom--;
}

// The first slot above every parked (top the highest) and every used one.
int32_t slotabove(int32_t top, int32_t highest) { return std::max(top, highest) + 1; }

// A battle squad numbered while the world was parked may carry a number a
// parked force holds (a slot whose squad has no units left, a unit away):
// it gets a number of its own before those come back, its units and its
// commander's slot with it.
void renumberbattlesquads() {
  auto clashes = [](int32_t q) { return q >= battlesquadside * 1000 && parkedsquads.test(static_cast<size_t>(q)); };
  std::vector<int32_t> found;
  for (int32_t c = 0; c <= highestcom && c < maxcoms; c++)
    if (com[c].unr >= 0)
      for (int16_t q : com[c].squads)
        if (clashes(q)) found.push_back(q);
  for (int32_t u = 0; u <= highestunit && u < maxunits; u++)
    if (unit[u].hp > 0 && clashes(unit[u].snr)) found.push_back(unit[u].snr);
  std::sort(found.begin(), found.end());
  found.erase(std::unique(found.begin(), found.end()), found.end());
  for (int32_t q : found) {
    int32_t n = -1;
    for (int32_t i = 0; i < maxsquadtries && n < 0; i++) {
      n = newsquadnr(battlesquadside);
      if (n >= 0 && parkedsquads.test(static_cast<size_t>(n))) n = -1;
    }
    if (n < 0) dbgprint("*** Warning: host_battle: no squad number to replace battle squad %d\n", q);
    for (int32_t c = 0; c <= highestcom && c < maxcoms; c++)
      if (com[c].unr >= 0)
        for (int16_t& s : com[c].squads)
          if (s == q) s = static_cast<int16_t>(n);
    for (int32_t u = 0; u <= highestunit && u < maxunits; u++)
      if (unit[u].hp > 0 && unit[u].snr == q) setsnr(u, n);
  }
}

// The commander whose unit each slot holds, -1 none; kept between battles
// for its room, the slots set listed and put back to -1 after each use.
std::vector<int32_t> leaderof, ledslots;

// Units and commanders the battle made in parked slots (the battle numbers
// them as its replay does, in the first slots free while the world is
// parked) are moved above the parked ones before these come back.
void makeroomforparked() {
  renumberbattlesquads();
  leaderof.resize(maxunits, -1);
  std::vector<int32_t>& leader = leaderof;
  ledslots.clear();
  for (int32_t c = 0; c <= highestcom && c < maxcoms; c++)
    if (com[c].unr >= 0 && com[c].unr < maxunits) {
      leader[com[c].unr] = c;
      ledslots.push_back(com[c].unr);
    }
  const int32_t top = std::min(highestunit, topparkedunit);
  for (int32_t u = 0; u <= top; u++) {
    if (!parkedunits[u]) continue;
    const int32_t c = leader[u];
    const bool led = c >= 0;
    if (unit[u].hp <= 0 && !led) continue;  // a dead plain unit is simply overwritten
    const int32_t n = slotabove(topparkedunit, highestunit);
    fatalif(n >= maxunits, "host_battle: no unit slot above the parked ones");
    unit[n] = unit[u];
    highestunit = n;
    if (led) com[c].unr = static_cast<int16_t>(n);
    clearunit(u);
  }
  for (int32_t u : ledslots) leader[u] = -1;
  for (int32_t c = 0; c <= highestcom && c < maxcoms && c <= topparkedcom; c++) {
    if (!parkedcoms[c] || com[c].unr < 0) continue;
    const int32_t n = slotabove(topparkedcom, highestcom);
    fatalif(n >= maxcoms, "host_battle: no commander slot above the parked ones");
    com[n] = com[c];
    highestcom = n;
    if (unit[com[n].unr].cnr == c) unit[com[n].unr].cnr = n;
    com[c] = com_t{};
    clearcom(c);
  }
}

// The parked forces laid back into their slots from the copy park kept,
// which is what reading the file back would lay.
void unpark() {
  makeroomforparked();
  setfileversion(gamefileversion);
  if (!loadforcopy(parked)) {
    char m[300];
    snprintf(m, sizeof m, "h_b: bad tmp file: %s", readfail);
    fatal(m);
  }
  // A parked commander whose unit is dead comes back without it (the file
  // holds no dead units): the slot stays counted, so nothing new takes it.
  for (int32_t c = 0; c <= highestcom && c < maxcoms; c++)
    if (com[c].unr > highestunit && com[c].unr < maxunits) highestunit = com[c].unr;
}

// ---- before and after ------------------------------------------------------------

// A land message to knr (when a nation).
int32_t landmsg(int32_t knr, int32_t lnr) { return newmsg(-1, knr, msg_land, lnr); }

// Nobody defends: the attacker takes the fortress, or the land.
void undefended(int32_t lnr, int32_t mode, int32_t att) {
  land_t& l = land[lnr];
  if (mode == hb_storm) {
    dbgprint("  Undefended castle conquered\n");
    const int32_t former = l.fortholder;
    l.fortholder = static_cast<int8_t>(att);
    l.temple = 0;
    t2msg(landmsg(att, lnr),
          "We have now taken control of the fortress in %s. Our forces met no resistance.\n", l.name);
    t2msg(landmsg(former, lnr), "Our undefended fortress in %s has been conquered by the enemy.\n", l.name);
    return;
  }
  dbgprint2("  Undefended land %d was conqered by %d\n", lnr, att);
  t2msg(landmsg(l.owner, lnr), "Our undefended province %s has been conquered by the enemy.\n\n", l.name);
  const int32_t m = landmsg(att, lnr);
  t2msg(m, "We have now taken control of the province %s. Our forces met no resistance.\n\n", l.name);
  if (l.temple && l.fort <= 0) t2msg(m, "An enemy Temple was found and it was swiftly razed.\n\n");
  conquest(lnr, att);
}

// A computer nation whose god fell declares its war on the other side.
void godfell(int32_t side, int32_t other, int32_t before, int32_t attacker) {
  if (!before || godalive(side) || !isnation(side) || !isnation(other)) return;
  if (kingdom[side].controller != ctl_computer) return;
  const int32_t m = newmsg(side, other, msg_plain, 0);
  if (attacker)
    t2msg(m,
          "A message from %s\n\nYou killed our God!\n\nThis war will not end until everyone of your people "
          "are dead!",
          nation[side].name);
  else
    t2msg(m,
          "A message from %s\n\nYou killed our God!\n\nThis war will not end until the nation of %s is "
          "annihilated!",
          nation[side].name, nation[other].name);
  warmatrix[side][other] = static_cast<int8_t>(godwar);
}

// Mercenaries whose boss fell, squads without leaders and fallen prophets.
void settleleaders() {
  for (int32_t m = 0; m < maxmercs; m++) {
    const int32_t c = merc[m].mcnr;
    if (c < 0 || c >= maxcoms) continue;
    const int32_t boss = com[c].unr;
    if (boss >= 0 && unit[boss].hp > 0) continue;
    dbgprint("  merc boss dead for %s (cnr%d unr%d)\n", merc[m].mname, c, boss);
    for (int32_t u = 0; u <= highestunit && u < maxunits; u++) {
      const unit_t& x = unit[u];
      if (x.hp <= 0 || x.home != home_merc || x.cnr >= 0) continue;
      const int32_t leader = findsquadcom(x.snr);
      if (leader >= 0 && leader != c) continue;
      dbgprint("Merc %s was killed due to dead boss\n", monster[x.type].name);
      unitkiller(u);
    }
    dissolvemerc(m);
  }
  fixunitsquads();
  for (int32_t k = 0; k < maxplayers; k++) {
    const int32_t ctl = kingdom[k].controller, p = kingdom[k].prophet;
    if ((ctl != ctl_human && ctl != ctl_computer) || p < 0) continue;
    if (p < maxcoms && com[p].unr >= 0 && unit[com[p].unr].hp > 0) continue;
    kingdom[k].prophet = prophetdied;
    dbgprint("  Disciple for kingdom %d has died\n", k);
  }
}

// An empty hidden message to nation 0 that a report takes later.
int32_t reserveslot() { return newmsg(-1, 0, msg_other, 0); }

}  // namespace

// A seed none of the last 40 battles had, never 0.
int32_t drawbattleseed() {
  auto taken = [](int32_t s) {
    if (s == 0) return 1;
    for (int32_t x : lastseeds)
      if (x == s) return 1;
    return 0;
  };
  int32_t s = rnd(maxseed);
  for (int32_t n = 1; taken(s); n++) {
    if (n >= maxseeddraws) {
      while (taken(s)) s = s % (maxseed - 1) + 1;
      dbgprint("*** Warning: drawbattleseed: %d draws all taken, using %d\n", n, s);
      break;
    }
    s = rnd(maxseed);
  }
  lastseeds[lastseedpos] = s;
  lastseedpos = (lastseedpos + 1) % seedring;
  return s;
}

// The battle in lnr from the sides to the reports.
int32_t host_battle(int32_t lnr, int32_t mode, int32_t report, int32_t showland) {
  fatalif(lnr < 0 || lnr >= maxlands, "host_battle: bad lnr");
  const int32_t extra = battlewatcher;
  battlewatcher = -1;
  if (mode == hb_storm && land[lnr].fort <= 0) return 0;
  const sides_t s = findsides(lnr, mode);
  dbgprint2("host_battle att %d def %d\n", s.attacker, s.defender);
  if (s.attacker < 0) return 0;
  econunits.stop();  // units change from here on
  const int32_t att = s.attacker, def = s.defender;
  if (def < 0) {
    // Land 0 holds only special battles, which always have both sides.
    if (lnr == 0) return 0;
    undefended(lnr, mode, att);
    settleleaders();
    return -1;
  }

  const int32_t attgod = godalive(att), defgod = godalive(def);
  const int32_t lsatt = lnr == 0, lsdef = mode == hb_storm || lnr == 0;
  dbgprint("  %d vs %d in lnr %d (castlemode %d) laststand_att%d laststand_def%d\n", att, def, lnr, mode,
           lsatt, lsdef);
  int16_t watch[maxplayers];
  {
    const infolevelscope commandersbyland;
    for (int32_t k = 0; k < maxplayers; k++) watch[k] = watches(k, lnr, att, def, extra);
  }
  terrainshapes();
  sortunits(lnr, mode, att, def);

  int32_t seed = -1, winner = -1, slot1 = -1, slot2 = -1;
  const auto started = std::chrono::steady_clock::now();
  {
    park(lnr);
    countcombatants(att, lnr, cg_attbefore);
    countcombatants(def, lnr, cg_defbefore);
    clearbtlchecks();
    slot1 = reserveslot();
    slot2 = reserveslot();
    FILE* vcr[maxplayers] = {};
    if (gameinfo.replays && gameinfo.gametype > 0) {
      seed = drawbattleseed();
      seedrnd(seed);
      for (int32_t k = 0; k < maxplayers; k++) {
        if (!watch[k]) continue;
        dbgprint("  createvcr to%d lnr%d def%d att%d cstlmode%d seed%d\n", k, lnr, def, att, mode, seed);
        vcr[k] = crvcr(k, lnr, def, att, mode, seed, lsatt, lsdef, showland);
      }
    }
    dbgprint2("  setup battle\n");
    const unitkiller_t killer = unitkiller;
    const int32_t shown = showbattle;
    initbtl(lnr, def, att, mode, lsdef, lsatt);
    if (dbglevel >= 2) dbgprint2("  setup done, checksum %d\n", static_cast<int32_t>(battlechecksum()));
    winner = dobatl(def, att, gameinfo.gametype == 2 ? 1 : 0, 0, showland);
    unitkiller = killer;
    showbattle = shown;
    battlesfought++;
    countcombatants(att, lnr, cg_attafter);
    countcombatants(def, lnr, cg_defafter);
    for (FILE* f : vcr)
      if (f) {
        writechecksums(f);
        closereplayfile(f);
      }
    unpark();
  }
  hosttime.battles += std::chrono::duration_cast<std::chrono::nanoseconds>(
                          std::chrono::steady_clock::now() - started)
                          .count();

  battleresults({lnr, mode, att, def, winner, seed, showland, report, slot1, slot2, watch});
  killedimmortals();
  for (int32_t u = 0; u <= highestunit && u < maxunits; u++)
    if (unit[u].hp > 0 && unit[u].lnr == lnr_aside) unit[u].lnr = static_cast<int16_t>(lnr);
  seedrndtime();
  godfell(att, def, attgod, 1);
  godfell(def, att, defgod, 0);
  settleleaders();
  return seed;
}

// Every battle left in every land, then the storming of the fortresses.
void host_battles() {
  const int32_t down = rnd(2) == 0;
  // The land index holds from one land to the next until host_battle goes
  // past finding no attacker; off again however this is left.
  struct indexoff {
    ~indexoff() { econunits.stop(); }
  } off;
  auto fightall = [](int32_t l, int32_t mode) {
    if (!econunits.active()) econunits.build();
    for (int32_t n = 1; host_battle(l, mode, 1, l) != 0; n++) {
      if (n >= maxlandbattles) {
        dbgprint("*** Warning: host_battles: land %d mode %d still fought after %d battles, moving on\n", l,
                 mode, n);
        return;
      }
      econunits.build();
    }
  };
  for (int32_t i = 1; i <= highestland; i++) fightall(down ? highestland + 1 - i : i, hb_field);
  for (int32_t l = 1; l <= highestland; l++) fightall(l, hb_storm);
}
