// The steps of cng for one nation: the start province, the god, the start
// forces and sites, the extra provinces, the stores and the god check.
#include <cstdio>
#include <cstring>
#include <vector>

#include "core/capacity.h"
#include "core/create.h"
#include "core/msg.h"
#include "core/province.h"
#include "core/records.h"
#include "core/rnd.h"
#include "core/runtime.h"
#include "core/spells.h"
#include "core/tables.h"
#include "core/textutil.h"
#include "host/pretender.h"
#include "world/godfile.h"
#include "world/mapfile.h"
#include "world/newgame.h"
#include "world/randgod.h"
#include "world/startarmy.h"

namespace {

// The first two are feature keys that homesiteof turns into sites; the third makes setupstart drop
// the nation's own home sites.
constexpr int32_t hometheme_site = 52, hometheme_richsite = 100, feat_nohomesites = 55;
// Victory points sit in the low three bits of the field, so 7 is the most they can hold.
constexpr int32_t maxcapitalvp = 7;
constexpr int32_t vk_points = 1;

int32_t issea(int32_t lnr) { return (landgeo[lnr].terrain & ter_sea) != 0; }
int32_t ofkind(int32_t lnr, int32_t kind) { return kind == 0 ? !issea(lnr) : kind == 1 ? issea(lnr) : 1; }
// A negative owner is an independent province. The special side, specialknr, counts as an owner as
// well.
int32_t ownedbyside(int32_t lnr) { return land[lnr].owner >= 0 && land[lnr].owner <= specialknr; }

// A random neighbour of the province, -1 none.
int32_t randomnbor(int32_t lnr) {
  if (lnr < 1 || lnr >= maxlands) return -1;
  // The neighbour list is packed and ends at the first zero, so n is its length and rnd(n) picks a
  // filled slot. No neighbours gives -1, which extrastartlands treats as a bad step.
  int32_t n = 0;
  while (n < landnbrs && landgeo[lnr].nbrs[n]) n++;
  return n ? landgeo[lnr].nbrs[rnd(n)] : -1;
}

// Why candidate c is refused for kingdom k at try t, 0 accepted.
int32_t startrefusal(int32_t k, int32_t c, int32_t t, int32_t special) {
  // The numbers appear in the debug line of setupstartland. Tests 1 to 4 bind even a map's fixed
  // start; 5 to 7 apply only to drawn candidates.
  if (ownedbyside(c)) return 1;
  if (landgeo[c].mapx < 1 || landgeo[c].mapy < 1) return 2;
  const int32_t seanation = isseanation(k);
  if (!issea(c) && seanation) return 3;
  if (issea(c) && !seanation) return 4;
  if (special) return 0;
  // The -1 looks across land and sea alike, so until try 4000 no direct neighbour may be owned.
  if (t < 4000 && startreach(c, 1, -1)) return 5;
  // The distance shrinks by whole division: try 0 asks for 8 free steps, try 50 for 4, try 100 for
  // 2, try 200 for 1. From try 400 it is 0, which tests only the candidate itself, already known
  // to be unowned.
  if (t < 1000 && startreach(c, 8 / (t / 50 + 1), issea(c) ? 1 : 0)) return 6;
  if (landgeo[c].terrain & ter_nostart) return 7;
  return 0;
}

// The province becomes kingdom k's capital.
void takecapital(int32_t k, int32_t c) {
  dbgprint("nation %d  start land %d, geo.spec %d\n", k, c, (int)landgeo[c].terrain);
  // Comes first, so that the capital's fields below are set on the cleared-out province and not
  // undone.
  killand(c);
  land_t& l = land[c];
  l.owner = l.fortholder = static_cast<int8_t>(k);
  if (!nohomelandnames) mystrncpy(l.name, nation[k].name, namelen);
  l.vyrowner = static_cast<int8_t>(k);
  l.vyrstrength = 1;
  l.defence = capitaldefence;
  // Fort 1 is a placeholder: the home fort is known only after setupgod, and setupstart then
  // replaces both fort and siegedef.
  l.fort = 1;
  l.siegedef = fort[1].def;
  l.lab = l.temple = 1;
  kingdom[k].capital = static_cast<int16_t>(c);
  capitalpop(c);
}

// Appends site s to the capital's first free slot, known.
void homesite(int32_t c, int32_t s) {
  for (int32_t i = 0; i < landsites; i++) {
    if (land[c].sites[i] != 0) continue;
    land[c].sites[i] = static_cast<int16_t>(s);
    land[c].knownfeature[i] = 1;
    return;
  }
}

int32_t sitecount(int32_t c) {
  int32_t n = 0;
  for (int32_t i = 0; i < landsites; i++) n += land[c].sites[i] != 0;
  return n;
}

// A home-site pair's site, 0 none.
int32_t homesiteof(int32_t kind, int32_t v) {
  if (kind == hometheme_site) return v;
  // The richness setting shifts the site number: value 30 at richness 2 gives site 32.
  if (kind == hometheme_richsite) return v + gameinfo.richness;
  return 0;
}

void newsite(int32_t c, int32_t s) {
  // Site 0, the answer for a feature that is no home site, is dropped here, so callers can pass
  // every pair through. A number out of range or a full province is dropped too.
  if (s > 0 && s < maxsites && sitecount(c) < landsites) homesite(c, s);
}

}  // namespace

