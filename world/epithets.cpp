/*
 * Builds a god's title by drawing random rows of the epithet table until enough of them fit. For
 * each draw ge compares the row's rank with a falling threshold, lets epitetok test its
 * conditions, takes its groups with epitetmark and joins the expanded text to the title in the
 * owner's vyr record. The groups taken and the rows given are kept in file-level arrays, so what
 * epitetok answers depends on the draws before it. Groups from runepitetgroups up stay taken from
 * one god to the next until clearepitetgroups.
 */
#include "world/epithets.h"

#include <cstdio>
#include <cstring>

#include "core/abilities.h"
#include "core/combat.h"
#include "core/paths.h"
#include "core/records.h"
#include "core/rnd.h"
#include "core/runtime.h"
#include "core/tables.h"
#include "core/textutil.h"

namespace {

int16_t groupstaken[epitetgroups];
int16_t godepitets[maxgodepitets];   // rows given to the current god, -1 free

// Title words by sex (0 male, 1 female); nation 15 has its own.
constexpr int32_t titlenation = 15;
const char* const titlewords[2][2][5] = {
    {{"God", "Lord", "King", "Prince", "Master"}, {"God", "Lord", "Emperor", "Minister", "Master"}},
    {{"Goddess", "Lady", "Queen", "Princess", "Mistress"},
     {"Goddess", "Lady", "Empress", "Minster", "Mistress"}},
};

// Testing and taking a group both go through this, so an out-of-range number means the same slot
// in both: -3 is group 0, 25 is group 19.
int32_t clampgroup(int32_t v) { return v < 0 ? 0 : v >= epitetgroups ? epitetgroups - 1 : v; }

// The unit and owner of cnr for the two row functions, checked.
int32_t checkrow(int32_t cnr, int32_t row, const char* badcnr, const char* badep, const char* badunr,
                 const char* badplayer) {
  // Each index is checked before it is used to read the next record: commander, then unit, then
  // owner.
  fatalif(cnr < 0 || cnr >= maxcoms, badcnr);
  fatalif(row < 0 || row >= maxepitets, badep);
  const int32_t unr = com[cnr].unr;
  fatalif(unr < 0 || unr >= maxunits, badunr);
  fatalif(unit[unr].owner < 0 || unit[unr].owner >= maxvyr, badplayer);
  return unr;
}

// 1 when flag state matches a 0/1 condition; other values set none.
int32_t flagcond(int32_t v, uint32_t flags, uint32_t bit) {
  if (v == 1) return (flags & bit) != 0;
  if (v == 0) return (flags & bit) == 0;
  return 1;
}

// One condition of a row for the god.
int32_t condholds(int32_t k, int32_t cnr, int32_t unr, int32_t kind, int32_t v) {
  const uint32_t fl = monster[unit[unr].type].flags;
  const vyr_t& vr = vyr[unit[unr].owner];
  // The kind carries the path: 1003 with v 2 asks for level 2 or more in path 3.
  if (kind >= ek_path && kind < ek_path + 8) return getpathlevel(cnr, kind - ek_path) >= v;
  if (kind >= ek_elements && kind <= ek_allpaths) {
    // Elements are paths 0 to 3 and sorceries 4 to 7; one path below v fails the condition.
    const int32_t from = kind == ek_sorceries ? 4 : 0, to = kind == ek_elements ? 4 : 8;
    for (int32_t p = from; p < to; p++)
      if (getpathlevel(cnr, p) < v) return 0;
    return 1;
  }
  // A scale condition has a kind for each direction: 2002 with v 2 needs scale 2 at 2 or more,
  // 2102 with v 2 needs it at -2 or less.
  if (kind >= ek_scaleup && kind < ek_scaleup + 6) return vr.scales[kind - ek_scaleup] >= v;
  if (kind >= ek_scaledown && kind < ek_scaledown + 6) return vr.scales[kind - ek_scaledown] <= -v;
  switch (kind) {
    case ek_vyr: return com[cnr].vyrstr >= v;
    case ek_male:
      if (v == 1) return !(fl & mf_female);
      if (v == 0) return (fl & mf_female) != 0;
      return 1;
    case ek_nation: return k == v;
    case ek_group: return !groupstaken[clampgroup(v)];
    case ek_fear: return getunitfx(unr, ab_fear, 0) >= v;
    case ek_awe: return getunitfx(unr, ab_awe, 0) >= v;
    case ek_strength: return getstr(unr) >= v;
    case ek_undead: return flagcond(v, fl, mf_undead);
    case ek_demon: return flagcond(v, fl, mf_demon);
    case ek_immortal: return flagcond(v, fl, mf_immortal);
    case ek_immobile: return flagcond(v, fl, mf_immobile);
    case ek_inanimate: return flagcond(v, fl, mf_inanimate);
    // An unknown kind holds, so it does not bar the row.
    default: return 1;
  }
}

// The row's text with its title word and pronoun in place.
void epitettext(const char* src, int32_t female, int32_t k, char* out) {
  char t[epitettextlen];
  mystrncpy(t, src, sizeof t);
  // The word is drawn even when the text has no place for it; drawing it only on need would shift
  // the later random numbers of a seeded run.
  const char* word = titlewords[female][k == titlenation][rnd(4)];
  char w[epitettextlen + 40];
  // A # counts only as the first or last character: "# of War" may become "Lord of War". The
  // leading ! is looked at last, so a text can have both a pronoun and a closing title word.
  if (t[0] == '#') {
    snprintf(w, sizeof w, "%s%s", word, t + 1);
    mystrncpy(t, w, sizeof t);
  }
  const size_t n = strlen(t);
  if (n > 0 && t[n - 1] == '#') {
    t[n - 1] = 0;
    snprintf(w, sizeof w, "%s%s", t, word);
    mystrncpy(t, w, sizeof t);
  }
  if (t[0] == '!') {
    snprintf(w, sizeof w, "%s%s", female ? "She" : "He", t + 1);
    mystrncpy(t, w, sizeof t);
  }
  mystrncpy(out, t, epitettextlen);
}

}  // namespace

