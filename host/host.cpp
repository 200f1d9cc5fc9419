#include "host/host.h"

#include <chrono>
#include <cstdio>
#include <cstring>

#include "battle/setup.h"
#include "battle/state.h"
#include "core/capacity.h"
#include "core/config.h"
#include "core/create.h"
#include "core/gamefile.h"
#include "core/memory.h"
#include "core/msg.h"
#include "core/options.h"
#include "core/rules.h"
#include "core/runtime.h"
#include "core/serial.h"
#include "core/textutil.h"
#include "core/turnfiles.h"
#include "host/phases.h"
#include "host/progress.h"
#include "host/sanity.h"
#include "mods/mods.h"

spellevent_t spellevents[maxspellevents];
int32_t highestspellevent = -1;
int16_t magicused = 0;
int16_t orderstaken[maxplayers];
int32_t kdvbefore[maxplayers];
int32_t battlesfought = 0;
hosttime_t hosttime;

namespace {

// One phase of the turn: the consistency check runs before it when check is set.
struct phase_t {
  void (*run)(const char* gamename);
  int check;
  const char* name;  // named by the world check
};

// The phases in the order the host runs them.
const phase_t phases[] = {
    {[](const char*) { host_init(); }, 1, "host_init"},
    {[](const char*) { host_cheatcheck(); }, 0, "host_cheatcheck"},
    {[](const char*) { host_winners(); }, 0, "host_winners"},
    {[](const char*) { host_ai(); }, 0, "host_ai"},
    {[](const char*) { host_buildarmies(); }, 1, "host_buildarmies"},
    {[](const char*) { host_messages(); }, 1, "host_messages"},
    {[](const char*) { host_research(); }, 1, "host_research"},
    {[](const char*) { h_train(); }, 0, "h_train"},
    {[](const char*) { host_makeitems(); }, 0, "host_makeitems"},
    {[](const char*) { host_preach(); }, 0, "host_preach"},
    {[](const char*) { host_c(); }, 0, "host_c"},
    {[](const char*) { host_se(); }, 0, "host_se"},
    {[](const char*) { host_app(); }, 0, "host_app"},
    {[](const char*) { host_reb(); }, 0, "host_reb"},
    {[](const char*) { host_b(); }, 0, "host_b"},
    {[](const char*) { luck(); }, 0, "luck"},
    {[](const char*) { host_horrorattacks(); }, 1, "host_horrorattacks"},
    {[](const char*) { host_assassin(); }, 1, "host_assassin"},
    {[](const char*) { host_move(); }, 1, "host_move"},
    {[](const char*) { host_ench(turnnbr); }, 1, "host_ench"},
    {[](const char*) { host_magicitems(); }, 1, "host_magicitems"},
    {[](const char*) { host_destealth(); }, 1, "host_destealth"},
    {[](const char*) { build(); }, 1, "build"},
    {[](const char*) { host_conscription(); }, 1, "host_conscription"},
    {[](const char*) { comstuff(); }, 1, "comstuff"},
    {[](const char*) { h_inc(); }, 1, "h_inc"},
    {[](const char*) { host_starve(); }, 1, "host_starve"},
    {[](const char*) { host_upkeep(); }, 1, "host_upkeep"},
    {[](const char*) { h_sd(); }, 1, "h_sd"},
    {[](const char*) { host_scales(); }, 1, "host_scales"},
    {[](const char*) { host_vyrlancefx(); }, 1, "host_vyrlancefx"},
    {[](const char*) { host_hybrids(); }, 1, "host_hybrids"},
    {[](const char*) { host_featfx(); }, 1, "host_featfx"},
    {[](const char*) { host_deadeater(); }, 1, "host_deadeater"},
    {[](const char*) { host_battles(); }, 1, "host_battles"},
    {[](const char*) { hallelujah(); }, 1, "hallelujah"},
    {[](const char*) { hostm(turnnbr); }, 1, "hostm"},
    {[](const char*) { host_heroes(); }, 1, "host_heroes"},
    {[](const char*) { host_fortholders(); }, 1, "host_fortholders"},
    {[](const char*) { host_spy(); }, 1, "host_spy"},
    {[](const char*) { hl(); }, 1, "hl"},
    {[](const char*) { host_scorelist(); }, 1, "host_scorelist"},
    {[](const char*) { updateendstats(turnnbr); }, 1, "updateendstats"},
    {[](const char*) { host_finalscores(); }, 1, "host_finalscores"},
    {[](const char*) { host_becomehero(); }, 1, "host_becomehero"},
    {[](const char*) { host_upditemsinplay(); }, 1, "host_upditemsinplay"},
    {[](const char*) { host_aftermath(turnnbr); }, 1, "host_aftermath"},
    {[](const char* g) { host_addstats(g); }, 0, "host_addstats"},
};
static_assert(sizeof phases / sizeof phases[0] == 48);
constexpr int aiphase = 3;  // host_ai

// Nanoseconds since t.
int64_t nanosince(std::chrono::steady_clock::time_point t) {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - t)
      .count();
}

constexpr const char* dashes35 = "-----------------------------------\n";