// Searches outward ring by ring: ring holds the provinces found at the current distance and next
// collects those one step further. At depth 0 only lnr itself is tested.
int32_t startreach(int32_t lnr, int32_t depth, int32_t kind) {
  if (lnr < 1 || lnr > highestland || lnr >= maxlands || !ofkind(lnr, kind)) return 0;
  if (ownedbyside(lnr)) return 1;
  std::vector<uint8_t> seen(maxlands, 0);
  std::vector<int32_t> ring{lnr}, next;
  seen[lnr] = 1;
  for (int32_t d = 0; d < depth && !ring.empty(); d++) {
    next.clear();
    for (int32_t l : ring)
      for (int32_t j = 0; j < landnbrs && landgeo[l].nbrs[j]; j++) {
        const int32_t n = landgeo[l].nbrs[j];
        // The kind is tested before the owner, so an owned province of the other kind neither
        // counts nor is crossed.
        if (n < 1 || n > highestland || n >= maxlands || seen[n] || !ofkind(n, kind)) continue;
        if (ownedbyside(n)) return 1;
        seen[n] = 1;
        next.push_back(n);
      }
    ring.swap(next);
  }
  return 0;
}

void capitalpop(int32_t lnr) {
  fatalif(lnr < 1 || lnr >= maxlands, "capitalpop: bad lnr");
  // A roll of 50 gives 3000, which is 30000 people.
  land[lnr].population = static_cast<uint16_t>(roll(100) + capitalpopbase);
  land[lnr].resbonus = capitalresbonus;
}

void copygodpaths(int32_t knr) {
  fatalif(knr < 0 || knr >= maxkingdoms, "copygodpaths: bad knr");
  // king_cnr must already be set; setupgod stores it just before calling.
  const int32_t c = kingdom[knr].king_cnr;
  fatalif(c < 0 || c >= maxcoms, "copygodpaths: bad knr");
  for (int32_t p = 0; p < 10; p++) kingdom[knr].godpaths[p] = com[c].paths[p];
}

