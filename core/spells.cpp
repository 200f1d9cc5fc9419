// Enchantments in force, spell and monster descriptions, spellbooks.
#include "core/spells.h"

#include <cstring>

#include "core/capacity.h"
#include "core/queries.h"
#include "core/records.h"
#include "core/rnd.h"
#include "core/runtime.h"
#include "core/tables.h"
#include "core/textutil.h"

// ---- enchantments --------------------------------------------------------

// 1 for an enchantment in force with number nr (-1 any), target exactly lnr
// and caster owner owner (-1 any).
static int32_t enchmatches(const ench_t& e, int32_t nr, int32_t lnr, int32_t owner) {
  return e.espell > 0 && (nr == -1 || e.espell == nr) && e.eland == lnr &&
         (owner == -1 || e.eowner == owner);
}

// The first such enchantment, -1 none; nbrofench counts them.
int32_t findench(int32_t nr, int32_t lnr, int32_t owner) {
  for (int32_t i = 0; i <= highestench && i < maxench; i++)
    if (enchmatches(ench[i], nr, lnr, owner)) return i;
  return -1;
}

int32_t nbrofench(int32_t nr, int32_t lnr, int32_t owner) {
  int32_t n = 0;
  for (int32_t i = 0; i <= highestench && i < maxench; i++)
    if (enchmatches(ench[i], nr, lnr, owner)) n++;
  return n;
}

// A new enchantment in the first free slot: the slot, or -1 (logged) when
// the store is full. The owner is the caster unit's, -1 without one.
int32_t newench(int32_t nr, int32_t lnr, int32_t casterunr, int32_t turns) {
  fatalif(casterunr >= maxunits, "newench: bad unr");
  int32_t slot = -1;
  for (int32_t i = 0; i <= highestench && i < maxench; i++)
    if (ench[i].espell < 1) {
      slot = i;
      break;
    }
  if (slot < 0) slot = highestench + 1;
  if (slot > maxench - 1) {
    dbgprint("*** Warning: out of ench\n");
    return -1;
  }
  ench_t& e = ench[slot];
  e.espell = static_cast<int16_t>(nr);
  e.eextra = 0;
  e.ecaster = static_cast<int16_t>(casterunr);
  e.eowner = static_cast<int16_t>(casterunr >= 0 ? unit[casterunr].owner : -1);
  e.eland = static_cast<int16_t>(lnr);
  e.eturns = static_cast<int16_t>(turns);
  e.emight = 0;
  if (slot > highestench) highestench = slot;
  return slot;
}

// ---- descriptions ----------------------------------------------------------

// Description line of a spell by name, 0 when none.
int32_t getspldscr(int32_t spellnr) {
  fatalif(spellnr < 0 || spellnr >= maxspells, "getspldscr: bad splnr");
  const char* name = spell[spellnr].name;
  if (!name) return 0;
  return descrline(spelldescr, maxspelldescr, name);
}

// Description line of a monster type: key "mon<mnr>", else its name.
int32_t getmondescr(int32_t mnr) {
  fatalif(mnr < 0 || mnr >= maxmonsters, "getmondescr: bad mnr");
  const int32_t d = getdescr("mon%d", mnr);
  if (d > 0) return d;
  return descrline(descr, maxdescr, monster[mnr].name);
}

// ---- spellbooks ----------------------------------------------------------------

// 1 for a real spell row (before the end record).
static int32_t isspellrow(int32_t i) {
  return i < maxspells && spell[i].name && std::strcmp(spell[i].name, "end") != 0;
}

// The spell of a book entry, checked against the spell table.
static int32_t bookspell(int32_t v, const char* msg) {
  fatalif(v < 0 || v >= maxspells, msg);
  return v;
}

// 1 for a ritual (effect 10000 or more).
static int32_t isritual(int32_t sp) { return spell[sp].effect >= 10000; }

// The spell's index in the kingdom's book, added at the end when absent;
// fatal when the book is full.
int32_t addtospellbook(int32_t spellnr, int32_t knr) {
  fatalif(knr < 0 || knr >= maxkingdoms, "addtospellbook: bad player");
  fatalif(spellnr < 0 || spellnr >= maxspells, "addtospellbook: bad spell");
  int16_t* book = spellbook[knr];
  int32_t i = 0;
  while (i < spellbooklen && book[i] != -1) {
    if (book[i] == spellnr) return i;
    i++;
  }
  fatalif(i >= spellbooklen - 1, "magic overflow");
  book[i] = static_cast<int16_t>(spellnr);
  book[i + 1] = -1;
  dbgprint2("adding %s to spellbook %d (%d)\n", spell[spellnr].name ? spell[spellnr].name : "", knr, i);
  return i;
}