// The world file read into the reset world: its game number. Fatal with
// the header's or the body's reason; nothing is written before this.
int32_t readworld(const char* gamename, int32_t turn) {
  int32_t fileturn = 0;
  char pass[passlen];
  FILE* f = readfileheader(gamename, 0, -1, 1, -1, &fileturn, pass);
  if (!f) {
    if (rfherror == rfhnotgamefile) fatal("no Duzovodoz file");
    if (rfherror == rfhwronggame) fatal("wrong gnumber");
    fatal("no fatherland file found");
  }
  dbgprint2("hosting from turn nbr %d to turn nbr %d (turnnbr %d)\n", fileturn, fileturn + 1, turn);
  turnnbr = fileturn;
  const int32_t gamenbr = gnumber;
  if (!getfather(f)) {
    fclose(f);
    char msg[300];
    snprintf(msg, sizeof msg, "damaged world file: %s", readfail);
    fatal(msg);
  }
  fclose(f);
  mystrncpy(masterpass, filemasterpass, passlen);
  return gamenbr;
}

// 1 when nation knr sends orders this turn.
int32_t sendsorders(int32_t knr) {
  const int32_t c = kingdom[knr].controller;
  return c == ctl_human || (c == ctl_computer && comptrn);
}

// Every nation's orders file taken in or answered.
void intake(const char* gamename, int32_t gamenbr) {
  for (int32_t k = 0; k < maxplayers; k++) {
    orderstaken[k] = 0;
    if (sendsorders(k)) orderstaken[k] = (int16_t)takeorders(gamename, gamenbr, k);
    refreshwaitscreen();
  }
  dbgprint2("  ....\n");
}

// Nation knr's turn file written whole under its temporary name (the open
// file), or null: none when it no longer plays.
FILE* writeturnfile(const char* gamename, int32_t gamenbr, int32_t knr) {
  const int32_t c = kingdom[knr].controller;
  dbgprint2("kingdom %d controller %d\n", knr, c);
  if (c == ctl_human || c == ctl_eliminatednow || (c == ctl_computer && comptrn)) {
    FILE* f = createfileheader(gamename, gamenbr, turnnbr + 1, 1, knr, passwords[knr], 0);
    putturndata(knr, f);
    finishgamefile(f, 1);
    return f;
  }
  return nullptr;
}

// Nation knr's old turn file removed when it no longer plays.
void removeturnfile(const char* gamename, int32_t knr) {
  const int32_t c = kingdom[knr].controller;
  if (c == ctl_eliminated || (c == ctl_computer && !comptrn)) {
    char path[pathlen + 300];
    if (gamefilepath(path, sizeof path, gamename, knr, 1)) remove(path);
  }
}

// The next turn: every turn file and the world file written whole under
// temporary names, the score page and statistics, then the turn files
// renamed into place and the world file last, so a stop before that leaves
// the old turn whole, and the old world in force until the last rename.
void writenextturn(const char* gamename, int32_t gamenbr) {
  host_bugcheck(bugcheck_all);
  const auto started = std::chrono::steady_clock::now();
  refreshwaitscreen();
  FILE* turnfiles[maxplayers] = {};
  for (int32_t k = 0; k < maxplayers; k++) {
    turnfiles[k] = writeturnfile(gamename, gamenbr, k);
    refreshwaitscreen();
  }
  if (scoredump) writescorepage(gamename, turnnbr);
  if (statfile) writestatfile(gamename);
  FILE* f = createfileheader(gamename, gamenbr, turnnbr + 1, 1, -1, worldfileword, 0);
  putfather(f);
  finishgamefile(f, 0);
  for (FILE* t : turnfiles)
    if (t) commitgamefile(t);
  commitgamefile(f);
  for (int32_t k = 0; k < maxplayers; k++) removeturnfile(gamename, k);
  hosttime.files = nanosince(started);
  refreshwaitscreen();
  dbgprint2("%s", dashes35);
}

}  // namespace

// One turn of the game: read, take in, run the phases, write.
void host(const char* gamename, int32_t turn) {
  fadeoutall();
  startwaitscreen("Generating new turn", 1);
  refreshwaitscreen();
  resetgame(1);
  mymemcheckall();
  unitkiller = battlekill;
  mapmovecheck = mapmove;
  const int32_t gamenbr = readworld(gamename, turn);

  refreshwaitscreen();
  EnableGameInfoMods();
  // A mod the game carries is refused: the turn is not hosted, nothing is written.
  if (!applymods()) fatal(moderrorline);
  clearmsgs();
  for (int32_t k = 0; k < maxplayers; k++)
    kdvbefore[k] = kingdom[k].controller == ctl_human ? kdv(k) : 0;

  hosttime = {};
  intake(gamename, gamenbr);
  if (worldchecks) worldcheck("intake");
  for (const phase_t& p : phases) {
    if (p.check) host_bugcheck(dbglevel);
    const auto started = std::chrono::steady_clock::now();
    p.run(gamename);
    if (p.run == phases[aiphase].run) hosttime.ai = nanosince(started);
    if (worldchecks) worldcheck(p.name);
    refreshwaitscreen();
  }
  writenextturn(gamename, gamenbr);
  endwaitscreen();
  mymemcheckall();
}
