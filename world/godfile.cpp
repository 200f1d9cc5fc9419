/*
 * Saves a designed god as one game file and loads it back into the live unit, commander and vyr
 * tables. The writer puts out unit, commander, vyr record, fort and end mark in a fixed order, and
 * the reader takes them in that same order. Loading runs in stages: header, checksum, a trial read
 * into the slots just above the highest used ones, then the range checks on the design. The slots
 * are linked, owned and counted only after the last check passes; a failure after the trial read
 * undoes it.
 */
#include "world/godfile.h"

#include <cstdio>
#include <cstring>

#include "core/capacity.h"
#include "core/files.h"
#include "core/gamefile.h"
#include "core/recio.h"
#include "core/records.h"
#include "core/runtime.h"
#include "core/serial.h"
#include "core/tables.h"
#include "core/textutil.h"
#include "host/pretender.h"

char godfileerror[300];

void writegodfile(const char* dir, int32_t nation, int32_t cnr, int32_t v, int32_t fortnr,
                  const char* password) {
  fatalif(nation < 0 || nation >= maxplayers, "writegodfile: bad nation");
  fatalif(cnr < 0 || cnr >= maxcoms || com[cnr].unr < 0, "writegodfile: bad cnr");
  FILE* f = createfileheader(dir, godfilegame, 0, 0, nation, password ? password : "", 0);
  put_unit(com[cnr].unr, f);
  put_com(cnr, f);
  put_vyr(v, f);
  fputint(fortnr, f);
  fputint(godfilemark, f);
  closegamefile(f, 1);
}

namespace {

int32_t refusegod(const char* text) {
  mystrncpy(godfileerror, text, sizeof godfileerror);
  return -1;
}

// "corrupted newlord file" with the reason in the log.
int32_t badgod(int32_t k, const char* why) {
  // The exact reason goes to the log only; godfileerror gets the one general text for every such
  // refusal.
  dbgprint("god file of nation %d refused: %s\n", k, why);
  return refusegod(godcorrupt);
}

// Why the design read into unit u, commander c and vyr k is out of range, or null.
const char* designfault(int32_t k, int32_t u, int32_t c, int32_t fortnr) {
  const unit_t& un = unit[u];
  const com_t& cm = com[c];
  if (un.type < 1 || un.type >= nbrofmonsters()) return "form outside the monster table";
  if (un.hp < 1) return "dead god";
  if (cm.vyrstr < 1 || cm.vyrstr > 10) return "Vyrlance strength outside 1..10";
  for (int32_t p = 0; p < 10; p++)
    if (cm.paths[p] < 0 || cm.paths[p] > 10) return "path level outside 0..10";
  for (int32_t s = 0; s < 6; s++)
    if (vyr[k].scales[s] < -3 || vyr[k].scales[s] > 3) return "scale outside -3..3";
  const int32_t row = vyr[k].specvyr;
  // The range test on row must stay first, because specvyr[row] is indexed in the same condition.
  if (row < 0 || row >= specvyrrows() || specvyr[row].points < 0) return "theme outside the table";
  if (!specvyrok(k, k, row)) return "theme not open to the nation";
  if (fortnr < 0 || fortnr >= maxforts || !fortallowed(k, fortnr)) return "castle not open to the nation";
  // Empty is 0 for an item slot but -1 for a squad slot, so the two loops compare with different
  // values.
  for (int16_t i : cm.items)
    if (i != 0) return "items on the god";
  for (int16_t s : cm.squads)
    if (s != -1) return "squads on the god";
  return nullptr;
}

}  // namespace

// Header and checksum first, then the records into new slots.
int32_t readgodfile(const char* dir, int32_t k, int32_t* fortout) {
  godfileerror[0] = 0;
  fatalif(k < 0 || k >= maxplayers, "readgodfile: bad k");
  dbgprint("load god %d (%s)\n", k, nation[k].name);
  int32_t turn = 0;
  char pass[passlen];
  FILE* f = readfileheader(dir, 0, -1, 0, k, &turn, pass);
  if (!f) return refusegod(godnofile);
  dbgprint("Loaded\n");
  char path[maxpath];
  if (!gamefilepath(path, sizeof path, dir, k, 0) || !checkcrc(path)) {
    fclose(f);
    char text[200];
    snprintf(text, sizeof text, godbadcrc, nation[k].name);
    return refusegod(text);
  }
  // An intact file can still belong elsewhere, so a good checksum alone is not enough.
  if (lastheaderrealm != k || gnumber != godfilegame) {
    fclose(f);
    return badgod(k, "another nation's or game's file");
  }
  const int32_t u = highestunit + 1, c = highestcom + 1;
  if (u >= maxunits || c >= maxcoms) {
    fclose(f);
    return badgod(k, "no room for the god");
  }
  // Failure flags left by an earlier read would otherwise count against this file in the test
  // after the last field.
  clearreadfail();
  clearrecfail();
  const int32_t oldunit = highestunit, oldcom = highestcom;
  int ok = get_unit(u, f) && get_godcom(c, f);
  // The vyr record is read over nation k's own record, not into a new slot, so the old one is
  // copied for the rollback below.
  vyr_t keep = vyr[k];
  if (ok) {
    dbgprint("Get Vyrlance\n");
    ok = get_vyr(k, f);
  }
  const int32_t fortnr = fgetint(f);
  const int32_t mark = fgetint(f);
  ok = ok && !recfail && readok();
  fclose(f);
  // A failed read is tested before the mark, since the mark means nothing once the reading has
  // gone wrong.
  const char* fault = !ok ? "it ends early or a record is damaged" : mark != godfilemark ? "no end mark" : nullptr;
  if (!fault) {
    com[c].unr = static_cast<int16_t>(u);
    fault = designfault(k, u, c, fortnr);
  }
  if (fault) {
    clearunit(u);
    clearcom(c);
    vyr[k] = keep;
    highestunit = oldunit;
    highestcom = oldcom;
    return badgod(k, fault);
  }
  highestunit = u;
  highestcom = c;
  unit[u].cnr = c;
  unit[u].owner = static_cast<int8_t>(k);
  // The password is copied only now, so a refused file leaves the nation's password as it was.
  mystrncpy(passwords[k], pass, passlen);
  *fortout = fortnr;
  return c;
}
