// The personal rituals: blessings, transformation, Gift of Reason, the
// Fate of Oedipus, site divination, the raven feast, fortresses and the
// rebirth of a fallen hero. Province targets were checked by the dispatch.
#include <algorithm>
#include <iterator>

#include "battle/damage.h"
#include "battle/grid.h"
#include "core/combat.h"
#include "core/msg.h"
#include "core/paths.h"
#include "core/queries.h"
#include "core/records.h"
#include "core/rnd.h"
#include "core/rules.h"
#include "core/runtime.h"
#include "core/spells.h"
#include "core/tables.h"
#include "host/rituals.h"
#include "host/ritualtravel.h"
#include "host/scouting.h"
#include "host/sites.h"

namespace {

constexpr int32_t ench_eyesofgod = 15;
// Transformation: percent an animal form, then percent a failed form.
constexpr int32_t animalchance = 80, failedchance = 80;
// Draws of one form list before the search gives up.
constexpr int32_t maxformdraws = 1000;
// A transformation gone very wrong: feeble minded, crippled, mute, blind.
constexpr uint32_t ua_ruined = ua_feeble | ua_crippled | ua_mute | ua_blind;
static_assert(ua_ruined == 0x3401000);
constexpr int32_t ruindamage = 999;
constexpr int32_t maxgems = 32767;

// 1 when form t may be taken in the caster's province: on land any form
// that is not aquatic, at sea an aquatic or amphibian one.
bool formfits(int32_t t, bool sea) {
  const uint32_t f = monster[t].flags;
  return sea ? (f & (mf_aquatic | mf_amphibian)) != 0 : (f & mf_aquatic) == 0;
}

// A form of the n in list, drawn with rnd(n) again until it fits; -1
// (logged) when none of the list fits, without a draw.
int32_t drawform(const int16_t* list, int32_t n, bool sea) {
  bool any = false;
  for (int32_t i = 0; i < n; i++) any = any || formfits(list[i], sea);
  for (int32_t k = 0; any && k < maxformdraws; k++) {
    const int32_t t = list[rnd(n)];
    if (formfits(t, sea)) return t;
  }
  dbgprint("*** Warning: transformation: no form of the list can live %s, the caster keeps its own\n",
           sea ? "at sea" : "on land");
  return -1;
}

// Unit u takes form t with the form's hit points; -1 keeps its own.
void takeform(int32_t u, int32_t t) {
  if (t < 0) return;
  unit[u].type = static_cast<int16_t>(t);
  unit[u].hp = monster[t].hp;
}

// The divination row of damage dmg, or nullptr.
const divinationrow* divinationof(int32_t dmg) {
  for (const divinationrow& d : divinationrows)
    if (d.dmg == dmg) return &d;
  return nullptr;
}

// 1 when type t is one of the forms of rebirth.
bool rebirthform(int32_t t) {
  return std::find(std::begin(rebirthforms), std::end(rebirthforms), t) != std::end(rebirthforms);
}

// The commander in hall-of-fame place p that may rise for nation knr: of
// that nation, dead, a hero, and not inanimate unless of a rebirth form; -1.
int32_t risinghero(int32_t p, int32_t knr) {
  const int32_t c = hof[p];
  if (c < 0 || c >= maxcoms) return -1;
  const int32_t u = com[c].unr;
  if (u < 0 || u >= maxunits) return -1;
  const unit_t& x = unit[u];
  if (x.owner != knr || x.hp >= 1 || com[c].heroab <= 0) return -1;
  const uint32_t f = viewunit(u, "raisehero: bad unr", "raisehero: bad m").m->flags;
  return rebirthform(x.type) || !(f & mf_inanimate) ? c : -1;
}

}  // namespace

// Effect 23: the spell's damage ORed into the caster's ben2; a spell
// refused to the undead (flag 0x80000) gives an undead caster nothing.
int32_t blesscaster(ritual& r) {
  const spell_t& s = spell[r.spellnr];
  if ((s.flags & ef_notundead) &&
      (viewunit(r.unr, "blesscaster: bad unr", "blesscaster: bad m").m->flags & mf_undead))
    return 0;
  unit[r.unr].ben2 |= static_cast<uint32_t>(s.damage);
  return 1;
}

// Effect 44: an animal form, a failed form that ruins the mind, or death.
void transformcaster(ritual& r) {
  const char* name = com[r.cnr].name;
  const uint32_t f = viewunit(r.unr, "transformcaster: bad unr", "transformcaster: bad m").m->flags;
  if (f & mf_undead) {
    t2msg(r.msg, "The transformation did not affect %s's undead body.", name);
    return;
  }
  if (f & mf_inanimate) {
    t2msg(r.msg, "The transformation did not affect %s's inanimate body.", name);
    return;
  }
  const bool sea = r.lnr >= 0 && r.lnr < maxlands && (landgeo[r.lnr].terrain & ter_sea);
  if (rnd(100) < animalchance) {
    takeform(r.unr, drawform(animalforms, int32_t(std::size(animalforms)), sea));
    checkitemslots(r.unr, 2);
    return;
  }
  if (rnd(100) < failedchance) {
    takeform(r.unr, drawform(failedforms, int32_t(std::size(failedforms)), sea));
    unit[r.unr].aff |= ua_feeble;
    checkitemslots(r.unr, 2);
    t2msg(r.msg, "%s's transformation went wrong and %s's mind and body was seriously damaged.", name, name);
    return;
  }
  t2msg(r.msg, "%s's transformation went very wrong and %s died during the ritual.", name, name);
  unit[r.unr].aff |= ua_ruined;
  damage(r.unr, ruindamage, int32_t(ef_nonegate));
}

