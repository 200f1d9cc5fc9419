// The order code table, the intake's order check and cancelling with refund.
#include "host/orders.h"

#include <climits>
#include <cstring>

#include "core/capacity.h"
#include "core/paths.h"
#include "core/records.h"
#include "core/rules.h"
#include "core/runtime.h"
#include "core/tables.h"
#include "tablerows.h"

// Nations that build cheaper: a laboratory costs lab_cheap gold to Arcoscephale,
// a temple temple_cheap to Man and Pangaea; everyone else pays the full price.
static constexpr int32_t nat_man = 3, nat_arcoscephale = 6, nat_pangaea = 10;
static constexpr int32_t lab_cheap = 100, lab_full = 200;
static constexpr int32_t temple_cheap = 100, temple_full = 200;
static constexpr int32_t fortgoldperturn = 150;  // gold per turn of a fort's build time
// Gem paths 0..7 have stocks (7 is blood slaves); a spell's first path above
// this is a broken table.
static constexpr int32_t gempaths = 8, maxspellpath = 19;
static constexpr int32_t maxslaves = 127;

// clang-format off
const ordercode_t ordercodes[nordercodes] = {
  // code                 text                          a1           a2          a3
  {oc_defend,             "Defend",                     {ak_unused,  ak_unused,  ak_unused}},
  {oc_move,               "Move",                       {ak_land,    ak_unused,  ak_unused}},
  {oc_sneak,              "Sneak",                      {ak_land0,   ak_unused,  ak_unused}},
  {oc_patrol,             "Patrol",                     {ak_unused,  ak_unused,  ak_unused}},
  {oc_research,           "Research",                   {ak_unused,  ak_zero,    ak_unused}},
  {oc_empower,            "Empowerment",                {ak_path,    ak_unused,  ak_unused}},
  {oc_preach,             "Preach",                     {ak_unused,  ak_unused,  ak_unused}},
  {oc_search,             "Search",                     {ak_unused,  ak_unused,  ak_unused}},
  {oc_bloodhunt,          "Blood hunt",                 {ak_unused,  ak_unused,  ak_unused}},
  {oc_cast,               "Cast %s",                    {ak_ritual,  ak_gems,    ak_target}},
  {oc_prophet,            "Prophet",                    {ak_unused,  ak_unused,  ak_unused}},
  {oc_forge,              "Forge %s",                   {ak_item,    ak_gems,    ak_gems}},
  {oc_recruit,            "Recruit",                    {ak_unused,  ak_unused,  ak_unused}},
  {oc_callgod,            "Call God",                   {ak_unused,  ak_unused,  ak_unused}},
  {oc_dispel,             "Dispelling",                 {ak_unused,  ak_gems,    ak_unused}},
  {oc_heal,               "Heal",                       {ak_unused,  ak_unused,  ak_unused}},
  {oc_summonallies,       "Summon Allies",              {ak_unused,  ak_unused,  ak_unused}},
  {oc_buildlab,           "Build lab",                  {ak_fort,    ak_unused,  ak_unused}},
  {oc_buildtemple,        "Build temple",               {ak_fort,    ak_unused,  ak_unused}},
  {oc_buildfort,          "Build fort",                 {ak_fort,    ak_unused,  ak_unused}},
  {oc_reanimghouls,       "Reanimate",                  {ak_unused,  ak_unused,  ak_unused}},
  {oc_reanimsoulless,     "Reanimate",                  {ak_unused,  ak_unused,  ak_unused}},
  {oc_reanimwarriors,     "Reanimate",                  {ak_unused,  ak_unused,  ak_unused}},
  {oc_reanimhorsemen,     "Reanimate",                  {ak_unused,  ak_unused,  ak_unused}},
  {oc_reanimwight,        "Reanimate",                  {ak_unused,  ak_unused,  ak_unused}},
  {oc_reanimwyrm,         "Reanimate",                  {ak_unused,  ak_unused,  ak_unused}},
  {oc_reanimate,          "Reanimate",                  {ak_unused,  ak_unused,  ak_unused}},
  {oc_pillage,            "Pillage",                    {ak_unused,  ak_unused,  ak_unused}},
  {oc_stormcastle,        "Storm castle",               {ak_unused,  ak_unused,  ak_unused}},
  {oc_breaksiege,         "Break siege",                {ak_unused,  ak_unused,  ak_unused}},
  {oc_sacrifice,          "Sacrifice",                  {ak_slaves,  ak_unused,  ak_unused}},
  {oc_uprising,           "Instill uprising",           {ak_unused,  ak_unused,  ak_unused}},
  {oc_minorfort,          "Minor fort",                 {ak_unused,  ak_unused,  ak_unused}},
  {oc_preachabroad,       "Preach",                     {ak_unused,  ak_unused,  ak_unused}},
  {oc_demolishfort,       "Demolish Fort",              {ak_unused,  ak_unused,  ak_unused}},
  {oc_demolishlab,        "Demolish Lab",               {ak_unused,  ak_unused,  ak_unused}},
  {oc_movepatrol,         "Move Patrol",                {ak_land,    ak_unused,  ak_unused}},
  {oc_attack,             "Attack",                     {ak_land,    ak_unused,  ak_unused}},
  {oc_assassinate,        "Assassinate",                {ak_unused,  ak_unused,  ak_unused}},
  {oc_deathmatch,         "Death match",                {ak_unused,  ak_unused,  ak_unused}},
  {oc_entersite,          "Enter site",                 {ak_siteslot, ak_land0,  ak_unused}},
  {oc_captureslaves,      "Capture slaves",             {ak_unused,  ak_unused,  ak_unused}},
  {oc_callspirits,        "Call Spirits",               {ak_unused,  ak_unused,  ak_unused}},
  {oc_callshadows,        "Call Shadows",               {ak_unused,  ak_unused,  ak_unused}},
  {oc_callapparitions,    "Call Apparitions",           {ak_unused,  ak_unused,  ak_unused}},
  {oc_seduce,             "Seduce",                     {ak_unused,  ak_unused,  ak_unused}},
  {oc_corrupt,            "Corrupt",                    {ak_unused,  ak_unused,  ak_unused}},
  {oc_castmonthly,        "Cast %s (monthly)",          {ak_ritual,  ak_gems,    ak_target}},
  {oc_lure,               "Lure",                       {ak_unused,  ak_unused,  ak_unused}},
};
// clang-format on

