// Conscription, national heroes and the scratch land 0 for single combats.
#include "host/heroes.h"

#include <cstdio>

#include "core/abilities.h"
#include "core/create.h"
#include "core/msg.h"
#include "core/records.h"
#include "core/rnd.h"
#include "core/runtime.h"
#include "core/tables.h"
#include "core/textutil.h"
#include "host/phases.h"

namespace {

constexpr int32_t conscriptnation = 15;     // T'ien Ch'i
constexpr int32_t maxdefence = 125;
constexpr int32_t herochance = 3;           // percent, less the capital's Misfortune
constexpr uint32_t nf_noheroes = 0x2;       // nation flag: no national heroes
constexpr int32_t ab_guards = 152;          // more guards come along with movetoland
constexpr int32_t baseguards = 5;
constexpr int32_t mon_masterofgames = 37, mon_knightofstone = 58;  // may come again
constexpr int32_t mon_firstking = 864;
constexpr const char* firstkingtheme = "Desert Tombs";

// The national heroes of one nation, in draw order; theme null matches any
// theme (the rows of a nation with themed rows come first).
struct herorow_t {
  int8_t knr;
  const char* theme;
  int16_t count;
  int16_t mnr[5];
};

// clang-format off
const herorow_t herorows[] = {
  // knr theme            n   candidates
  {  0, nullptr,          3, { 539,  581,  867             } },  // Rage Lord, Anathemant Warlock, Slayer
  {  1, nullptr,          2, { 558,  373                   } },  // Seer King, Coral Prince
  {  2, "Serpent Cult",   4, { 865,  505,  866,   37       } },  // Pontifex Serpentus, Hero, Hero, Master of the Games
  {  2, nullptr,          4, { 505,  506,  584,   37       } },  // Hero, Hero, Patriarch, Master of the Games
  {  3, nullptr,          4, { 376,  381,   58,  582       } },  // Green Knight, Heroine, Knight of the Stone, Blind One
  {  4, "Black Forest",   3, {1021, 1024, 1035             } },  // Ghoul Baron, Member of the Third Tier, Blood Marshal
  {  4, nullptr,          3, { 377,  378,  507             } },  // Hero, Hero, Heroine
  {  5, nullptr,          5, { 379,  380,  585,  635,  864 } },  // Lizard Heroes, Guild Master, Ancient Shaman, First King
  {  6, "Golden Era",     4, { 587,  954, 1073, 1089       } },  // Hierophant, Son of Titans, Maker and Monster of the Maze
  {  6, nullptr,          3, { 371,  587,  954             } },  // Hero, Hierophant, Son of Titans
  {  7, nullptr,          2, { 556,  557                   } },  // Sacred One, Harab Seraphine
  {  8, "Ashen Empire",   3, { 537,  183,  555             } },  // Forgotten King, Wraith Lord, Arch Censor
  {  8, "Soul Gate",      2, { 183,  945                   } },  // Wraith Lord, Shade King
  {  8, nullptr,          2, { 868,  977                   } },  // Scythe Wielder, Grand Thaumaturg
  {  9, nullptr,          3, { 588,  589,  583             } },  // Heroine, Witch Hunter General, Cardinal
  { 10, "Carrion Woods",  4, { 861,  863,  611,  614       } },  // Ettin Mandragora, Apostatic Warrior, Black Bull, Harpy Queen
  { 10, nullptr,          4, { 540,  611,  614,  770       } },  // White Minotaur, Black Bull, Harpy Queen, White Satyr
  { 11, nullptr,          2, { 544,  590                   } },  // Einhere, Hero
  { 12, nullptr,          2, { 508,  586                   } },  // Wolf Lord, Great Hag
  { 13, nullptr,          3, { 560,  622,  660             } },  // Stargazer, Traitor King, Aboleth
  { 14, nullptr,          3, { 933,  934,  936             } },  // King of Legends, Feathered Serpent, Eagle Priest
  { 15, nullptr,          3, { 942,  943,  944             } },  // Immortal, Immortal, Master with the Iron Crutch
  { 16, nullptr,          3, { 946,  952,  953             } },  // Lady of Spiders, Hero, King Triumphant
};
// clang-format on
static_assert(sizeof herorows / sizeof herorows[0] == 23);

// The name of kingdom knr's special Vyrlance theme, "" when it has none.
const char* themename(int32_t knr) {
  const int32_t sd = vyr[knr].specvyr;
  fatalif(sd < 0 || sd >= maxspecvyr, "randomhero: bad specvyr");
  return specvyr[sd].name ? specvyr[sd].name : "";
}

// 1 when unit unr is alive and stands in land from. Fatal "movetoland: bad unr".
int32_t movesfrom(int32_t unr, int32_t from) {
  fatalif(unr < 0 || unr >= maxunits, "movetoland: bad unr");
  return unit[unr].hp >= 1 && unit[unr].lnr == from;
}

}  // namespace