// The specstart first, then the start list, then any province; the reach
// tests fall away as the tries grow.
int32_t setupstartland(int32_t k) {
  for (int32_t t = 0;; t++) {
    int32_t c;
    // The fixed start gets one chance, at try 0. If it is refused, drawing begins with try 1.
    const int32_t special = t == 0 && specstart[k] > 0;
    if (special) {
      c = specstart[k];
      dbgprint("specstart %d %d\n", k, c);
    } else if (t < 5000 && highstart >= 0) {
      c = startlands[rnd(highstart + 1)];
    } else {
      c = rnd(highestland) + 1;
    }
    // Map data supplies some candidates, so the number is clamped to 1..highestland before
    // startrefusal indexes with it.
    if (c > highestland) c = highestland;
    if (c < 1) c = 1;
    const int32_t bad = startrefusal(k, c, t, special);
    if (!bad) {
      takecapital(k, c);
      return 1;
    }
    // Only the first three tries and the last few are logged, which keeps a long search from
    // flooding the log.
    if (t < 3 || t > 9990)
      dbgprint2("Hard to find start for pl %d, %d(geo%d), bad %d\n", k, c, (int)landgeo[c].terrain, bad);
    if (t > starttries) {
      mystrncpy(newgameerror, "can't find a valid starting province", sizeof newgameerror);
      return 0;
    }
  }
}

int32_t setupgod(int32_t k, const char* dir) {
  kingdom_t& kg = kingdom[k];
  int32_t c;
  if (kg.controller == ctl_human) {
    dbgprint("Load user created god (net %d)\n", strcmp(dir, goddir) != 0);
    int32_t fortnr = 0;
    c = readgodfile(dir, k, &fortnr);
    if (c < 0) {
      mystrncpy(newgameerror, godfileerror, sizeof newgameerror);
      return 0;
    }
    // readgodfile hands the fort back through fortnr, while randgod stores homefort itself; hence
    // only this branch sets it.
    kg.homefort = static_cast<int16_t>(fortnr);
    kg.king_cnr = static_cast<int16_t>(c);
  } else {
    dbgprint("Creating random god player %d level %d\n", k, kg.ailevel);
    // The design points grow with the AI level: level 1 gives (1 + 9) * 50 = 500, level 3 gives
    // 600.
    c = randgod(k, (kg.ailevel + 9) * 50);
    if (c < 0) {
      mystrncpy(newgameerror, randgoderror, sizeof newgameerror);
      return 0;
    }
  }
  unit_t& u = unit[com[c].unr];
  u.ben2 |= ben2_god;
  u.owner = static_cast<int8_t>(k);
  // Needs the capital, so setupstartland must have run for this nation.
  u.lnr = u.home = kg.capital;
  mystrncpy(kg.godname, com[c].name, namelen);
  kg.kspare2 = 1;
  kg.prophet = -1;
  kg.king_cnr = static_cast<int16_t>(c);
  // Must follow the king_cnr line, since copygodpaths finds the god through it.
  copygodpaths(k);
  return 1;
}

void setupstart(int32_t k) {
  dbgprint("Init fort\n");
  dbgprint("populate kingdom %d\n", k);
  const int32_t c = kingdom[k].capital;
  fatalif(c < 1 || c >= maxlands, "setupstart: bad capital");
  land_t& l = land[c];
  const int32_t hf = kingdom[k].homefort;
  fatalif(hf < 0 || hf >= maxforts, "setupstart: bad fort");
  l.fort = static_cast<int8_t>(hf);
  l.siegedef = fort[hf].def;
  defspellbook(k);
  // Emptied so that the home sites fill the slots from 0 on. Slot 0 is then marked known whether
  // or not a site lands there.
  for (int32_t i = 0; i < landsites; i++) l.sites[i] = 0, l.knownfeature[i] = 0;
  l.knownfeature[0] = 1;
  startforces(k);
  // The limit keeps the increment inside the low three bits: 6 becomes 7, but 7 would carry into
  // the bits above.
  if ((gameinfo.gflags & gf_capitalvp) && gameinfo.victorykind == vk_points && (l.victorypoints & 7) < maxcapitalvp)
    l.victorypoints++;
  const nation_t& n = nation[k];
  for (int32_t i = 0; i < 15; i++) newsite(c, homesiteof(static_cast<int32_t>(n.featk[i]), n.featv[i]));
  // Wipes only what the nation's own features just added. The theme's sites come after this and
  // remain.
  if (getfeat(k, feat_nohomesites) > 0)
    for (int32_t i = 0; i < landsites; i++) l.sites[i] = 0, l.knownfeature[i] = 0;
  const int32_t row = vyr[k].specvyr;
  fatalif(row < 0 || row >= maxspecvyr, "setupstart: bad theme");
  for (int32_t i = 0; i < 18; i++) newsite(c, homesiteof(specvyr[row].featk[i], specvyr[row].featv[i]));
  dbgprint2("Populate done\n");
}

