// Province enchantments and the dome test of rituals cast from afar.
#include "host/domes.h"

#include "host/rituals.h"
#include "host/scouting.h"

#include "battle/damage.h"
#include "battle/effects.h"
#include "core/combat.h"
#include "core/msg.h"
#include "core/paths.h"
#include "core/records.h"
#include "core/rnd.h"
#include "core/runtime.h"
#include "core/spells.h"
#include "core/tables.h"

// Enchantment        compiled-in spell
const dome_t domes[ndomes] = {
    {ench_firedome, "Dome of Flaming Death"},
    {ench_frostdome, "Frost Dome"},
    {ench_corruptiondome, "Dome of Corruption"},
    {ench_astraldome, "Dome of Arcane Warding"},
    {ench_solidairdome, "Dome of Solid Air"},
    {ench_forestdome, "Forest Dome"},
};
// The row order is part of the rules: passdome walks this table from top to bottom and carries one
// pass flag along, so moving a row changes which domes still act on a ritual that an earlier one
// has stopped.
static_assert(sizeof(domes) / sizeof(domes[0]) == 6, "domes: six domes");

// Effect  turns  per gem  log kind        target
const landenchfamily_t landenchfamilies[nlandenchfamilies] = {
    {82, 2, 1, "land", "land "},    // own province
    {83, 1, 0, "qland", "qland"},   // own province
    {84, 900, 0, "pland", "pland"}, // own province
    {85, 2, 1, "land", "land "},    // chosen province
    {86, 1, 0, "qland", "qland"},   // chosen province
    {87, 900, 0, "pland", "pland"}, // chosen province
};
static_assert(sizeof(landenchfamilies) / sizeof(landenchfamilies[0]) == 6, "landenchfamilies: six");

// Percent chances of the domes' draws.
constexpr int32_t frostpass = 30, corruptionstop = 75, astralstop = 50, solidairstop = 80;
// forestpass is the highest roll the Forest Dome absorbs, not a chance to pass: rnd(100) gives 0
// to 99, so 0..29 absorb and 30..99 let the ritual through.
constexpr int32_t forestpass = 29, forestburn = 50;
constexpr int32_t firepath = 0;

// Effects 82..87: lays enchantment spell damage on province r.target.
void landench(ritual& r, int32_t e) {
  const landenchfamily_t* f = nullptr;
  for (const landenchfamily_t& row : landenchfamilies)
    if (row.effect == e) f = &row;
  // An effect without a row in landenchfamilies is fatal, so f can be used freely below.
  fatalif(!f, "landench: bad effect");
  // Land 0 is refused along with numbers past the last land; the bad cast is only logged and lays
  // nothing.
  if (r.target < 1 || r.target > highestland) {
    dbgprint("  trying to cast %sench in bad lnr (%d)\n", f->kind, r.target);
    return;
  }
  const spell_t& sp = spell[r.spellnr];
  // Effect 82 with 3 extra gems lasts 2 + 3 = 5 turns; effect 84 lasts 900 whatever is added.
  int32_t turns = f->turns + (f->pergem ? r.extra : 0);
  int32_t n = newench(sp.damage, r.target, r.unr, turns);
  if (n < 0) return;
  // expireench takes eextra as the index of the spell whose name it logs and is fatal when it is
  // out of range, so the spell number has to be stored here.
  ench[n].eextra = r.spellnr;
  // Extra gems raise the might in every family, also in those whose turns are fixed.
  ench[n].emight = getpathlevel(r.cnr, sp.path[0]) + r.extra;
  dbgprint("  created %sench %d %s (might %d) (turnsleft %d)\n", f->made, n, sp.name, ench[n].emight,
           ench[n].eturns);
}

// A new kind-1 message about lnr to nation knr.
static int32_t domemsg(int32_t knr, int32_t lnr) { return newmsg(-1, knr, msg_land, lnr); }

// The caster's report becomes a message about lnr unless it reports a battle.
static void reporttoland(int32_t report, int32_t lnr) {
  // A battle message keeps its seed in mvalue, which the land number would overwrite.
  if (report < 0 || msg[report].kind == msg_battle) return;
  msg[report].kind = msg_land;
  msg[report].mvalue = lnr;
}

// Texts of a dome that blasts the caster.
struct blast_t {
  // This is only the start of a sentence; blast appends one of three endings once the damage is
  // known.
  const char* hit;      // to the report, caster's name
  const char* killed;   // to the dome's nation, province name
  const char* survived;
  // The damage is an open-ended roll of die; flags and path go to hitunit unchanged.
  int32_t die, flags, path;
};
static const blast_t fireblast = {
    "%s was hit by a powerful fire blast shortly after casting the spell ",
    "A report from %s\n\nA spell has passed through the Dome of Flaming Death which in turn blasted the enemy spell caster with fire and killed him.",
    "A report from %s\n\nA spell has passed through the Dome of Flaming Death which in turn blasted the enemy spell caster with fire. However the enemy spell caster survived the fire blast.",
    20, int32_t(ef_fire | ef_ap), 0};
static const blast_t frostblast = {
    "%s was hit by a powerful frost blast shortly after casting the spell ",
    "A report from %s\n\nA spell has been cast at the Frost Dome which in turn blasted the enemy spell caster with frost and killed him.",
    "A report from %s\n\nA spell has been cast at the Frost Dome which in turn blasted the enemy spell caster with frost. However the enemy spell caster survived the attack.",
    15, int32_t(ef_cold | ef_an), 2};

