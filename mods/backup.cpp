// The tables' backups, the clear steps, restoring, and the description and
// name copies that mods own.
#include "mods/backup.h"

#include <cstring>
#include <string>
#include <unordered_map>

#include "core/general.h"
#include "core/memory.h"
#include "core/runtime.h"
#include "core/textutil.h"
#include "mods/replsprites.h"

namespace {

// One backup: the compiled-in rows, kept once made.
template <class T, int N>
struct backup {
  T rows[N];
  bool made = false;
  // Copies the table aside the first time.
  void take(const T* table) {
    if (made) return;
    memcpy(rows, table, sizeof rows);
    made = true;
  }
  // Copies it back when it was ever taken.
  void put(T* table) const {
    if (made) memcpy(table, rows, sizeof rows);
  }
  const T* get() const { return made ? rows : nullptr; }
};

backup<weapon_t, maxweapons> weaponbak;
backup<armor_t, maxarmors> armorbak;
backup<monster_t, maxmonsters> monsterbak;
backup<magicskill_t, maxmagicskills> magicbak;
backup<spell_t, maxspells> spellbak;
backup<item_t, maxitems> itembak;
backup<nation_t, maxnations> nationbak;
int32_t recbak[maxnations][reclistlen];
bool recmade;
const char* namebak[maxnamelists][namelistlen];
bool namemade;
const char* descrbak[maxdescr];
bool descrmade;

// Slots holding a copy a mod made (freed on restore or when overwritten).
bool nameowned[maxnamelists][namelistlen];
bool descrowned[maxdescr];
// The index of each list's "end" while known (-1 unknown).
int32_t nameend[maxnamelists];

// The clear step done in this application, per table.
bool weaponsdone, armorsdone, monstersdone;
// The end records' rows while known (-1 unknown).
int monsterend = -1, weaponend = -1;
// The description lines by text (the first of each) and the ":end" line,
// while known (descrendline -1 unknown); only looked up, never walked.
std::unordered_map<std::string, int> descrindex;
int descrendline = -1;

const char endtext[] = "end";
const char descrendtext[] = ":end";

// A guarded copy of at most max-1 characters of text.
char* copytext(const char* text, int32_t max) {
  const int32_t n = static_cast<int32_t>(strnlen(text, static_cast<size_t>(max - 1)));
  char* c = static_cast<char*>(mymalloc(n + 1));
  memcpy(c, text, static_cast<size_t>(n));
  c[n] = 0;
  return c;
}

// The first slot of a table whose row ends it, or cap when none does.
template <class T, class End>
int endrow(const T* table, int cap, End isend) {
  int n = 0;
  while (n < cap && !isend(table[n])) n++;
  return n;
}

}  // namespace

void newapplication() {
  weaponsdone = armorsdone = monstersdone = false;
  monsterend = weaponend = -1;
  descrindex.clear();
  descrendline = -1;
  for (int32_t& e : nameend) e = -1;
}

void defweapon(weapon_t* w) {
  *w = weapon_t{};
  w->dmg = 2;
  w->effect = 2;
  w->len = 1;
  w->nratt = 1;
  w->flags = wf_str | wf_nomagic;
  w->flyspr = -1;
  w->link = -1;
  w->sound = 7;
}

void defarmor(armor_t* a) {
  *a = armor_t{};
  a->type = 5;
}

void defmonster(monster_t* m, int stats, int gear) {
  m->flags = 0;
  for (int i = 0; i < 6; i++) m->speck[i] = 0, m->specv[i] = 0;
  if (stats) {
    m->name[0] = 0;
    m->ap = 12;
    m->mapmove = 2;
    m->size = 2;
    m->hp = 10;
    m->prot = 0;
    m->str = m->enc = m->prec = m->att = m->def = m->mr = m->mor = 10;
    m->gcost = 10;
    m->rcost = 1;
    m->flags2 = 0;
  }
  if (gear) {
    for (int16_t& w : m->weapon) w = 0;
    for (int16_t& a : m->armor) a = 0;
  }
}