// addtospellbook by spell name (fatal for an unknown one).
void addtospellbook_byname(const char* name, int32_t knr) {
  fatalif(knr < 0 || knr >= maxkingdoms, "addtospellbook: bad player");
  addtospellbook(name2spell(name), knr);
}

// A nation's starting book: the first level-1 spell of each path 0..7, the
// divine holy spells, the unholy ones (not for nation 10) and its national
// spells.
void defspellbook(int32_t knr) {
  fatalif(knr < 0 || knr >= maxkingdoms, "defspellbook: bad player");
  dbgprint("creating default spellbook for player %d\n", knr);
  spellbook[knr][0] = -1;
  for (int32_t p = 0; p < 8; p++)
    for (int32_t i = 0; isspellrow(i); i++)
      if (spell[i].path[0] == p && spell[i].pathlevel[0] >= 1) {
        addtospellbook(i, knr);
        break;
      }
  for (int32_t i = 0; isspellrow(i); i++)
    if (spell[i].school == 7 && spell[i].path[0] == 8) addtospellbook(i, knr);
  if (knr != 10)
    for (int32_t i = 0; isspellrow(i); i++)
      if (spell[i].school == 7 && spell[i].path[0] == 9) addtospellbook(i, knr);
  for (int32_t i = 0; isspellrow(i); i++)
    if (spell[i].school == -2 && spell[i].researchlevel == knr) addtospellbook(i, knr);
}

// The spells the independents' casters bring to a battle, by monster type:
// a list of its own, then a tail several types share.
static const char* const list_sylvan[] = {"Barkskin",   "Poison Touch",   "Sleep Cloud",
                                          "Agony",      "Sabbath Master", "Sabbath Slave",
                                          "Blood Rain", "Resist Poison",  nullptr};
static const char* const list_frost[] = {"Cold Resistance", "Breath of Winter", "Desiccation", "Resist Fire",
                                         "Quickness",       "Cold Blast",       nullptr};
static const char* const list_storm[] = {"Thunderclap", "Forked Bolt", "Shock Ward", "Storm Call", nullptr};
static const char* const list_gale[] = {"Gust", "Thunderclap", "Arrow Ward", "Quickness", nullptr};
static const char* const list_conjurer[] = {"Mind Lash", "Fire Dart", "Twist of Fate", nullptr};
static const char* const list_circle[] = {"Mind Lash", "Fire Blast", "Antimagic Veil", "Confusion", nullptr};
static const char* const list_pyro[] = {"Searing Ray", "Fire Blast", "Hearth Ward", nullptr};
static const char* const list_pyroadept[] = {"Cinder Burst", "Flash of Heat", "Resist Fire", nullptr};
static const char* const list_deep[] = {"Brine Lash", "Quench", "Mending Waters", nullptr};
static const char* const list_hydro[] = {"Frost Bolt", "Water Shield", "Stoneskin", nullptr};
static const char* const list_druid[] = {"Thorn Volley", "Barkskin", "Regrowth", "Gust", nullptr};
static const char* const list_shaman[] = {"Thorn Lash", "Panic", "Beast Skin", nullptr};
static const char* const list_lich[] = {"Life Drain", "Darkness", "Bone Splinters", "Body Ethereal", nullptr};
static const char* const list_bane[] = {"Grave Chill", "Terror", nullptr};
static const char* const list_wail[] = {"Hollow Wind", "Terror", "Curse", nullptr};
static const char* const list_wight[] = {"Wither", "Grave Chill", "Decay", nullptr};
static const char* const list_wizard[] = {"Mind Lash", "Fire Dart", "Stone Throw", "Twist of Fate", nullptr};
static const char* const list_icedruid[] = {"Frost Bolt", "Chilling Mist", "Barkskin", nullptr};
static const char* const list_necro[] = {"Wither", "Bone Splinters", "Decay", "Mend the Dead", nullptr};
static const char* const list_spectral[] = {"Ghost Grip", "Wailing Winds", "Terror", nullptr};
static const char* const list_illusion[] = {"Dream Fog", "Confusion", "Sleep", "Mind Lash", nullptr};
static const char* const list_sorceress[] = {"Star Glimmer", "Mind Lash", "Blood Sting", nullptr};
static const char* const list_jade[] = {"Thorn Volley", "Luck", "Hunter's Mark", "Healing Breath", nullptr};
static const char* const list_jadepriest[] = {"Barkskin", "Luck", nullptr};
static const char* const list_lamia[] = {"Poison Touch", "Blood Sting", "Agony", "Terror Mark", nullptr};
static const char* const list_lamiaqueen[] = {"Venom Mist", "Sleep Cloud", "Crimson Lash", "Pain Transfer",
                                              nullptr};
