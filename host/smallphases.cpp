// The small phases beside the driver: the turn's start, the cheat check, the
// computer players, letters and gifts, and the statistics files.
#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "battle/state.h"
#include "core/capacity.h"
#include "core/config.h"
#include "core/files.h"
#include "core/msg.h"
#include "core/options.h"
#include "core/province.h"
#include "core/replay.h"
#include "core/rnd.h"
#include "core/runtime.h"
#include "core/squads.h"
#include "core/tables.h"
#include "host/host.h"
#include "host/phases.h"
#include "host/progress.h"

namespace {

constexpr const char* dashes35 = "-----------------------------------\n";
constexpr const char* dashes40 = "----------------------------------------\n";

// Letter kinds (pmsg_t::pkind).
constexpr int pk_letter = 0, pk_gold = 1, pk_item = 2, pk_gems = 10, pk_lastgem = 16,
              pk_slaves = 17;
constexpr int slavegem = 7;
constexpr int32_t allhumans = -2;
constexpr int32_t superstatturn = 5;   // the turn the participants are listed
constexpr int32_t statinterval = 50;   // turns between the computer players' figures
constexpr int32_t laststatturn = 200;

const char* nationname(int32_t knr) { return nation[knr].name; }

// A message from the host to knr.
int32_t hostmsg(int32_t knr) { return newmsg(-1, knr, 0, 0); }

// The whole of text written to path for keeps; fatal with fail when it
// cannot be.
void keepfile(const char* path, const std::string& text, const char* fail) {
  FILE* f = openforkeeps(path);
  if (!f) fatal(fail);
  if (fwrite(text.data(), 1, text.size(), f) != text.size()) {
    abandonkeeps(f);
    fatal(fail);
  }
  if (!commitkeeps(f)) fatal(fail);
}

// text appended to the line buffer like fprintf.
void addf(std::string& s, const char* format, ...) __attribute__((format(printf, 2, 3)));
void addf(std::string& s, const char* format, ...) {
  char buf[1200];
  va_list a;
  va_start(a, format);
  vsnprintf(buf, sizeof buf, format, a);
  va_end(a);
  s += buf;
}

// The first free treasury slot, -1 when all are taken.
int32_t treasuryslot(const kingdom_t& k) {
  for (int32_t i = 0; i < treasurylen; i++)
    if (k.treasury[i] < 1) return i;
  return -1;
}

}  // namespace

// The turn's start: last turn's replays gone, per-turn counters cleared,
// the magic used rolled, last turn's eliminated nations closed.
void host_init() {
  dbgprint2("%s", dashes35);
  dbgprint2("host: init\n");
  deletevcrs();
  for (land_t& l : land) l.pillagetally = 0;
  highestspellevent = -1;
  magicused = (int16_t)(openroll(6) + 1);
  for (int32_t k = 0; k < maxplayers; k++)
    if (kingdom[k].controller == ctl_eliminatednow) kingdom[k].controller = ctl_eliminated;
  showbattle = 0;
  battlesfought = 0;
}

// A human nation whose kingdom grew by more than its orders explain is
// named to everyone and loses the gain in gold.
void host_cheatcheck() {
  if (gameinfo.gflags & gf_nocheatcheck) return;
  for (int32_t k = 0; k < maxplayers; k++) {
    if (kingdom[k].controller != ctl_human) continue;
    const int32_t d = kdv(k) - kdvbefore[k];
    if (d <= 0) continue;
    for (int32_t r = 0; r < maxplayers; r++)
      t2msg(hostmsg(r),
            "Message from Host\n\n%s had an unexplainable increase of wealth this turn. This is "
            "probably caused by cheating.",
            nationname(k));
    kingdom[k].gold = kingdom[k].gold > d ? kingdom[k].gold - d : 0;
  }
}

// Every computer nation plans its turn; the squad index is built once for
// all of them.
void host_ai() {
  sqindexscope squads;
  for (int32_t k = 0; k < maxplayers; k++)
    if (kingdom[k].controller == ctl_computer) {
      ai_turn(k);
      refreshwaitscreen();
    }
}

// Every letter slot delivered to its recipient, or to every human nation.
void host_messages() {
  dbgprint2("host: messages\n");
  for (int32_t s = 0; s < maxplayers; s++)
    for (int32_t slot = 0; slot < maxpmsgs; slot++) {
      const int32_t r = pmsg[s][slot].precipient;
      if (r >= 0 && r < maxplayers) {
        deliverpmsg(s, slot, r);
      } else if (r == allhumans) {
        for (int32_t k = 0; k < maxplayers; k++)
          if (kingdom[k].controller == ctl_human) deliverpmsg(s, slot, k);
      }
    }
}

