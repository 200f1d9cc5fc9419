// The ritual route of vyr2tool orders: the order rules run with the spell
// choice answered by the given spell and castrit answered by the given
// target and gems, checked as the screens check them.
#include "tools/vyr2tool/ritualorder.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

#include "battle/communion.h"
#include "core/capacity.h"
#include "core/ordercodes.h"
#include "core/paths.h"
#include "core/records.h"
#include "core/rules.h"
#include "core/runtime.h"
#include "core/tables.h"
#include "host/changeorder.h"
#include "host/rituals.h"
#include "host/wish.h"

namespace {

constexpr int32_t ritualeffect = 10000;  // effects from here on are rituals
constexpr int32_t mostgems = 999;        // the gem dialog's limit from the treasury

// Rituals at a distance: the target is a province picked on the map.
constexpr int32_t farrituals[] = {19, 37, 38, 40, 41, 42, 48, 49, 50, 52, 53, 57, 62, 63,
                                  64, 70, 75, 77, 78, 79, 80, 85, 86, 90, 91, 92, 94, 95};
// Rituals on the caster's own province.
constexpr int32_t ownland_first = 82, ownland_last = 84;
constexpr int32_t e_giftofreason = 39, e_dispel = 30, e_globalench = 81, e_longerench = 85;

// 1 when effect e is one of the n rows.
bool among(int32_t e, const int32_t* rows, size_t n) {
  for (size_t i = 0; i < n; i++)
    if (rows[i] == e) return true;
  return false;
}

// Why ccls refused.
const char* cclswhy(int32_t r) {
  switch (r) {
    case -1: return "the spell is no ritual";
    case -2: return "the caster's path levels are too low";
    case -3: return "the nation has too few gems";
    case -4: return "the spell can only be cast under water";
    case -5: return "the spell cannot be cast under water";
    default: return "the caster is too immobile to use this spell";
  }
}

// The order asked for and what became of it.
struct ritualask {
  int32_t spellnr, gems, target;
  bool chosen = false;  // the spell choice was reached
  std::string why;
};
ritualask* asked = nullptr;

// The spell choice: the given spell.
int32_t givenspell(int32_t, const char*) {
  asked->chosen = true;
  return asked->spellnr;
}

// 1 when unit t may be the target of Gift of Reason by commander cnr: a
// plain unit of its nation in its province.
bool reasontarget(int32_t cnr, int32_t t) {
  if (t < 0 || t > highestunit || t >= maxunits) return false;
  const unit_t& c = unit[com[cnr].unr];
  const unit_t& u = unit[t];
  return u.type > 0 && u.cnr < 0 && u.lnr == c.lnr && u.owner == c.owner;
}

// The target of spell sp's effect e for commander cnr: the target (0
// none), or -1 with why set.
int32_t ritualtargetof(int32_t cnr, int32_t sp, int32_t e) {
  const int32_t t = asked->target, lnr = unit[com[cnr].unr].lnr;
  char buf[120];
  if (among(e, farrituals, std::size(farrituals))) {
    if (t < 0) {
      asked->why = "the ritual needs a target province";
      return -1;
    }
    if (stc(cnr, sp, t, 1) < 0) {
      snprintf(buf, sizeof buf, "province %d cannot be the ritual's target", t);
      asked->why = buf;
      return -1;
    }
    return t;
  }
  if (e >= ownland_first && e <= ownland_last) {
    const int32_t own = lnr >= 1 && lnr <= highestland ? lnr : 0;
    if (t >= 0 && t != own) {
      snprintf(buf, sizeof buf, "the ritual acts on the caster's province %d", own);
      asked->why = buf;
      return -1;
    }
    return own;
  }
  if (e == e_giftofreason || e == e_dispel) {
    const bool ok = e == e_dispel ? t >= 0 && t <= highestench && t < maxench &&
                                        ench[t].espell > 0 && ench[t].eland == -1
                                  : reasontarget(cnr, t);
    if (!ok) {
      asked->why = e == e_dispel ? "the target must be a global enchantment's slot"
                                 : "the target must be a unit of the caster's nation here";
      return -1;
    }
    return t;
  }
  if (t >= 0) {
    asked->why = "the ritual takes no target";
    return -1;
  }
  return 0;
}

// The gems of a non-quiet order as the gem dialog takes them: the cost
// from the treasury and, where the dialog offers more, the extra asked
// for; -1 with why set.
int32_t takegems(int32_t cnr, int32_t sp, int32_t e) {
  const int32_t cost = choosevis(cnr, sp, 0);
  char buf[120];
  if (cost < 0) {
    asked->why = "the nation has too few gems";
    return -1;
  }
  const int32_t want = asked->gems;
  const bool boost = e == e_globalench || e == ownland_first || e == e_longerench || e == e_dispel;
  const int32_t path = spell[sp].path[0];
  const int32_t k = unit[com[cnr].unr].owner;
  const int32_t left = path >= 0 && path <= path_blood ? kingdom[k].kgems[path] : 0;
  if (want < cost || (!boost && want != cost) || want > mostgems || want - cost > left) {
    if (boost)
      snprintf(buf, sizeof buf, "the gems must be %d..%d", cost,
               cost + std::min(left, mostgems - cost));
    else
      snprintf(buf, sizeof buf, "the ritual takes exactly %d gems", cost);
    asked->why = buf;
    return -1;
  }
  if (want > cost) kingdom[k].kgems[path] = static_cast<int16_t>(left - (want - cost));
  return want;
}

// castrit with the given target and gems (quiet also for gems 0).
int32_t givencast(int32_t cnr, int32_t sp, int32_t quiet) {
  fatalif(cnr < 0 || cnr > highestcom, "castrit: bad cnr");
  dbgprint("castritual %s is casting %s\n", com[cnr].name, spell[sp].name);
  quiet = quiet || asked->gems == 0;
  const int32_t r = ccls(cnr, sp);
  if (r < 0 && !(quiet && r >= -3)) {
    asked->why = cclswhy(r);
    return r;
  }
  com_t& c = com[cnr];
  c.hosta3 = 0;
  const int32_t e = spell[sp].effect - ritualeffect;
  const int32_t t = ritualtargetof(cnr, sp, e);
  if (t < 0) return 0;
  c.hosta3 = static_cast<int16_t>(t);
  int32_t gems = 0;
  if (!quiet) {
    gems = takegems(cnr, sp, e);
    if (gems < 0) return 0;
  } else if (asked->gems != 0) {
    asked->why = "an item's ritual takes no gems";
    return 0;
  }
  c.ordercode = oc_cast;
  c.hosta1 = static_cast<int16_t>(sp);
  c.hosta2 = static_cast<int16_t>(gems);
  c.hosta4 = 0;
  if (e == fam_wish) askwish(cnr);  // headless: given up; --wish then types it
  return 1;
}

}  // namespace

// The order rules with the spell choice and castrit answered as asked.
std::string ritualorder(int32_t cnr, int32_t code, int32_t spellnr, int32_t gems, int32_t target) {
  if (spellnr < 1 || spellnr >= maxspells) return "no spell " + std::to_string(spellnr);
  if (gems < 0) return "the gems must be 0 or more";
  ritualask a{spellnr, gems, target, false, ""};
  asked = &a;
  const orderscreens old = ordscreens;
  ordscreens.choosespell = givenspell;
  ordscreens.castrit = givencast;
  changeoneorder(cnr, code);
  ordscreens = old;
  asked = nullptr;
  if (!a.chosen) return "no laboratory of the nation here, or the commander casts no rituals";
  if (!a.why.empty()) return a.why;
  const com_t& c = com[cnr];
  if (c.ordercode != code || c.hosta1 != spellnr) return "the old order cannot be cancelled";
  return "";
}