// A fire or frost dome of enchantment slot d blasts caster cnr.
static void blast(const blast_t& b, int32_t d, int32_t cnr, int32_t lnr, int32_t report) {
  int32_t u = com[cnr].unr;
  t2msg(report, b.hit, com[cnr].name);
  // The hit points from before the hit tell a wounded survivor from an untouched one: 12 then 7
  // reads "survived", 12 then 12 "not injured at all".
  int32_t hp = unit[u].hp;
  hitunit(-1, u, openroll(b.die), eff_damage, b.flags, 1, b.path);
  if (unit[u].hp < 1) {
    t2msg(domemsg(ench[d].eowner, lnr), b.killed, land[lnr].name);
    t2msg(report, " and %s was killed.\n\n", com[cnr].name);
    // Only a death turns the report into one about the land; a survivor's report keeps its kind
    // and value.
    reporttoland(report, lnr);
  } else {
    t2msg(domemsg(ench[d].eowner, lnr), b.survived, land[lnr].name);
    if (unit[u].hp < hp)
      t2msg(report, " but %s survived.\n\n", com[cnr].name);
    else
      t2msg(report, " but %s was not injured at all.\n\n", com[cnr].name);
  }
}

// The domes of lnr in their fixed order: 1 the ritual passes, 0 stopped.
int32_t passdome(int32_t cnr, int32_t lnr, int32_t report, int32_t spellnr) {
  fatalif(cnr < 0 || cnr >= maxcoms, "passdome: bad cnr");
  int32_t u = com[cnr].unr;
  fatalif(u < 0, "passdome: bad unr");
  // A caster standing in the target province meets no dome at all.
  if (unit[u].lnr == lnr) return 1;
  // Once cleared, pass stays 0, yet the loop goes on: the fire, frost and corruption domes still
  // strike the caster, while the last three do nothing to a stopped ritual.
  int32_t pass = 1;
  for (const dome_t& dm : domes) {
    int32_t d = findench(dm.ench, lnr, -1);
    if (d < 0) continue;
    int32_t owner = ench[d].eowner;
    switch (dm.ench) {
      // The fire dome harms the caster but leaves pass alone, so even a killing blast does not
      // stop the ritual.
      case ench_firedome: blast(fireblast, d, cnr, lnr, report); break;
      case ench_frostdome:
        // Rolls 0..29 stop the ritual here, despite the constant's name; the blast follows either
        // way.
        if (rnd(100) < frostpass) pass = 0;
        blast(frostblast, d, cnr, lnr, report);
        break;
      case ench_corruptiondome:
        if (rnd(100) < corruptionstop) pass = 0;
        t2msg(report, "When casting this spell %s was struck by horrifying patterns that was very disturbing to %s mind and sanity.",
              com[cnr].name, hisher(u));
        hitunit(-1, u, int32_t(ua_feeble), eff_afflict, int32_t(ef_self | ef_mrneg | ef_an), 2, 2);
        // The outcome is read back from the unit's afflictions after the hit.
        if (!(unit[u].aff & ua_feeble)) {
          if (!pass)
            t2msg(domemsg(owner, lnr), "A report from %s\n\nA spell has been stopped by the Dome of Corruption. However the enemy spell caster was unharmed.", land[lnr].name);
          else
            t2msg(domemsg(owner, lnr), "A report from %s\n\nA spell has passed through the Dome of Corruption and the enemy spell caster was unharmed.", land[lnr].name);
          t2msg(report, " %s was unharmed by the event.\n\n", com[cnr].name);
        } else {
          t2msg(domemsg(owner, lnr), "A report from %s\n\nA spell has been cast at the Dome of Corruption which in turnstruck the enemy spell caster with insanity.", land[lnr].name);
          t2msg(report, " %s was struck insane by the event.\n\n", com[cnr].name);
          reporttoland(report, lnr);
        }
        break;
      case ench_astraldome:
        // The test of pass comes first, so a ritual already stopped uses up no random number here.
        if (pass && rnd(100) < astralstop) {
          pass = 0;
          t2msg(domemsg(owner, lnr), "A report from %s\n\nA hostile spell has been stopped by the astral dome.", land[lnr].name);
        }
        break;
      case ench_solidairdome:
        if (!pass) break;
        if (rnd(100) < solidairstop) {
          pass = 0;
          t2msg(domemsg(owner, lnr), "A report from %s\n\nA hostile spell has been stopped by the dome of solid air.", land[lnr].name);
        } else {
          t2msg(domemsg(owner, lnr), "A report from %s\n\nA spell has passed through the Dome of Solid Air which in turn shattered into pieces.", land[lnr].name);
          // Zeroing espell ends the enchantment; expireench skips such slots. This dome breaks
          // when a spell gets through and stands when it stops one.
          ench[d].espell = 0;
        }
        break;
      case ench_forestdome:
        if (!pass) break;
        // Returning at once skips no dome only because the Forest Dome is the last row of domes; a
        // row added after it would never be tried on this path.
        if (rnd(100) > forestpass) return 1;
        pass = 0;
        // The second draw is made only for a spell whose first path is fire. With 30 in 100
        // absorbed and half of those burning the dome, a fire ritual reaching it destroys it 15
        // times in 100.
        if (spell[spellnr].path[0] == firepath && rnd(100) < forestburn) {
          t2msg(domemsg(owner, lnr), "A report from %s\n\nA fire spell has been absorbed by the Forest Dome which in turn caught fire and was destroyed.", land[lnr].name);
          ench[d].espell = 0;
        } else {
          t2msg(domemsg(owner, lnr), "A report from %s\n\nA spell has been absorbed by the Forest Dome. The dome was not damaged in the process.", land[lnr].name);
        }
        break;
    }
  }
  // The caster's report gets this line once, after all domes have acted, however many of them
  // stopped the ritual.
  if (!pass) t2msg(report, "The spell was destroyed by a dome that protects the province of %s.", land[lnr].name);
  return pass;
}