// Default rows from the end record on; the last slot ends the table.
void clearweapontable(weapon_t* w) {
  const int end = endrow(w, maxweapons, [](const weapon_t& r) { return r.dmg == weaponenddmg; });
  for (int i = end; i < maxweapons - 1; i++) defweapon(&w[i]);
  w[maxweapons - 1] = weapon_t{};
  mystrncpy(w[maxweapons - 1].name, endtext, sizeof w[0].name);
  w[maxweapons - 1].dmg = weaponenddmg;
}

void cleararmortable(armor_t* a) {
  const int end = endrow(a, maxarmors, [](const armor_t& r) { return r.prot == armorendprot; });
  for (int i = end; i < maxarmors - 1; i++) defarmor(&a[i]);
  a[maxarmors - 1] = armor_t{};
  mystrncpy(a[maxarmors - 1].name, endtext, sizeof a[0].name);
  a[maxarmors - 1].prot = armorendprot;
}

void clearmonstertable(monster_t* m) {
  const int end = endrow(m, maxmonsters, [](const monster_t& r) { return r.spr1 == monsterendspr; });
  for (int i = end; i < maxmonsters - 1; i++) {
    defmonster(&m[i], 1, 1);
    m[i].spr1 = 0;
  }
  m[maxmonsters - 1] = monster_t{};
  mystrncpy(m[maxmonsters - 1].name, endtext, sizeof m[0].name);
  m[maxmonsters - 1].spr1 = monsterendspr;
}

int weaponscleared() { return weaponsdone; }
int modmonsterend() {
  if (monsterend < 0) monsterend = nbrofmonsters();
  return monsterend;
}
int modweaponend() {
  if (weaponend < 0) weaponend = endrow(weapon, maxweapons, [](const weapon_t& r) { return r.dmg == weaponenddmg; });
  return weaponend;
}
int armorscleared() { return armorsdone; }
int monsterscleared() { return monstersdone; }

void prepweapons() {
  weaponbak.take(weapon);
  if (!weaponsdone) clearweapontable(weapon);
  weaponsdone = true;
  weaponend = maxweapons - 1;
}

void preparmors() {
  armorbak.take(armor);
  if (!armorsdone) cleararmortable(armor);
  armorsdone = true;
}

void prepmonsters() {
  monsterbak.take(monster);
  magicbak.take(magicskill);
  if (!monstersdone) clearmonstertable(monster);
  monstersdone = true;
  monsterend = maxmonsters - 1;
}

void prepspells() { spellbak.take(spell); }
void prepitems() { itembak.take(item); }
void prepnations() { nationbak.take(nation); }

void preprec() {
  if (recmade) return;
  memcpy(recbak, reclist, sizeof recbak);
  recmade = true;
}

void prepnames() {
  if (namemade) return;
  memcpy(namebak, namelist, sizeof namebak);
  namemade = true;
}

// The copies freed, the tables put back, sprites and constants reset.
void restoremods() {
  weaponbak.put(weapon);
  armorbak.put(armor);
  monsterbak.put(monster);
  magicbak.put(magicskill);
  spellbak.put(spell);
  itembak.put(item);
  nationbak.put(nation);
  if (recmade) memcpy(reclist, recbak, sizeof recbak);
  for (int l = 0; l < maxnamelists; l++)
    for (int i = 0; i < namelistlen; i++)
      if (nameowned[l][i]) {
        myfree(const_cast<char*>(namelist[l][i]));
        nameowned[l][i] = false;
      }
  if (namemade) memcpy(namelist, namebak, sizeof namebak);
  for (int i = 0; i < maxdescr; i++)
    if (descrowned[i]) {
      myfree(const_cast<char*>(descr[i]));
      descrowned[i] = false;
    }
  if (descrmade) memcpy(descr, descrbak, sizeof descrbak);
  clearRS();
  resetgeneral();
  newapplication();
}

