// The ritual phase, the ritual test and one cast with its chained spells.
#include "host/rituals.h"

#include <algorithm>

#include "battle/setup.h"
#include "battle/spellcast.h"
#include "core/msg.h"
#include "core/ordercodes.h"
#include "core/paths.h"
#include "core/records.h"
#include "core/rnd.h"
#include "core/runtime.h"
#include "core/tables.h"
#include "host/battles.h"
#include "host/horrors.h"
#include "host/movement.h"
#include "host/phases.h"
#include "host/upkeep.h"

namespace {

constexpr int32_t maxspellbattles = 100;  // the spell-battle queue
constexpr int32_t maxchain = 50;          // chained spells followed per cast
constexpr int32_t sphinxtype = 159;
constexpr int32_t maxspellbattlerounds = 30;  // battles per queued land

// A battle that castorder asks for: the province to fight in and the caster's nation. Entries wait
// in host_c's queue until all orders are cast.
struct spellbattle {
  int32_t lnr, knr;
};

// 1 when effect e sets up a battle at the order's target.
bool targetbattle(int32_t e) {
  // The snatch family is left out because its battle belongs in the caster's own province;
  // castorder adds that case itself. badorder uses this list too, to decide which orders need a
  // valid target.
  switch (e) {
    case fam_teleport:
    case fam_fararmy:
    case fam_sendhorrors:
    case fam_astraltravel:
    case fam_faerytrod:
    case fam_gateway:
    case fam_convert:
    case fam_cloudtrapeze: return true;
    default: return false;
  }
}

// 1 when effect e moves the caster (refused to immobile casters).
bool travelfamily(int32_t e) {
  return e == fam_astraltravel || e == fam_stygianwalk || e == fam_faerytrod || e == fam_gateway ||
         e == fam_cloudtrapeze;
}

// The caster's gems of the spell's first path in its kingdom; -1 none kept.
int16_t* storegems(int32_t knr, int32_t s) {
  const int32_t p = spell[s].path[0];
  // A spell without a first path or an owner outside the kingdoms has no store. ccls counts the
  // null as 0 gems, and castorder then lets a monthly order lapse.
  if (knr < 0 || knr >= maxkingdoms || p < 0 || p >= 8) return nullptr;
  return &kingdom[knr].kgems[p];
}

// A crafted order the phase refuses: the reason, or nullptr.
const char* badorder(int32_t cnr) {
  const com_t& c = com[cnr];
  // This must come first, since hosta1 indexes the spell table below.
  if (c.hosta1 < 0 || c.hosta1 >= maxspells) return "spell outside the table";
  if (c.hosta2 < 0) return "negative gems";
  const int32_t e = spell[c.hosta1].effect - ritualfirst;
  if (targetbattle(e) && !ritualtarget(c.hosta3)) return "battle target outside the map";
  return nullptr;
}

// The queued spell battles, each fought until quiet.
void fightspellbattles(const spellbattle* q, int32_t n) {
  drownings();
  for (int32_t i = 0; i < n; i++) {
    if (q[i].knr >= 0) battlewatcher = static_cast<int16_t>(q[i].knr);
    for (int32_t k = 1;; k++) {
      const int32_t res = host_battle(q[i].lnr, hb_forced, 1, q[i].lnr);
      dbgprint("Resolve spell battle %d %d\n", q[i].lnr, res);
      // A result of 0 ends the fighting here. Otherwise the same province is fought again, and the
      // 30th battle is the last even if its result is not 0.
      if (res == 0) break;
      if (k >= maxspellbattlerounds) {
        dbgprint(
            "*** Warning: host_c: spell battle in land %d still fought "
            "after %d battles, moving on\n",
            q[i].lnr, k);
        break;
      }
    }
    ratu(q[i].lnr, 1);
  }
  fleeunits();
}

// One ritual order of cnr; appends its battle to the queue.
void castorder(int32_t cnr, spellbattle* q, int32_t& nq) {
  com_t& c = com[cnr];
  const int32_t lnr = unit[c.unr].lnr;
  if (lnr <= 0) {
    c.ordercode = 0;
    return;
  }
  const int32_t knr = unit[c.unr].owner;
  fatalif(lnr >= maxlands, "host_c: bad lnr");
  fatalif(knr < 0 || knr > 26, "host_c: bad p");
  if (const char* why = badorder(cnr)) {
    dbgprint("*** Warning: host_c: com%d ritual order refused (%s)\n", cnr, why);
    c.ordercode = 0;
    return;
  }
  const int32_t s = c.hosta1;
  fatalif(s < 0 || s > 999, "host_c: bad s");
  dbgprint("  com%d(%s) is casting spell %d(%s) (a2=%d, a3=%d)\n", cnr, c.name, s, spell[s].name, c.hosta2,
           c.hosta3);
  // An order with 0 gems skips this level test; castlabspell then raises the amount to the spell's
  // cost.
  if (c.hosta2 > 0 && !ritlevels(cnr, s)) {
    dbgprint("  %s is too low level\n", c.name);
  } else {
    castlabspell(cnr, s, c.hosta2);
    const int32_t e = spell[s].effect - ritualfirst;
    int32_t at = -1;
    // Only the ordered spell decides the battle, so chained spells queue none. -1 means no battle;
    // a target taken from the order was already checked by badorder.
    if (targetbattle(e)) at = c.hosta3;
    if (e == fam_snatch) at = lnr;
    // With the queue full the ritual itself has already taken effect; only its battle is dropped.
    if (at >= 0 && nq >= maxspellbattles)
      dbgprint(
          "*** Warning: host_c: spell battle queue full, land %d nation "
          "%d not fought\n",
          at, knr);
    else if (at >= 0)
      q[nq++] = {at, knr};
    hgu(cnr, spell[s].path[0], c.hosta2);
  }
  int16_t* gems = storegems(knr, s);
  // A monthly order pays for its next cast now and stays in force. With 5 gems ordered, a store of
  // 12 drops to 7 and the order stands; a store of 4 is left alone and the order ends. Unit and
  // levels are tested after the cast, which can change the caster.
  if (c.ordercode == oc_castmonthly && c.unr >= 0 && ritlevels(cnr, s) && gems && *gems >= c.hosta2) {
    *gems = static_cast<int16_t>(*gems - c.hosta2);
    return;
  }
  c.ordercode = 0;
}

}  // namespace