// One walk per nation and pass: back to the capital at a bad step, the
// first independent province reached is taken.
void extrastartlands() {
  // The capital counts as the first province, so passes start at 2: a setting of 3 gives up to two
  // extra provinces. Nations take turns, one province each per pass.
  for (int32_t pass = 2; pass <= gameinfo.startprov; pass++)
    for (int32_t k = 0; k < maxplayers; k++) {
      if (kingdom[k].controller <= 0) continue;
      const int32_t cap = kingdom[k].capital;
      int32_t at = cap;
      // A nation that finds nothing in its 1000 steps goes without a province in this pass.
      for (int32_t step = 0; step < startwalk; step++) {
        const int32_t n = randomnbor(at);
        // A step is bad with no neighbour, into another nation's province, into sea for a land
        // nation, or into a province with victory points.
        if (n < 1 || (land[n].owner >= 0 && land[n].owner < maxplayers && land[n].owner != k) ||
            (issea(n) && !isseanation(k)) || (land[n].victorypoints & 7)) {
          at = cap;
          continue;
        }
        // Own provinces are crossed, so later passes can reach land beyond those already taken.
        if (land[n].owner == k) {
          at = n;
          continue;
        }
        killand(n);
        land[n].owner = land[n].fortholder = static_cast<int8_t>(k);
        land[n].defence = static_cast<int8_t>(roll(10));
        break;
      }
    }
}

void startstores() {
  for (int32_t k = 0; k < maxplayers; k++) {
    kingdom_t& kg = kingdom[k];
    if (kg.controller <= 0) continue;
    // Richness 3 gives 600 gold.
    kg.gold = gameinfo.richness * startgoldper;
    if (kg.capital >= 1 && kg.capital < maxlands)
      memcpy(land[kg.capital].scales, vyr[k].scales, sizeof vyr[k].scales);
    // Adds to the gems already there instead of replacing them.
    for (int32_t p = 0; p < 8; p++) kg.kgems[p] = static_cast<int16_t>(kg.kgems[p] + visinc(k, p));
    for (const char* story : {"start story 1", "start story 2"}) {
      const int32_t n = newmsg(-1, k, msg_plain, 0);
      const int32_t d = getdescr("%s", story);
      // A story without a description leaves its message without text.
      if (d > 0) t2msg(n, "%s", descr[d]);
    }
  }
}

void cheatcheck() {
  if (gameinfo.gflags & gf_nocheatcheck) return;
  for (int32_t k = 0; k < maxplayers; k++) {
    // fg returning zero passes the god; a human nation with another result is reported to every
    // nation slot and then reduced.
    if (kingdom[k].controller != ctl_human || !fg(k, -1)) continue;
    for (int32_t r = 0; r < maxplayers; r++) {
      const int32_t n = newmsg(-1, r, msg_plain, 0);
      t2msg(n,
            "%s has cheated\n\n%s has a God that is too powerful considering the current Zazeroved UZ "
            "rules. This might be caused by cheating or by using the wrong mod when designing the God. "
            "The offending God has been reduced in power.",
            nation[k].name, nation[k].name);
    }
    const int32_t c = kingdom[k].king_cnr;
    fatalif(c < 0 || c >= maxcoms || com[c].unr < 0, "cng: bad c");
    // Both copies of the levels are cleared together, so the commander and the kingdom still
    // agree.
    for (int32_t p = 0; p < 8; p++) com[c].paths[p] = kingdom[k].godpaths[p] = 0;
    unit[com[c].unr].type = mon_archmage;
  }
}