void clearepitetgroups() {
  for (int16_t& g : groupstaken) g = 0;
}

int32_t epitetrank(int32_t row) {
  fatalif(row < 0 || row >= maxepitets, "epitetrank: bad epnr");
  int32_t r = 0;
  for (int32_t i = 0; i < 5; i++) {
    const int32_t kind = epitet[row].condk[i], v = epitet[row].condv[i];
    // Levels are weighted by the number of paths they cover: path 3 with vyr 2 ranks 5, while
    // sorceries 2 ranks 8. Nation adds 2 whatever its value, and the other kinds add nothing.
    if ((kind >= ek_path && kind < ek_path + 8) || kind == ek_vyr) r += v;
    if (kind == ek_elements || kind == ek_sorceries) r += 4 * v;
    if (kind == ek_allpaths) r += 8 * v;
    if (kind == ek_nation) r += 2;
  }
  return r;
}

int32_t epitetok(int32_t k, int32_t cnr, int32_t row) {
  const int32_t unr = checkrow(cnr, row, "epitetok: bad cnr", "epitetok: bad epnr", "epitetok: bad unr",
                               "epitetok: bad player");
  // A row already given to this god is refused, so a title does not repeat it.
  for (int16_t r : godepitets)
    if (r == row) return 0;
  // Kind 0 is an empty slot; the slots in use must all hold.
  for (int32_t i = 0; i < 5; i++)
    if (epitet[row].condk[i] != 0 && !condholds(k, cnr, unr, epitet[row].condk[i], epitet[row].condv[i]))
      return 0;
  return 1;
}

void epitetmark(int32_t k, int32_t cnr, int32_t row) {
  (void)k;
  checkrow(cnr, row, "epitetok: bad cnr", "epitetok: bad epnr", "epitetok: bad unr", "epitetok: bad player");
  for (int32_t i = 0; i < 5; i++)
    if (epitet[row].condk[i] == ek_group) groupstaken[clampgroup(epitet[row].condv[i])] = 1;
}