// Land 0 made a copy of land lnr for one battle.
void repland(int32_t lnr) {
  fatalif(lnr < 1 || lnr > highestland || lnr >= maxlands, "rep.land: bad lnr");
  killand(0);
  const land_t& s = land[lnr];
  land_t& d = land[0];
  char name[namelen + 16];
  snprintf(name, sizeof name, "%s (special)", s.name);
  mystrncpy(d.name, name, namelen);
  landgeo[0].terrain = landgeo[lnr].terrain;
  d.vyrstrength = s.vyrstrength;
  d.vyrowner = s.vyrowner;
  d.owner = s.owner;
  for (int32_t i = 0; i < 6; i++) d.scales[i] = s.scales[i];
  d.fort = 0;
  d.defence = 0;
  d.fortholder = s.owner;
}

// The commander, and with withsquads its guards, from one land to another.
void movetoland(int32_t cnr, int32_t from, int32_t to, int32_t withsquads) {
  fatalif(cnr < 0 || cnr >= maxcoms, "movetoland: bad cnr");
  const com_t& c = com[cnr];
  if (c.unr == -1 || !movesfrom(c.unr, from)) return;  // a commander fallen in the battle has none
  dbgprint2("  moving %s to land %d\n", c.name, to);
  unit[c.unr].lnr = static_cast<int16_t>(to);
  if (!withsquads) return;
  int32_t room = baseguards + getitemfx(cnr, ab_guards, 1);
  for (int32_t i = 0; i < 5 && room > 0; i++) {
    if (c.squads[i] == -1 || c.sqord[i] != cs_guard) continue;
    for (int32_t u = 0; u <= highestunit && u < maxunits && room > 0; u++)
      if (unit[u].snr == c.squads[i] && movesfrom(u, from)) {
        unit[u].lnr = static_cast<int16_t>(to);
        room--;
      }
  }
}

// 1 when the hero type has appeared in this game.
int32_t isusedhero(int32_t mnr) {
  for (int32_t i = 0; i <= highestusedhero && i < maxusedheroes; i++)
    if (usedheroes[i] == mnr) return 1;
  return 0;
}

// One of the nation's hero rows for its theme, drawn evenly; -1 none.
int32_t randomhero(int32_t knr) {
  if (knr < 0 || knr >= maxplayers) return -1;
  if (nation[knr].flags & nf_noheroes) return -1;
  const char* theme = themename(knr);
  for (const herorow_t& r : herorows) {
    if (r.knr != knr || (r.theme && mystricmp(r.theme, theme) != 0)) continue;
    const int32_t h = r.mnr[rnd(r.count)];
    if (h == mon_firstking && mystricmp(theme, firstkingtheme) != 0) return -1;
    return h;
  }
  return -1;
}

// Order in T'ien Ch'i's fully ruled lands raises their defence.
void host_conscription() {
  dbgprint2("host: conscription\n");
  for (int32_t lnr = 1; lnr <= highestland && lnr < maxlands; lnr++) {
    land_t& l = land[lnr];
    if (l.owner != conscriptnation || l.fortholder != conscriptnation || l.vyrowner != conscriptnation)
      continue;
    const int32_t v = l.vyrstrength, s = l.scales[scale_turmoil];
    if (v <= 0 || s >= 0) continue;
    const int32_t d = l.defence < 1 ? 1 : l.defence;
    if (rnd(100) < v * s * -3 / d && l.defence < maxdefence) l.defence++;
  }
}

// A national hero may come to each nation that holds its capital's fort.
void host_heroes() {
  dbgprint2("host: heroes\n");
  for (int32_t k = 0; k < maxplayers; k++) {
    const kingdom_t& kd = kingdom[k];
    const int32_t cap = kd.capital;
    if (kd.controller <= 0 || cap < 1 || cap >= maxlands || land[cap].fortholder != k) continue;
    const land_t& l = land[cap];
    if (rnd(100) >= herochance - l.scales[scale_misfortune]) continue;
    const int32_t h = randomhero(k);
    if (h < 0 || isusedhero(h)) continue;
    if (h != mon_masterofgames && h != mon_knightofstone) {
      if (highestusedhero + 1 >= maxusedheroes) {
        dbgprint("*** Warning: host_heroes: usedheroes full, no %s for nation %d\n", monster[h].name, k);
        continue;
      }
      usedheroes[++highestusedhero] = static_cast<int16_t>(h);
    }
    const int32_t c = newcom(h, k);
    if (c < 0) continue;
    unit_t& u = unit[com[c].unr];
    u.lnr = u.home = static_cast<int16_t>(cap);
    const int32_t f = l.fort > 0 && l.fort < maxforts ? l.fort : 0;
    t2msg(newmsg(-1, k, msg_com, c),
          "Suddenly %s the %s appeared at the gates of your %s and wanted to fight for your cause!", com[c].name,
          monster[h].name, fort[f].name);
  }
}