// A walk over the table (it is short and read a few times a turn).
const ordercode_t* findordercode(int32_t code) {
  for (const ordercode_t& o : ordercodes)
    if (o.code == code) return &o;
  return nullptr;
}

// ---- the intake's check ----------------------------------------------------------------

// 1 for a spell row before the table's end record.
static int32_t isspell(int32_t sp) {
  return sp >= 0 && sp < maxspells && spell[sp].name && std::strcmp(spell[sp].name, "end") != 0;
}

// 1 for an item row from 1 before the table's end record.
static int32_t isitem(int32_t inr) {
  return inr >= 1 && inr < maxitems && item[inr].name && item[inr].constlevel < itemendlevel;
}

// 1 when gems of path may be counted: none given, or a gem path.
static int32_t gemsfit(int32_t path, int32_t gems) { return gems == 0 || (path >= 0 && path < gempaths); }

// 1 when v is a value argument kind k allows.
static int32_t argok(uint8_t k, int32_t v) {
  switch (k) {
    case ak_unused: return 1;
    case ak_zero: return v == 0;
    case ak_land: return v >= 1 && v <= highestland && v < maxlands;
    case ak_land0: return v == 0 || argok(ak_land, v);
    case ak_path: return v >= 0 && v < gempaths;
    case ak_ritual: return isspell(v) && spell[v].effect >= 10000 && spell[v].path[0] < gempaths;
    case ak_gems: return v >= 0;
    case ak_item: return isitem(v);
    case ak_fort: return v >= 1 && v < maxforts;
    case ak_siteslot: return v >= 0 && v < landsites;
    case ak_slaves: return v >= 0 && v <= maxslaves;
    case ak_target: return v >= 0;
  }
  return 0;
}

// Each argument against its kind; a forge order's gems only where the item
// has a path with a stock, so that the kingdom value can count them.
int32_t orderok(int32_t cnr, int32_t code, int32_t a1, int32_t a2, int32_t a3) {
  if (cnr < 0 || cnr >= maxcoms) return 0;
  const ordercode_t* o = findordercode(code);
  if (!o) return 0;
  const int32_t a[3] = {a1, a2, a3};
  for (int32_t i = 0; i < 3; i++)
    if (!argok(o->arg[i], a[i])) return 0;
  if (code == oc_forge && !(gemsfit(item[a1].mainpath, a2) && gemsfit(item[a1].secpath, a3))) return 0;
  return 1;
}

