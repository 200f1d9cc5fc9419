// The orders intake: a nation's orders file checked and laid over the
// world, or refused with a message to the nation. A refused file leaves the
// world byte for byte as it was: the records the body may write are copied
// aside first and put back.
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "core/capacity.h"
#include "core/config.h"
#include "core/gamefile.h"
#include "core/msg.h"
#include "core/runtime.h"
#include "core/serial.h"
#include "core/services.h"
#include "core/tables.h"
#include "core/turnfiles.h"
#include "host/host.h"
#include "host/orders.h"
#include "host/phases.h"
#include "host/recruitlists.h"

namespace {

// The body lists of an orders file, in file order.
constexpr int list_lands = 0, list_kingdoms = 1, list_units = 2, list_coms = 3, list_letters = 4;

// Letter kinds that carry a gift.
constexpr int pk_letter = 0, pk_gold = 1, pk_item = 2, pk_gems = 10, pk_lastgem = 16,
              pk_slaves = 17;
constexpr int slavegem = 7;  // kgems slot of the blood slaves

constexpr int minordersfile = 10;  // bytes
constexpr int msgboxwait = 20;     // seconds an unattended box stays

// Everything an orders body can write, as the world had it.
struct worldcopy {
  std::vector<land_t> lands{std::vector<land_t>(maxlands)};
  std::vector<landgeo_t> geo{std::vector<landgeo_t>(maxlands)};
  std::vector<unit_t> units{std::vector<unit_t>(maxunits)};
  std::vector<com_t> coms{std::vector<com_t>(maxcoms)};
  kingdom_t kingdoms[maxkingdoms];
  int16_t books[maxkingdoms][spellbooklen];
  research_t researches[maxkingdoms];
  pmsg_t letters[maxplayers][maxpmsgs];
  int32_t highunit, highcom, highland;
  int32_t version;
};

void takecopy(worldcopy& w) {
  memcpy(w.lands.data(), land, sizeof land);
  memcpy(w.geo.data(), landgeo, sizeof landgeo);
  memcpy(w.units.data(), unit, sizeof unit);
  memcpy(w.coms.data(), com, sizeof com);
  memcpy(w.kingdoms, kingdom, sizeof kingdom);
  memcpy(w.books, spellbook, sizeof spellbook);
  memcpy(w.researches, research, sizeof research);
  memcpy(w.letters, pmsg, sizeof pmsg);
  w.highunit = highestunit;
  w.highcom = highestcom;
  w.highland = highestland;
  w.version = fileversion;
}

void putback(const worldcopy& w) {
  memcpy(land, w.lands.data(), sizeof land);
  memcpy(landgeo, w.geo.data(), sizeof landgeo);
  memcpy(unit, w.units.data(), sizeof unit);
  memcpy(com, w.coms.data(), sizeof com);
  memcpy(kingdom, w.kingdoms, sizeof kingdom);
  memcpy(spellbook, w.books, sizeof spellbook);
  memcpy(research, w.researches, sizeof research);
  memcpy(pmsg, w.letters, sizeof pmsg);
  highestunit = w.highunit;
  highestcom = w.highcom;
  highestland = w.highland;
  fileversion = w.version;
}

const char* nationname(int32_t knr) { return nation[knr].name; }

// A stale-turn message from the host to nation knr.
void tellnation(int32_t knr, const char* text) {
  const int32_t m = newmsg(-1, knr, 0, 0);
  t2msg(m, "%s", text);
}

// A box the host's screen shows for a refused file; it never waits long.
void hostbox(const char* format, int32_t knr) {
  setmsgtimeout(msgboxwait);
  msgbox(format, nationname(knr));
}

void corrupted(int32_t knr) {
  hostbox("2h file for %s is corrupted!", knr);
  tellnation(knr,
             "Corrupted 2h file\n\nYour 2h file containing all your orders was corrupted. Your "
             "orders have not been executed.");
}

void tooshort(int32_t knr) {
  hostbox("%s's 2h file is too short and will not be used", knr);
  tellnation(knr,
             "Stale Turn\n\nYour 2h file was too short and could not be used. You have not given "
             "any new orders this last turn.");
}

// 1 when every list entry names a record the world gives to knr and the
// file keeps it knr's; the records' orders pass the order table and the
// lands' queues the recruitment lists.
int ownrecords(int32_t knr, const worldcopy& w) {
  for (int32_t l : bodyindices[list_lands])
    if (l < 1 || l > w.highland || w.lands[l].owner != knr || land[l].owner != knr ||
        !queuesok(l, w.lands[l]))
      return 0;
  for (int32_t k : bodyindices[list_kingdoms])
    if (k != knr) return 0;
  for (int32_t u : bodyindices[list_units]) {
    const unit_t& was = w.units[u];
    if (u > w.highunit || was.hp < 1 || was.owner != knr || unit[u].owner != knr) return 0;
  }
  for (int32_t c : bodyindices[list_coms]) {
    const int32_t u = w.coms[c].unr;
    if (c > w.highcom || u < 0 || w.units[u].owner != knr || com[c].unr != u) return 0;
    const com_t& o = com[c];
    if (!orderok(c, o.ordercode, o.hosta1, o.hosta2, o.hosta3)) return 0;
  }
  return 1;
}

// 1 when knr's letters go where letters may and its gifts stay within what
// the world gave it.
int giftsok(int32_t knr, const worldcopy& w) {
  const kingdom_t& had = w.kingdoms[knr];
  int64_t gold = 0, gems[8] = {};
  std::vector<int32_t> items;
  for (int32_t s = 0; s < maxpmsgs; s++) {
    const pmsg_t& p = pmsg[knr][s];
    if (p.precipient == -1) continue;
    if (p.precipient < -2 || p.precipient >= maxplayers) return 0;
    if (p.pkind == pk_letter) continue;
    const int gift = p.pkind == pk_gold || p.pkind == pk_item || p.pkind == pk_slaves ||
                     (p.pkind >= pk_gems && p.pkind <= pk_lastgem);
    if (!gift) continue;
    if (p.precipient < 0 || p.precipient == knr) return 0;
    if (p.pkind == pk_gold) gold += p.pamount;
    if (p.pkind == pk_slaves) gems[slavegem] += p.pamount;
    if (p.pkind >= pk_gems && p.pkind <= pk_lastgem) gems[p.pkind - pk_gems] += p.pamount;
    if (p.pkind == pk_item) {
      if (p.pamount < 1 || p.pamount >= (uint32_t)maxitems) return 0;
      items.push_back((int32_t)p.pamount);
    }
  }
  if (gold > (had.gold > 0 ? had.gold : 0)) return 0;
  for (int g = 0; g < 8; g++)
    if (gems[g] > (had.kgems[g] > 0 ? had.kgems[g] : 0)) return 0;
  std::vector<int16_t> held(had.treasury, had.treasury + treasurylen);
  for (int32_t it : items) {
    bool found = false;
    for (int16_t& h : held)
      if (h == it) {
        h = -1;
        found = true;
        break;
      }
    if (!found) return 0;
  }
  return 1;
}

// What of a taken body stays the world's: the map of its lands and their
// stored recruitment resources, where its units stand, the unit and
// commander counts, who controls the nation, the spellbook and research
// levels (research shares are the nation's).
void keepworldfields(int32_t knr, const worldcopy& w) {
  kingdom[knr].controller = w.kingdoms[knr].controller;
  kingdom[knr].ailevel = w.kingdoms[knr].ailevel;
  for (int32_t l : bodyindices[list_lands]) {
    landgeo[l] = w.geo[l];
    land[l].airesources = w.lands[l].airesources;
  }
  for (int32_t u : bodyindices[list_units]) unit[u].lnr = w.units[u].lnr;
  highestunit = w.highunit;
  highestcom = w.highcom;
  memcpy(spellbook[knr], w.books[knr], sizeof spellbook[knr]);
  memcpy(research[knr].rlevel, w.researches[knr].rlevel, sizeof research[knr].rlevel);
  memcpy(research[knr].rpoints, w.researches[knr].rpoints, sizeof research[knr].rpoints);
}

// The body laid over the world and checked: 1 taken, 0 refused with the
// world put back.
int laybody(int32_t knr, FILE* f) {
  static std::unique_ptr<worldcopy> w;
  if (!w) w = std::make_unique<worldcopy>();
  takecopy(*w);
  const int read = get2hdata(knr, f);
  if (!read || !ownrecords(knr, *w) || !giftsok(knr, *w)) {
    if (!read) dbgprint("%s's 2h file refused: %s\n", nationname(knr), readfail);
    else dbgprint("%s's 2h file refused: records or gifts not its own\n", nationname(knr));
    putback(*w);
    return 0;
  }
  keepworldfields(knr, *w);
  fileversion = w->version;
  return 1;
}

// The stale-turn answer to an orders file whose header did not read.
void badheader(const char* gamename, int32_t gamenbr, int32_t knr) {
  const int32_t err = rfherror;
  dbgprint("failed reading 2h file from %d, error %d\n", knr, err);
  const int computer = kingdom[knr].controller == ctl_computer;
  char path[pathlen + 300];
  struct stat st;
  // Too short to hold a header: said so, not taken for a damaged one.
  if (gamefilepath(path, sizeof path, gamename, knr, 0) && stat(path, &st) == 0 &&
      st.st_size < minordersfile) {
    tooshort(knr);
    return;
  }
  if (err == rfhbadversion || err == rfhdamaged) {
    corrupted(knr);
    return;
  }
  if (err == rfhwronggame) {
    dbgprint("%s's 2h file was from another saved game\n", nationname(knr));
    if (!computer)
      tellnation(knr,
                 "Stale Turn\n\nYour 2h file was from another saved game. You have not given any "
                 "new orders this last turn.");
    return;
  }
  int32_t t = 0;
  char pass[passlen];
  FILE* f = readfileheader(gamename, gamenbr, -1, 0, knr, &t, pass);
  if (f) fclose(f);
  if (!f || t == turnnbr) {
    dbgprint("%s's 2h file was not found\n", nationname(knr));
    if (!computer)
      tellnation(knr,
                 "Stale Turn\n\nYou had no 2h file. You have not given any new orders this last "
                 "turn.");
  } else {
    dbgprint("%s's 2h file is too old\n", nationname(knr));
    if (!computer)
      tellnation(knr,
                 "Stale Turn\n\nYour 2h file was too old. You have not given any new orders this "
                 "last turn.");
  }
}

}  // namespace