static const char* const list_triton[] = {"Water Jet", "Quench", nullptr};
static const char* const list_lizard[] = {"Thorn Lash", "Poison Touch", "Wither", "Grave Chill", nullptr};
static const char* const list_troll[] = {"Stone Fist", "Barkskin", "Stoneskin", nullptr};
static const char* const list_amber[] = {"Water Jet", "Mending Waters", nullptr};
static const char* const list_seaking[] = {"Ice Shards", "Water Shield", "Water Power", "Drown", nullptr};
static const char* const list_merman[] = {"Brine Lash", "Cold Blast", "Thorn Lash", nullptr};
static const char* const list_harab[] = {"Gust", "Arrow Ward", nullptr};
static const char* const list_priest[] = {"Rally the Faithful", "Martyr's Ward", nullptr};
static const char* const list_highpriest[] = {"Word of Dawn", "Holy Avenger", nullptr};
static const char* const tail_none[] = {nullptr};
static const char* const tail_battle[] = {"Flare", "Lightning Spark", "Communion Master", "Communion Slave",
                                          nullptr};
static const char* const tail_communion[] = {"Communion Master", "Communion Slave", nullptr};
static const char* const tail_death[] = {"Curse", nullptr};
static const char* const tail_wild[] = {"Healing Breath", "Howl", nullptr};
static const char* const tail_sea[] = {"Friendly Currents", nullptr};

namespace {
struct indeplist {
  int16_t mnr;
  const char* const* own;
  const char* const* tail;
};
}  // namespace

static const indeplist indeptable[] = {
    // mnr  own spells         shared tail
    {122,  list_sylvan,      tail_none},       // Bloodhenge Druid
    {96,   list_frost,       tail_battle},     // Azure Initiate
    {97,   list_frost,       tail_battle},     // Azure Mage
    {92,   list_gale,        tail_communion},  // Cloud Mage
    {93,   list_storm,       tail_communion},  // Wind Master
    {94,   list_conjurer,    tail_communion},  // Conjurer
    {95,   list_circle,      tail_communion},  // Circle Master
    {98,   list_pyro,        tail_communion},  // Pyromancer
    {99,   list_pyroadept,   tail_communion},  // Adept of Pyriphlegeton
    {102,  list_deep,        tail_sea},        // Initiate of the Deep
    {103,  list_hydro,       tail_sea},        // Hydromancer
    {105,  list_druid,       tail_wild},       // Druid
    {170,  list_shaman,      tail_wild},       // Shaman
    {321,  list_shaman,      tail_wild},       // Shaman
    {839,  list_shaman,      tail_wild},       // Troll Shaman
    {178,  list_lich,        tail_death},      // Demilich
    {179,  list_lich,        tail_death},      // Lich
    {185,  list_bane,        tail_none},       // Bane
    {255,  list_wail,        tail_none},       // Wailing Lady
    {299,  list_wight,       tail_death},      // Wight Mage
    {302,  list_wizard,      tail_communion},  // Wizard
    {312,  list_wizard,      tail_communion},  // Wizard
    {309,  list_icedruid,    tail_wild},       // Ice Druid
    {310,  list_necro,       tail_death},      // Necromancer
    {329,  list_spectral,    tail_death},      // Spectral Mage
    {341,  list_illusion,    tail_communion},  // Illusionist
    {344,  list_sorceress,   tail_communion},  // Sorceress
    {349,  list_sorceress,   tail_communion},  // Garnet Sorceress
    {355,  list_sorceress,   tail_communion},  // Onyx Sorceress
    {352,  list_jade,        tail_wild},       // Jade Sorceress
    {353,  list_jadepriest,  tail_wild},       // Jade Priestess
    {394,  list_lamia,       tail_none},       // Lamia
    {609,  list_lamiaqueen,  tail_wild},       // Lamia Queen
    {406,  list_triton,      tail_sea},        // Triton Lord
    {424,  list_lizard,      tail_wild},       // Lizard Shaman
    {519,  list_troll,       tail_none},       // Troll King
    {576,  list_amber,       tail_sea},        // Amber Clan Priest
    {580,  list_seaking,     tail_sea},        // Sea King
    {1068, list_merman,      tail_sea},        // Merman Shaman
    {252,  list_harab,       tail_none},       // Harab Seraph
    {240,  list_priest,      tail_none},       // Priest
    {350,  list_priest,      tail_none},       // Garnet Priestess
    {356,  list_priest,      tail_none},       // Onyx Priestess
    {241,  list_highpriest,  tail_none},       // High Priest
};