// Both path requirements of spell s against cnr's levels.
bool ritlevels(int32_t cnr, int32_t s) {
  const spell_t& sp = spell[s];
  // A negative path means no requirement, so a spell with neither path passes for any commander.
  if (sp.path[0] >= 0 && getpathlevel(cnr, sp.path[0]) < sp.pathlevel[0]) return false;
  if (sp.path[1] >= 0 && getpathlevel(cnr, sp.path[1]) < sp.pathlevel[1]) return false;
  return true;
}

// The division drops the remainder: a fatigue cost of 250 gives 2 gems, and anything from 0 to 99
// is free.
int32_t ritcost(int32_t s) { return spell[s].fatiguecost / 100; }

int32_t ritualtarget(int32_t lnr) { return lnr >= 1 && lnr <= highestland && lnr < maxlands ? 1 : 0; }

// The ritual test, its checks in the order the answers rank.
int32_t ccls(int32_t cnr, int32_t spellnr) {
  fatalif(cnr < 0 || spellnr < 0, "ccls: fel!");
  fatalif(cnr >= maxcoms || spellnr >= maxspells, "ccls: fel!");
  const int32_t unr = com[cnr].unr;
  fatalif(unr < 0 || unr >= maxunits, "ccls: bad unr");
  const spell_t& sp = spell[spellnr];
  if (sp.effect < ritualfirst) return ccls_noritual;
  const int32_t lnr = unit[unr].lnr;
  if (lnr > 0 && lnr < maxlands) {
    const bool sea = (landgeo[lnr].terrain & ter_sea) != 0;
    if ((sp.flags & sf_onlyunderwater) && !sea) return ccls_onlyunderwater;
    // At sea sf_underwater is required even if sf_onlyunderwater is set.
    if (sea && !(sp.flags & sf_underwater)) return ccls_notunderwater;
  }
  const int32_t e = sp.effect - ritualfirst;
  const int32_t type = unit[unr].type;
  // Among immobile casters teleporting is refused only to sphinxtype, while the travel families
  // are refused to them all.
  if ((monster[type].flags & mf_immobile) && (travelfamily(e) || (e == fam_teleport && type == sphinxtype)))
    return ccls_immobile;
  if (!ritlevels(cnr, spellnr)) return ccls_lowlevel;
  const int16_t* gems = storegems(unit[unr].owner, spellnr);
  if (ritcost(spellnr) > (gems ? *gems : 0)) return ccls_fewgems;
  return 1;
}

