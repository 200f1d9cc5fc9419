// The computer player's treasury: taxes, mercenary bids, gem sales and
// conversions, and magic items between the treasury and the commanders.
#include <algorithm>
#include <cstdint>

#include "core/abilities.h"
#include "core/battlefx.h"
#include "core/capacity.h"
#include "core/combat.h"
#include "core/paths.h"
#include "core/province.h"
#include "core/records.h"
#include "core/rnd.h"
#include "core/rules.h"
#include "core/runtime.h"
#include "core/tables.h"
#include "host/ai.h"

namespace {

constexpr int32_t knr_undead = 8, knr_deep = 13;
constexpr int32_t feat_taxes = 35;   // the nation's way with taxes
constexpr int32_t mercgold = 76;     // no bids below this much gold
constexpr int32_t mercdraws = 10;    // band draws per neighbour
constexpr int32_t gemcap = 32767;
constexpr int32_t gempaths = 7;
// Item suitability is asked for a commander giving an item back or taking one.
constexpr int32_t ask_return = 0, ask_take = 1;
// Blessing words the suitability reads.
constexpr uint32_t ben2_trample = 0x40, ben_berserk = 0x100;
constexpr uint32_t ben_onlypoisonres = 0x1000000, ben_onlymorale = 0x8000;
constexpr uint32_t ben_prophet = 0x2000000;
// Item abilities the suitability reads.
constexpr int32_t ab_pathlast = 18;     // ab_pathfire..ab_pathlast: one path each
constexpr int32_t ab_needsnature = 101, ab_mage118 = 118, ab_mage121 = 121;
constexpr int32_t minitems = 48;     // below this the treasury takes items back
constexpr int32_t shareitems = 4;    // below this the items are not shared out

bool ofnation(int32_t knr, int32_t lnr) {
  return land[lnr].owner == knr && land[lnr].fortholder == knr;
}

// Sells gems of path p above 90 for price gold each when more than 125 are
// held and the gold is below 1000.
void sellgems(kingdom_t& k, int32_t p, int32_t price) {
  if (k.kgems[p] <= 125 || k.gold >= 1000) return;
  k.gold += (k.kgems[p] - 90) * price;
  k.kgems[p] = 90;
}

void addgems(kingdom_t& k, int32_t p, int32_t n) {
  k.kgems[p] = static_cast<int16_t>(std::min(k.kgems[p] + n, gemcap));
}

// 1 when commander cnr is one of ai_items': knr's, alive, in a land it holds with a lab.
bool labcom(int32_t knr, int32_t cnr) {
  const int32_t u = com[cnr].unr;
  if (u < 0 || u >= maxunits || unit[u].hp < 1 || unit[u].owner != knr) return false;
  const int32_t l = unit[u].lnr;
  return l >= 1 && l < maxlands && land[l].fortholder == knr && land[l].lab > 0;
}

// The item of slot s (0 empty), checked.
int32_t slotitem(int32_t cnr, int32_t s) {
  const int32_t i = com[cnr].items[s];
  fatalif(i < 0 || i >= maxitems, "ai_items: bad item");
  return i;
}

// 1 when item inr suits commander cnr; ask says whether it is given back
// from slot (return) or taken from the treasury (take).
bool suits(int32_t cnr, int32_t inr, int32_t ask, int32_t slot) {
  const item_t& it = item[inr];
  const int32_t unr = com[cnr].unr;
  const int32_t t = unit[unr].type;
  const monster_t& m = monster[t];
  const int32_t e = it.speck[0], a = it.specv[0], w = it.weapon;
  fatalif(w < 0 || w >= maxweapons, "ai_items: bad weapon");
  const bool mage = ismage(cnr) != 0;
  const bool take = ask == ask_take;
  if ((e == ab_elemental || e == ab_sorcery || e == ab_pathall) && !mage) return false;
  if (e >= ab_pathfire && e <= ab_pathlast && getpathlevel(cnr, e - ab_pathfire) == 0) return false;
  if ((e == ab_mage118 || e == ab_mage121 || e == ab_penetration) && !mage) return false;
  if (e == ab_waterbreathing && (getpathlevel(cnr, path_water) > 0 ||
                        (m.flags & (mf_amphibian | mf_pooramphibian | mf_aquatic))))
    return false;
  if (e == ab_goonland && !(m.flags & mf_aquatic)) return false;
  if (e == ab_seacarry && (m.flags & mf_immobile)) return false;
  if (!take && e == ab_leader && (m.flags & mf_immobile)) return false;
  if ((it.ben2 & ben2_trample) && m.size < 3) return false;
  if (e == ab_needsnature && getpathlevel(cnr, path_nature) == 0) return false;
  if (w > 0 && weapon[w].range != 0 && mage) return false;
  if (it.ben == ben_onlypoisonres && (m.flags & mf_poisonres)) return false;
  if (it.ben == ben_onlymorale && m.mor >= 15) return false;
  if ((it.ben & ben_berserk) && mage) return false;
  if (e == ab_onepath && (a < 0 || a > path_unholy || getpathlevel(cnr, a) == 0)) return false;
  if (!take && e == ab_restrict && (m.flags & static_cast<uint32_t>(a))) return false;
  if (take && w > 0 && !(weapon[w].flags & wf_str) && getstr(unr) >= 20) return false;
  if (take && w > 0 && comslotitem(cnr, slot_hand, 0) != 0 && gwa(unr, 0) < 13 &&
      getitemfx(cnr, ab_ambidextrous, 0) == 0)
    return false;
  if (e != 0) {
    if (take && hasitem(cnr, inr)) return false;
    for (int32_t s = std::max(slot - 3, 0); !take && s < slot; s++)
      if (slotitem(cnr, s) == inr) return false;
  }
  if (it.type == itype_shield) {
    if (take) {
      for (int32_t s = 0; s < comslots; s++)
        if (slotitem(cnr, s) > 0 && item[slotitem(cnr, s)].type == itype_shield) return false;
    } else {
      for (int32_t s = slot - 1; s >= 0; s--)
        if (slotitem(cnr, s) > 0) {
          if (item[slotitem(cnr, s)].type == itype_shield) return false;
          break;
        }
    }
  }
  return true;
}

}  // namespace