// One letter or gift to recipient, with the message that says so.
void deliverpmsg(int32_t sender, int32_t slot, int32_t recipient) {
  const pmsg_t& p = pmsg[sender][slot];
  dbgprint2("  pmsg from %d to %d (type%d attr%d)\n", sender, recipient, p.pkind, (int)p.pamount);
  kingdom_t& k = kingdom[recipient];
  const char* from = nationname(sender);
  const int32_t amount = (int32_t)p.pamount;
  if (p.pkind == pk_letter) {
    t2msg(hostmsg(recipient), "A messenger has arrived from %s.\n\n\n\n%s", from, p.ptext);
  } else if (p.pkind == pk_gold) {
    k.gold += amount;
    t2msg(hostmsg(recipient), "We have received %d gold from %s.", amount, from);
  } else if (p.pkind == pk_item) {
    // A full treasury sends the item back rather than lose one it holds.
    const int32_t i = treasuryslot(k);
    if (i < 0) {
      kingdom_t& back = kingdom[sender];
      const int32_t j = treasuryslot(back);
      dbgprint("  treasury of %d full: item %d back to %d%s\n", recipient, amount, sender,
               j < 0 ? " (full too, lost)" : "");
      if (j >= 0) back.treasury[j] = (int16_t)amount;
      return;
    }
    k.treasury[i] = (int16_t)amount;
    t2msg(hostmsg(recipient), "We have received a magic %s from %s.", item[amount].name, from);
  } else if (p.pkind >= pk_gems && p.pkind <= pk_lastgem) {
    k.kgems[p.pkind - pk_gems] = (int16_t)(k.kgems[p.pkind - pk_gems] + amount);
    t2msg(hostmsg(recipient), "We have received %d %s gems from %s.", amount,
          pathname[p.pkind - pk_gems], from);
  } else if (p.pkind == pk_slaves) {
    k.kgems[slavegem] = (int16_t)(k.kgems[slavegem] + amount);
    t2msg(hostmsg(recipient), "We have received %d blood slaves from %s.", amount, from);
  }
}

// The super host's figures of the computer players, appended to
// "superstats.txt" in the current directory on the turns that have them.
void host_addstats(const char* gamename) {
  if (!superhost) return;
  dbgprint2("host: addstats\n");
  std::string add;
  if (turnnbr == superstatturn) {
    addf(add, "Participating nations in game '%s'\n", gamename);
    for (int32_t k = 0; k < maxplayers; k++)
      if (kingdom[k].controller == ctl_computer)
        addf(add, "%s (ai %d)\n", nationname(k), kingdom[k].ailevel);
    add += dashes40;
  } else if (turnnbr > 0 && turnnbr % statinterval == 0 && turnnbr <= laststatturn) {
    addf(add, "Stats turn %d for game '%s'\n", turnnbr, gamename);
    for (int32_t k = 0; k < maxplayers; k++) {
      if (kingdom[k].controller != ctl_computer) continue;
      const char* n = nationname(k);
      addf(add, strlen(n) < 7 ? "%s \t\t provinces %d \t inc %d\n" : "%s \t provinces %d \t inc %d\n",
           n, nbroflands(k), getkinc(k));
    }
    add += dashes40;
  } else {
    return;
  }
  constexpr const char* path = "superstats.txt";
  std::string old;
  if (access(path, F_OK) == 0) {
    FILE* f = openforreading(path);
    if (!f) fatal("error opening superstats.txt");
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0) old.append(buf, n);
    fclose(f);
  }
  keepfile(path, old + add, "error opening superstats.txt");
}

// Who played the turn just resolved, into the game's "stats.txt".
void writestatfile(const char* gamename) {
  std::string s;
  addf(s, "Statistics for game '%s' turn %d\n\n", gamename, turnnbr);
  for (int32_t k = 0; k < maxplayers; k++) {
    const int32_t c = kingdom[k].controller;
    if (c == ctl_human)
      addf(s, orderstaken[k] ? "%s played this turn\n" : "%s didn't play this turn\n", nationname(k));
    else if (c == ctl_computer)
      addf(s, "%s is computer controlled\n", nationname(k));
  }
  char path[pathlen + 300];
  if (snprintf(path, sizeof path, "%s/%s/stats.txt", savepath, gamename) >= (int)sizeof path)
    fatal("error creating statfile");
  keepfile(path, s, "error creating statfile");
}