// One ritual: the report, then each link of the chain through its family.
int32_t castlabspell(int32_t cnr, int32_t spellnr, int32_t gems) {
  fatalif(spellnr < 0 || spellnr > 999 || spellnr >= maxspells, "castlabspell: bad spellnr");
  fatalif(cnr < 0 || cnr >= maxcoms, "castlabspell: bad cnr");
  const int32_t unr = com[cnr].unr;
  fatalif(unr < 0 || unr >= maxunits, "castlabspell: bad unr");
  dbgprint("Labspell: %s casts %s\n", com[cnr].name, spell[spellnr].name);
  if (spell[spellnr].effect < ritualfirst) return 0;
  ritual r;
  r.cnr = cnr;
  r.unr = unr;
  r.knr = unit[unr].owner;
  r.lnr = unit[unr].lnr;
  // With a cost of 5, an order of 12 gems leaves 7 extra, while negative gems become 5 and leave
  // none.
  r.g = std::max(gems, ritcost(spellnr));
  r.target = com[cnr].hosta3;
  if (gems >= 0) {
    r.msg = newmsg(-1, r.knr, msg_com, cnr);
    if (spell[spellnr].effect - ritualfirst != fam_globalench)
      t2msg(r.msg, "%s has cast %s.\n\n", com[cnr].name, spell[spellnr].name);
  }
  int32_t s = spellnr;
  // Each link recomputes extra from the same g, so gems are not used up along the chain. The level
  // is read again because an earlier link may have changed the caster.
  for (int32_t n = 0;; n++) {
    const spell_t& sp = spell[s];
    const int32_t level = sp.path[0] >= 0 ? getpathlevel(cnr, sp.path[0]) : 0;
    r.spellnr = s;
    r.extra = r.g - ritcost(s);
    r.dmg = scaledvalue(sp.damage, level);
    r.nreff = scaledvalue(sp.nreff, level);
    // A link that is no ritual is passed over, but its next spell is still followed. Of the
    // families only a refused blessing answers 0 and cuts the chain.
    if (sp.effect >= ritualfirst && !ritualfamily(r, sp.effect - ritualfirst)) break;
    if (sp.next <= 0) break;
    fatalif(sp.next >= maxspells, "castlabspell: bad next");
    // The 50th link is still carried out before the stop, which also ends a chain that loops back
    // on itself.
    if (n + 1 >= maxchain) {
      dbgprint(
          "*** Warning: castlabspell: %s chains more than %d spells, "
          "stopping\n",
          spell[spellnr].name, maxchain);
      break;
    }
    s = sp.next;
  }
  return 1;
}

// Every ritual order, in a direction a coin flip picks; then the battles
// the rituals set up.
void host_c() {
  dbgprint2("host: cast\n");
  // Drawn once for the whole phase, so no commander number is always first when rituals affect one
  // another.
  const bool down = rnd(100) < 50;
  spellbattle q[maxspellbattles];
  int32_t nq = 0;
  const int32_t top = std::min(highestcom, maxcoms - 1);
  for (int32_t i = 0; i <= top; i++) {
    const int32_t c = down ? top - i : i;
    if (com[c].unr < 0) continue;
    if (com[c].ordercode != oc_cast && com[c].ordercode != oc_castmonthly) continue;
    castorder(c, q, nq);
  }
  terrainshapes();
  // Battles wait until the last order is cast, so they see the results of all rituals.
  if (nq > 0) fightspellbattles(q, nq);
}