// Tax by the nation's feature 35 and each land's unrest.
void ai_tax(int32_t knr) {
  fatalif(knr < 0 || knr >= maxplayers, "ai_tax: bad knr");
  const int32_t f = getfeat(knr, feat_taxes);
  for (int32_t l = 1; l <= highestland && l < maxlands; l++) {
    if (!ofnation(knr, l)) continue;
    const int32_t u = land[l].unrest;
    int32_t tax;
    if (f >= 3)
      tax = 200;
    else if (u < 6)
      tax = 100;
    else if (f <= 0 && u > 50)
      tax = 50;
    else if (f <= 0 && u > 20)
      tax = 80;
    else
      tax = 90;
    land[l].tax = static_cast<int16_t>(tax);
  }
}

// One bid on a band that can reach a land next to two hostile ones.
void ai_mercs(int32_t knr) {
  fatalif(knr < 0 || knr >= maxplayers, "ai_mercs: bad knr");
  kingdom_t& k = kingdom[knr];
  if (k.gold < mercgold) return;
  dbgprint("AI %d might decide to get some mercs\n", knr);
  for (int32_t l = std::min(highestland, maxlands - 1); l >= 1; l--) {
    if (!ofnation(knr, l) || rnd(100) >= 50) continue;
    const uint32_t sea = landgeo[l].terrain & ter_sea;
    int32_t hostile = 0;
    for (int32_t i = 0; i < landnbrs; i++) {
      const int32_t n = landgeo[l].nbrs[i];
      if (n == 0) break;
      if (n < 0 || n >= maxlands) continue;
      if ((landgeo[n].terrain & ter_sea) == sea && ai_hostileland(knr, n)) hostile++;
      if (hostile < 2) continue;
      for (int32_t d = 0; d < mercdraws; d++) {
        const int32_t b = rnd(maxmercs);
        if (!mercok(b, l) || !mercok(b, n) || merc[b].mturns > 1 || k.mercbid[b] > 0) continue;
        int32_t price = merc[b].mprice;
        if (merc[b].mowner == knr) price /= 2;
        const int32_t mult = k.gold <= 600 ? 1 : k.gold <= 1200 ? 2 : k.gold <= 2000 ? 3 : 5;
        rnd((price + 10) * mult);  // drawn and not used
        const int32_t bid = std::min(price, k.gold);
        k.mercbid[b] = static_cast<int16_t>(bid);
        k.mercbidland[b] = static_cast<int16_t>(l);
        k.gold -= bid;
        return;
      }
    }
  }
}