// Nation knr's orders file through the intake's checks, in order.
int32_t takeorders(const char* gamename, int32_t gamenbr, int32_t knr) {
  int32_t t = 0;
  char pass[passlen];
  FILE* f = readfileheader(gamename, gamenbr, turnnbr, 0, knr, &t, pass);
  if (!f) {
    badheader(gamename, gamenbr, knr);
    return 0;
  }
  const int32_t realm = lastheaderrealm;
  fclose(f);
  char path[pathlen + 300];
  gamefilepath(path, sizeof path, gamename, knr, 0);
  if (realm != knr) {
    corrupted(knr);
    return 0;
  }
  struct stat st;
  if (stat(path, &st) != 0 || st.st_size < minordersfile) {
    tooshort(knr);
    return 0;
  }
  if (passwords[knr][0] && strcmp(passwords[knr], pass) != 0) {
    hostbox("%s's 2h file has an incorrect password and will not be used", knr);
    tellnation(knr,
               "Stale Turn\n\nYour 2h file had an incorrect password. You have not given any new "
               "orders this last turn.");
    return 0;
  }
  if (!(gameinfo.gflags & gf_nocheatcheck) && fg(knr, turnnbr) != 0) {
    hostbox("%s has an illegal pretender God", knr);
    tellnation(knr, "You have an illegal pretender God!\n\nYour orders have not been executed.");
    return 0;
  }
  if (!checkcrc(path)) {
    corrupted(knr);
    return 0;
  }
  f = readfileheader(gamename, gamenbr, turnnbr, 0, knr, &t, pass);
  if (!f) fatal("host: filfel!!!");
  const int taken = laybody(knr, f);
  fclose(f);
  if (!taken) corrupted(knr);
  return taken;
}