// Effect 39: a living unit of the caster's nation becomes a commander.
void giftofreason(ritual& r) {
  const int32_t t = r.target;
  if (t < 0 || t > highestunit || t >= maxunits) return;
  if (unit[t].hp < 1 || unit[t].owner != r.knr) return;
  Commanderize(t);
}

// Effect 22: the Eyes of God end; their caster, still a commander, is
// blinded and its nation told.
void fateofoedipus(ritual& r) {
  const int32_t e = findench(ench_eyesofgod, -1, -1);
  if (e < 0) return;
  const int32_t owner = ench[e].eowner, u = ench[e].ecaster;
  ench[e].espell = 0;
  ench[e].eowner = -1;
  if (u < 0 || u >= maxunits || unit[u].hp < 1) return;
  const int32_t c = unit[u].cnr;
  if (c < 0 || c >= maxcoms || com[c].unr != u) return;
  unit[u].aff |= ua_blind;
  if (owner >= 0 && owner < maxplayers)
    t2msg(newmsg(-1, owner, msg_plain, 0),
          "Suddenly blood burst from the eyes of %s. The allseeing eyes are now lost.", com[c].name);
  t2msg(r.msg, "Blood burst from the eyes of %s. The allseeing eyes are now gone.", com[c].name);
}

// Effect 48: every hidden site of the spell's paths in the target is
// revealed to the caster's nation.
void sitedivination(ritual& r) {
  const divinationrow* d = divinationof(r.dmg);
  int32_t n = 0;
  for (int32_t i = 0; d && i < d->n; i++) n += searchsites(r.knr, r.target, d->paths[i], divinationlevel);
  const char* where = land[r.target].name;
  if (n > 0)
    t2msg(r.msg, "%d new magic sites %s found in %s.", n, waswere(n), where);
  else
    t2msg(r.msg, "No new magic sites were found in %s.", where);
}

// Effect 75: the target's corpses become death gems for the caster's nation.
void ravenfeast(ritual& r) {
  land_t& l = land[r.target];
  if (l.corpses < 1 && l.corpses2 < 1) {
    t2msg(r.msg, "The ravens did not find any corpses to feed on and none of them returned.");
    return;
  }
  const int32_t g = (intsqrt(l.corpses + l.corpses2) + 2) / 3;
  l.corpses = 0;
  l.corpses2 = 0;
  if (r.knr >= 0 && r.knr < maxkingdoms) {
    int16_t& have = kingdom[r.knr].kgems[path_death];
    have = static_cast<int16_t>(std::min(maxgems, have + g));
  }
  if (g > 0)
    t2msg(r.msg,
          "The ravens found plenty of corpses to feed on and returned in order to be harvested for %d death "
          "gems.",
          g);
  else
    t2msg(r.msg,
          "The ravens found some corpses to feed on, but not enough in order to create death gems from those "
          "who returned.");
}

// Effect 63: a fort of the spell's scaled damage in a province without one;
// a spell only for the sea does nothing on land.
void raisefortress(ritual& r) {
  const bool sea = (landgeo[r.target].terrain & ter_sea) != 0;
  if ((spell[r.spellnr].flags & sf_onlyunderwater) && !sea) return;
  const int32_t type = r.dmg;
  if (type < 1 || type >= maxforts || !fort[type].name) {
    dbgprint("*** Warning: raisefortress: %s names no fort type (%d)\n", spell[r.spellnr].name, type);
    return;
  }
  land_t& l = land[r.target];
  if (l.fort != 0) {
    t2msg(r.msg, "The spell failed for some unknown reason.");
    return;
  }
  t2msg(r.msg, "A %s was created in %s.", fort[type].name, l.name);
  l.fort = static_cast<int8_t>(type);
}

// Effect 26: the first fallen hero of the caster's nation among the first
// places of the hall of fame rises in the caster's province.
void raisehero(ritual& r) {
  const int32_t to = spell[r.spellnr].damage;
  for (int32_t p = 0; p < rebirthplaces && p < maxhof; p++) {
    const int32_t c = risinghero(p, r.knr);
    if (c < 0) continue;
    unit_t& x = unit[com[c].unr];
    const monster_t& old = monster[x.type];
    int32_t t = to;
    if (old.size >= giantrebirthsize)
      t = mon_giantmummy;
    else if (old.flags & mf_flying)
      t = mon_flyingmummy;
    if (t < 0 || t >= maxmonsters) {
      dbgprint("*** Warning: raisehero: %s names no monster type (%d)\n", spell[r.spellnr].name, t);
      return;
    }
    x.type = static_cast<int16_t>(t);
    x.hp = monster[t].hp;
    x.lnr = static_cast<int16_t>(r.lnr);
    x.fatigue = 0;
    if ((x.ben & ub_prophet) && (r.knr >= maxkingdoms || kingdom[r.knr].prophet != c)) x.ben &= ~ub_prophet;
    return;
  }
}