// Draws rows until enough epithets fit, lowering the rank accepted as it goes.
int32_t ge(int32_t k, int32_t cnr) {
  fatalif(cnr < 0 || cnr >= maxcoms, "ge: bad unr");
  const int32_t unr = com[cnr].unr;
  fatalif(unr < 0 || unr >= maxunits, "ge: bad unr");
  const int32_t m = unit[unr].type;
  fatalif(m < 0 || m >= maxmonsters, "ge: bad mnr");
  const int32_t owner = unit[unr].owner;
  fatalif(owner < 0 || owner >= maxvyr, "ge: bad player");
  for (int32_t g = 0; g < runepitetgroups; g++) groupstaken[g] = 0;
  for (int16_t& r : godepitets) r = -1;
  int32_t rows = 0;
  // The table ends at a null text or at a row reading "end"; neither is counted as drawable.
  while (rows < maxepitets && epitet[rows].text && strcmp(epitet[rows].text, "end") != 0) {
    rows++;
    fatalif(rows > epitetmaxrows, "ge: bang");
  }
  char* title = vyr[owner].godtitle;
  title[0] = 0;
  // An empty table has to return here, before rnd(rows) is asked for a row that does not exist.
  if (rows == 0) {
    mystrncpy(title, "Ruler of nothing", godtitlelen);
    return 1;
  }
  const int32_t v = com[cnr].vyrstr;
  int32_t wanted = 1;
  // The test and the value are separate draws. With v 5 the value is 2 or 3; with v 1 it may be 0,
  // which acts as 1 because the loop stops only once something is given.
  if ((rnd(3) + v) / 2 > 0) wanted = (rnd(3) + v) / 2;
  // The threshold starts at vyrstr, so early draws accept only high ranks. It falls by one for
  // each epithet given and on every eighth try, the first included.
  int32_t minrank = v, given = 0;
  const int32_t female = (monster[m].flags & mf_female) != 0;
  for (int32_t tries = 0;; tries++) {
    const int32_t row = rnd(rows);
    if (epitetrank(row) >= minrank && epitetok(k, cnr, row)) {
      // The groups are taken before the next draw, so a second row of the same group is then
      // refused.
      epitetmark(k, cnr, row);
      char text[epitettextlen];
      epitettext(epitet[row].text, female, k, text);
      char joined[godtitlelen + epitettextlen + 4];
      // A rank of epitetfrontrank or more goes before the title so far, a lower one after it. The
      // join needs its own buffer because title is also one of the sources.
      if (given == 0)
        snprintf(joined, sizeof joined, "%s", text);
      else if (epitetrank(row) < epitetfrontrank)
        snprintf(joined, sizeof joined, "%s, %s", title, text);
      else
        snprintf(joined, sizeof joined, "%s, %s", text, title);
      mystrncpy(title, joined, godtitlelen);
      if (given < maxgodepitets) godepitets[given] = static_cast<int16_t>(row);
      given++;
      minrank--;
    }
    if (tries % 8 == 0) {
      minrank--;
      dbgprint("k%d tries%d minimp%d\n", given, tries, minrank);
    }
    // Patience shrinks the goal, though never below one: with 4 wanted, 3 are enough after try 150
    // and 2 after try 250.
    if (given >= 1) {
      if (given >= wanted) break;
      if (tries > 150 && given >= (wanted - 1 > 1 ? wanted - 1 : 1)) break;
      if (tries > 250 && given >= (wanted - 2 > 1 ? wanted - 2 : 1)) break;
    }
    // This limit applies only while nothing has been given; the fixed title then counts as one
    // epithet.
    if (given == 0 && tries >= 10000) {
      mystrncpy(title, "Ruler of nothing", godtitlelen);
      return 1;
    }
  }
  return given;
}