// ---- cancelling ---------------------------------------------------------------------------

// v + n held to the range of an i16 stock.
static int16_t addstock16(int16_t v, int64_t n) {
  const int64_t s = v + n;
  return static_cast<int16_t>(s > INT16_MAX ? INT16_MAX : s < INT16_MIN ? INT16_MIN : s);
}

// Gives n gems of path to kingdom knr; paths without a stock get nothing.
static void refundgems(int32_t knr, int32_t path, int32_t n) {
  if (knr < 0 || knr >= maxkingdoms || path < 0 || path >= gempaths) return;
  kingdom[knr].kgems[path] = addstock16(kingdom[knr].kgems[path], n);
}

// Gives n gold to kingdom knr.
static void refundgold(int32_t knr, int64_t n) {
  if (knr < 0 || knr >= maxkingdoms) return;
  const int64_t g = kingdom[knr].gold + n;
  kingdom[knr].gold = static_cast<int32_t>(g > INT32_MAX ? INT32_MAX : g < INT32_MIN ? INT32_MIN : g);
}

// A fort order's refund, or -1 when it may not be cancelled: nothing once
// the work has begun (a computer nation may not stop it at all), else the
// build time of the fort type at fortgoldperturn.
static int64_t fortrefund(const com_t& c, const unit_t& u) {
  const int32_t l = u.lnr;
  if (l >= 0 && l < maxlands && land[l].fort < 0) {
    const int32_t k = u.owner;
    if (k >= 0 && k < maxkingdoms && kingdom[k].controller == ctl_computer) return -1;
    return 0;
  }
  if (c.hosta1 < 0 || c.hosta1 >= maxforts) return 0;
  return int64_t(fort[c.hosta1].buildtime) * fortgoldperturn;
}

// The refund of a ritual order: a2 gems of the spell's first path.
static void ritualrefund(int32_t knr, const com_t& c) {
  if (c.hosta1 <= 0 || !isspell(c.hosta1)) return;
  const int32_t path = spell[c.hosta1].path[0];
  fatalif(path > maxspellpath, "rho: bad mt0");
  refundgems(knr, path, c.hosta2);
}

// The refund by order code, then the order back to Defend; 0 leaves the
// order untouched.
int32_t rho(int32_t cnr) {
  if (cnr < 0 || cnr > highestcom || cnr >= maxcoms) return 0;
  com_t& c = com[cnr];
  if (c.unr < 0 || c.unr >= maxunits) return 0;
  const unit_t& u = unit[c.unr];
  const int32_t owner = u.owner;
  switch (c.ordercode) {
    case oc_buildlab:
      refundgold(owner, owner == nat_arcoscephale ? lab_cheap : lab_full);
      break;
    case oc_buildtemple:
      refundgold(owner, owner == nat_man || owner == nat_pangaea ? temple_cheap : temple_full);
      break;
    case oc_buildfort: {
      const int64_t g = fortrefund(c, u);
      if (g < 0) return 0;
      refundgold(owner, g);
      break;
    }
    case oc_sacrifice: {
      const int32_t s = c.gems[path_blood] + int32_t(c.hosta1);
      c.gems[path_blood] = static_cast<int8_t>(s > INT8_MAX ? INT8_MAX : s < INT8_MIN ? INT8_MIN : s);
      break;
    }
    case oc_forge:
      if (isitem(c.hosta1)) {
        refundgems(owner, item[c.hosta1].mainpath, c.hosta2);
        refundgems(owner, item[c.hosta1].secpath, c.hosta3);
      }
      break;
    case oc_cast:
    case oc_castmonthly:
      ritualrefund(owner, c);
      break;
    case oc_deathmatch:
      if (hasitem(cnr, ITEM_CHAMPIONS_TRIDENT)) return 0;
      break;
    case oc_empower:
      if (c.hosta1 >= 0 && c.hosta1 < gempaths) refundgems(owner, c.hosta1, empowercost(cnr, c.hosta1));
      break;
    case oc_dispel:
      refundgems(owner, path_astral, c.hosta2);
      break;
    default:
      break;
  }
  const int32_t old = c.ordercode;
  c.ordercode = oc_defend;
  if (old != oc_move && old != oc_sneak && old != oc_movepatrol) c.hosta1 = 0;
  c.hosta2 = 0;
  c.hosta3 = 0;
  return 1;
}