// The independents' book for a battle in lnr: the default book and the
// lists of knr's casters standing there, by monster type.
void cispellbook(int32_t knr, int32_t lnr) {
  fatalif(knr < 0 || knr >= maxkingdoms, "cispellbook: bad player");
  dbgprint2("Create indep. spellbook %d\n", knr);
  defspellbook(knr);
  for (int32_t u = 0; u <= highestunit && u < maxunits; u++) {
    const unit_t& x = unit[u];
    if (x.hp < 1 || x.lnr != lnr || x.owner != knr) continue;
    const int32_t c = unit2com(u);
    if (c < 0 || !iscaster(c)) continue;
    for (const indeplist& row : indeptable) {
      if (row.mnr != x.type) continue;
      for (int32_t k = 0; row.own[k]; k++) addtospellbook_byname(row.own[k], knr);
      for (int32_t k = 0; row.tail[k]; k++) addtospellbook_byname(row.tail[k], knr);
      break;
    }
  }
}

// 1 when the book holds a spell of that name.
int32_t hasspellname(int32_t knr, const char* name) {
  fatalif(knr < 0 || knr >= maxkingdoms, "hasspellname: bad player");
  for (int32_t i = 0; i < spellbooklen && spellbook[knr][i] != -1; i++) {
    const int32_t sp = bookspell(spellbook[knr][i], "hasspellname: bad spell");
    if (spell[sp].name && mystricmp(spell[sp].name, name) == 0) return 1;
  }
  return 0;
}

// A random ritual from the book, 0 when it holds none.
int32_t grbs(int32_t knr) {
  fatalif(knr < 0 || knr >= maxkingdoms, "grs: bad p");
  const int16_t* book = spellbook[knr];
  int32_t count = 0;
  for (int32_t i = 0; i < spellbooklen && book[i] != -1; i++)
    if (isritual(bookspell(book[i], "grbs: bad spell"))) count++;
  if (count == 0) return 0;
  int32_t pick = rnd(count);
  for (int32_t i = 0; i < spellbooklen && book[i] != -1; i++)
    if (isritual(book[i]) && pick-- == 0) return book[i];
  fatal("grbs: fel!");
  return 0;
}

// A random spell of the table with first path path and first level level
// (-1 any), 0 when none.
int32_t grs(int32_t path, int32_t level) {
  int16_t found[500];
  int32_t n = 0;
  for (int32_t i = 0; isspellrow(i); i++) {
    if (spell[i].path[0] != path) continue;
    if (level != -1 && spell[i].pathlevel[0] != level) continue;
    fatalif(n >= 500, "grs: spelltab overflow");
    found[n++] = static_cast<int16_t>(i);
  }
  return n > 0 ? found[rnd(n)] : 0;
}

// The book's spells whose first path is path (-1 all).
int32_t nbrofspells(int32_t knr, int32_t path) {
  fatalif(knr < 0 || knr >= maxkingdoms, "nbrofspells: bad player");
  int32_t n = 0;
  for (int32_t i = 0; i < spellbooklen && spellbook[knr][i] != -1; i++) {
    const int32_t sp = bookspell(spellbook[knr][i], "nbrofspells: bad spell");
    if (path == -1 || spell[sp].path[0] == path) n++;
  }
  return n;
}

// The book filled with every spell that has a first path, a school and a
// research level up to level.
void fullspellbook(int32_t knr, int32_t level) {
  fatalif(knr < 0 || knr >= maxkingdoms, "fullspellbook: bad player");
  int32_t n = 0;
  for (int32_t i = 0; isspellrow(i) && n < spellbooklen - 1; i++)
    if (spell[i].path[0] >= 0 && spell[i].school != -1 && spell[i].researchlevel <= level)
      spellbook[knr][n++] = static_cast<int16_t>(i);
  spellbook[knr][n] = -1;
}

// The book's rituals (rituals set) or its other spells.
int32_t nbrofbookrituals(int32_t knr, int32_t rituals) {
  fatalif(knr < 0 || knr >= maxkingdoms, "nbrofbookrituals: bad player");
  int32_t n = 0;
  for (int32_t i = 0; i < spellbooklen && spellbook[knr][i] != -1; i++) {
    const int32_t sp = bookspell(spellbook[knr][i], "nbrofbookrituals: bad spell");
    if ((isritual(sp) != 0) == (rituals != 0)) n++;
  }
  return n;
}

// The spell's index in the book, -1 when absent.
int32_t spellbookindex(int32_t knr, int32_t spellnr) {
  fatalif(knr < 0 || knr >= maxkingdoms, "spellbookindex: bad player");
  for (int32_t i = 0; i < spellbooklen && spellbook[knr][i] != -1; i++)
    if (spellbook[knr][i] == spellnr) return i;
  return -1;
}