const weapon_t* weaponbackup() { return weaponbak.get(); }
const armor_t* armorbackup() { return armorbak.get(); }
const monster_t* monsterbackup() { return monsterbak.get(); }
const magicskill_t* magicbackup() { return magicbak.get(); }
const spell_t* spellbackup() { return spellbak.get(); }
const item_t* itembackup() { return itembak.get(); }
const nation_t* nationbackup() { return nationbak.get(); }
const int32_t (*recbackup())[reclistlen] { return recmade ? recbak : nullptr; }
const char* const (*namebackup())[namelistlen] { return namemade ? namebak : nullptr; }
const char* const* descrbackup() { return descrmade ? descrbak : nullptr; }

// Puts an owned copy of text into descr line i.
static void setdescrline(int i, const char* text, int32_t max) {
  if (descrowned[i]) {
    dbgprint2("   freeing descr %d\n", i);
    myfree(const_cast<char*>(descr[i]));
  }
  descr[i] = copytext(text, max);
  descrowned[i] = true;
}

// Fills the description index up to the ":end" line.
static void indexdescr() {
  if (descrendline >= 0) return;
  int i = 0;
  for (; i < maxdescr && descr[i] && strcmp(descr[i], descrendtext) != 0; i++) descrindex.emplace(descr[i], i);
  descrendline = i;
}

// Key and text lines at the key's line or at the end line.
int adddescr(const char* key, const char* text) {
  if (!descrmade) {
    memcpy(descrbak, descr, sizeof descrbak);
    descrmade = true;
  }
  indexdescr();
  const auto found = descrindex.find(key);
  const int i = found != descrindex.end() ? found->second : descrendline;
  dbgprint2("  Adding descr%d (%s) originalend %d\n", i, key, shippeddescr);
  if (i >= maxdescr - 2 || !descr[i]) return 0;
  const bool atend = i == descrendline;
  const auto old = descr[i + 1] ? descrindex.find(descr[i + 1]) : descrindex.end();
  const bool textwasindexed = old != descrindex.end() && old->second == i + 1;
  if (textwasindexed) descrindex.erase(old);
  setdescrline(i, key, 52);
  setdescrline(i + 1, text, 1000);
  descrindex.emplace(descr[i], i);
  descrindex.emplace(descr[i + 1], i + 1);
  if (atend) {
    if (descrowned[i + 2]) {
      myfree(const_cast<char*>(descr[i + 2]));
      descrowned[i + 2] = false;
    }
    descr[i + 2] = descrendtext;
    descrendline = i + 2;
  }
  return 1;
}

// The index of a list's "end", namelistlen when it has none.
static int32_t findnameend(int list) {
  if (nameend[list] >= 0) return nameend[list];
  int32_t e = 0;
  while (e < namelistlen && namelist[list][e] && strcmp(namelist[list][e], endtext) != 0) e++;
  nameend[list] = e;
  return e;
}

int addname(int list, const char* name) {
  fatalif(list < 0 || list >= maxnamelists, "addname: bad list");
  const int32_t e = findnameend(list);
  if (e >= namelistlen - 1) {
    dbgprint("Namelist %d is full\n", list);
    return 0;
  }
  if (nameowned[list][e]) myfree(const_cast<char*>(namelist[list][e]));
  namelist[list][e] = copytext(name, 32);
  nameowned[list][e] = true;
  if (nameowned[list][e + 1]) myfree(const_cast<char*>(namelist[list][e + 1]));
  nameowned[list][e + 1] = false;
  namelist[list][e + 1] = endtext;
  nameend[list] = e + 1;
  return 1;
}

void clearnames(int list) {
  fatalif(list < 0 || list >= maxnamelists, "clearnames: bad list");
  if (nameowned[list][0]) myfree(const_cast<char*>(namelist[list][0]));
  nameowned[list][0] = false;
  namelist[list][0] = endtext;
  nameend[list] = 0;
}