// Surplus Fire and Earth gems sold; nations 13 and 8 turn gems into their own.
void ai_sellgems(int32_t knr) {
  fatalif(knr < 0 || knr >= maxplayers, "ai_sellgems: bad knr");
  kingdom_t& k = kingdom[knr];
  sellgems(k, path_fire, 15);
  sellgems(k, path_earth, 10);
  if (knr == knr_deep && rnd(100) < 10)
    for (int32_t p = 0; p < gempaths; p++) {
      if (p == path_water || p == path_astral || k.kgems[path_astral] >= 100 || k.kgems[p] <= 50) continue;
      const int32_t s = k.kgems[p] - 50;
      k.kgems[p] = 50;
      addgems(k, path_astral, s / 2);
    }
  if (knr == knr_undead && rnd(100) < 10)
    for (int32_t p = 0; p < gempaths; p++) {
      if (p == path_death || k.kgems[path_death] >= 150 || k.kgems[p] <= 5) continue;
      const int32_t s = k.kgems[p] - 5;
      k.kgems[p] = 5;
      if (p == path_fire)
        k.gold += 15 * s;
      else
        addgems(k, path_death, p == path_astral ? s / 2 : s / 4);
    }
}

int32_t nbrtreasury(int32_t knr, int32_t type) {
  fatalif(knr < 0 || knr >= maxkingdoms, "nbrtreasury: bad knr");
  int32_t n = 0;
  for (const int16_t i : kingdom[knr].treasury)
    if (i > 0 && (type == -1 || i == type)) n++;
  return n;
}

int32_t nbritems(int32_t cnr) {
  fatalif(cnr < 0 || cnr >= maxcoms, "nbritems: bad cnr");
  int32_t n = 0;
  for (const int16_t i : com[cnr].items)
    if (i != 0) n++;
  return n;
}

// Each slot's unsuitable item into the treasury, while it has room.
void ai_returnitems(int32_t knr, int32_t cnr) {
  fatalif(cnr < 0 || cnr >= maxcoms || com[cnr].unr < 0, "ai_returnitems: bad cnr");
  for (int32_t s = 0; s < comslots; s++) {
    const int32_t inr = slotitem(cnr, s);
    if (inr == 0 || suits(cnr, inr, ask_return, s)) continue;
    dbgprint("Com %d returning %s\n", cnr, item[inr].name);
    com[cnr].items[s] = 0;
    if (addtreasury(knr, inr, 0) < 0) {
      com[cnr].items[s] = static_cast<int16_t>(inr);
      continue;
    }
    clearbattlefx(com[cnr].unr);
    getiba(cnr);
  }
}

// Each treasury item that suits the commander, where it has a fitting slot.
void ai_takeitems(int32_t knr, int32_t cnr) {
  fatalif(cnr < 0 || cnr >= maxcoms || com[cnr].unr < 0, "ai_takeitems: bad cnr");
  int16_t* t = kingdom[knr].treasury;
  for (int32_t i = 0; i < treasurylen; i++) {
    const int32_t inr = t[i];
    if (inr <= 0) continue;
    fatalif(inr >= maxitems, "ai_takeitems: bad item");
    if (suits(cnr, inr, ask_take, 0) && getitem(cnr, inr) >= 0) t[i] = -1;
  }
}

// Items given back, then shared out to the god, the prophet and the item
// carriers, then to the hardy and the skilled.
void ai_items(int32_t knr) {
  fatalif(knr < 0 || knr >= maxplayers, "ai_items: bad knr");
  const int32_t top = std::min(highestcom, maxcoms - 1);
  if (nbrtreasury(knr, -1) < minitems)
    for (int32_t c = 0; c <= top; c++)
      if (labcom(knr, c) && nbritems(c) > 0) ai_returnitems(knr, c);
  if (nbrtreasury(knr, -1) > 0)
    for (int32_t c = 0; c <= top; c++) {
      if (!labcom(knr, c)) continue;
      const unit_t& u = unit[com[c].unr];
      if ((u.ben2 & ben2_god) || (u.ben & ben_prophet) || nbritems(c) > 0) ai_takeitems(knr, c);
    }
  if (nbrtreasury(knr, -1) < shareitems) return;
  for (int32_t c = 0; c <= top; c++) {
    if (!labcom(knr, c)) continue;
    if (unit[com[c].unr].hp >= roll(10) + 15 || getpathlevel(c, path_sum8) >= roll(6) + 4)
      ai_takeitems(knr, c);
  }
  for (int32_t c = 0; c <= top; c++)
    if (labcom(knr, c)) ai_takeitems(knr, c);
}
