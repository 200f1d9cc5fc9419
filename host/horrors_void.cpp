// Void summoning: what answers a commander calling into the void, and
// what it costs the caller.
#include "battle/setup.h"
#include "battle/unitfx.h"
#include "core/abilities.h"
#include "core/combat.h"
#include "core/msg.h"
#include "core/ordercodes.h"
#include "core/paths.h"
#include "core/records.h"
#include "core/rnd.h"
#include "core/runtime.h"
#include "core/spells.h"
#include "core/tables.h"
#include "host/horrors.h"
#include "host/scouting.h"

namespace {

// Abilities of the summoner: its progress toward a summoning, its
// experience of the void and its chance of madness.
constexpr int32_t ab_voidprogress = 205, ab_voidxp = 206, ab_voidmadness = 207;
constexpr int32_t progressstep = 20;
constexpr int32_t madnessdefault = 75;  // when the items give none
constexpr int32_t enchhorror = 50;      // under enchantment 57: a horror comes instead
constexpr int32_t enchdoom = 25;        // and it is a Doom Horror
constexpr int32_t dangerous = 100;      // the horror's danger chance
constexpr int32_t knr_duruv = 13;       // the void's own nation: a quarter of the danger
constexpr int32_t foreignrisk = 4;
// Draws of an aquatic creature on land made again at most this often;
// then nothing is summoned this turn.
constexpr int32_t voidredraws = 100;

// Summoning strength s from minstrength up (rows in descending order):
// the creature, its count die (0: exactly one) and the danger chance.
constexpr voidrow voidtable[] = {
    // s from  creature                          die  danger
    {21, 754 /* Greater Otherness */,            2,   20},
    {20, 762 /* Vastness */,                     0,   20},
    {17, 754 /* Greater Otherness */,            0,   20},
    {16, 762 /* Vastness */,                     0,   20},
    {15, 751 /* Thing that Should not Be */,     0,   20},
    {14, 754 /* Greater Otherness */,            4,   20},
    {13, 759 /* Dweller in the Deep */,          2,   40},
    {12, 750 /* Thing from Beyond */,            3,   20},
    {11, 755 /* Otherness */,                    4,   20},
    {10, 966 /* Formless Spawn */,               4,   20},
    {9,  752 /* Elder Thing */,                  5,   20},
    {8,  753 /* Thing from the Void */,          3,   20},
    {7,  758 /* Thing of many Eyes */,           3,   20},
    {6,  757 /* Vile Thing */,                   4,   20},
    {4,  756 /* Lesser Otherness */,             6,   20},
    {INT32_MIN, mon_horror,                      0,   dangerous},
};
constexpr int32_t voidrows = sizeof voidtable / sizeof voidtable[0];
static_assert(voidrows == 16, "one row per strength band");

// One draw of the creature, its number and its danger chance.
struct voiddraw {
  int32_t mnr, n, danger;
};

voiddraw drawcreature(int32_t s, int32_t ench57) {
  if (ench57 && rnd(100) < enchhorror) return {rnd(100) < enchdoom ? mon_doomhorror : mon_horror, 1, dangerous};
  const voidrow& r = voidcreature(s);
  return {r.mnr, r.die > 0 ? roll(r.die) : 1, r.danger};
}

}  // namespace

// The first row whose band holds s.
const voidrow& voidcreature(int32_t s) {
  int32_t i = 0;
  while (i < voidrows - 1 && s < voidtable[i].minstrength) i++;
  return voidtable[i];
}

// Progress toward a summoning; when it comes, what answers, whether the
// summoner keeps its mind, and whether the creatures serve or attack.
void h_vs(int32_t cnr) {
  dbgprint2("host: voidsummon cnr %d\n", cnr);
  rnd(100);
  fatalif(cnr < 0 || cnr >= maxcoms, "h_vs: bad cnr");
  const int32_t cu = com[cnr].unr;
  if (cu < 0 || cu >= maxunits || unit[cu].hp < 1) return;
  const int32_t lnr = unit[cu].lnr;
  if (lnr < 1 || lnr >= maxlands || getpathlevel(cnr, path_astral) <= 0) return;
  addunitfx(cu, ab_voidprogress, progressstep, 1);
  const int32_t a = getitemfx(cnr, ab_voidprogress, 1);
  if (rnd(100) >= a) return;
  addunitfx(cu, ab_voidprogress, -a, 1);
  const int32_t s = getitemfx(cnr, ab_voidxp, 1) / 2 + rollsum(6, 2);
  addunitfx(cu, ab_voidxp, roll(3), 1);

  const int32_t ench57 = findench(ench_horrors, -1, -1) >= 0;
  const int32_t onland = (landgeo[lnr].terrain & ter_sea) == 0;
  voiddraw d = drawcreature(s, ench57);
  int32_t redraws = 0;
  while (onland && (monster[d.mnr].flags & mf_aquatic)) {
    if (redraws++ >= voidredraws) {
      dbgprint("*** Warning: h_vs: no creature of strength %d for land %d, no summoning\n", s, lnr);
      return;
    }
    d = drawcreature(s, ench57);
  }
  const int32_t p = unit[cu].owner;
  if (p != knr_duruv) d.danger *= foreignrisk;

  int32_t madness = getitemfx(cnr, ab_voidmadness, 0);
  if (madness == 0) madness = madnessdefault;
  int32_t mad = 0;
  if (rnd(100) < madness) {
    unit[cu].aff |= ua_feeble;
    com[cnr].ordercode = oc_defend;
    mad = 1;
  }
  char plural[pluralnamelen];
  if (rnd(100) < d.danger) {
    if (mad && p >= 0 && p < maxplayers)
      t2msg(newmsg(-1, p, msg_land, lnr),
            "%s's summoning was a failure and his mind was permanently damaged and then he was attacked by the "
            "creatures he tried to summon.",
            com[cnr].name);
    Monsterassassination(cnr, d.mnr, d.n);
    return;
  }
  newunitstosquad(d.mnr, p, d.n, lnr, com[cnr].squads[0]);
  if (p < 0 || p >= maxplayers) return;
  const int32_t m = newmsg(-1, p, msg_com, cnr);
  if (mad)
    t2msg(m,
          "%s's summoning was successful, but unfortunatelly his mind was permanently damaged in the process.\n\n"
          " %d %s responded to the summoning.",
          com[cnr].name, d.n, pluralname(d.n, monster[d.mnr].name, plural));
  else
    t2msg(m, "%s's summoning was successful.\n\n %d %s responded to the summoning.", com[cnr].name, d.n,
          pluralname(d.n, monster[d.mnr].name, plural));
}
