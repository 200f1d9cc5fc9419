// Giving one order: the checks, costs and messages of each code, and the
// Reanimate, Call Spirits and Construct Building sub-menus.
#include "host/changeorder.h"

#include <cstdio>

#include "battle/grid.h"
#include "battle/melee.h"
#include "core/abilities.h"
#include "core/capacity.h"
#include "core/paths.h"
#include "core/province.h"
#include "core/records.h"
#include "core/rules.h"
#include "core/runtime.h"
#include "core/services.h"
#include "core/tables.h"
#include "host/mapmove.h"
#include "host/orders.h"

// ---- headless screens -------------------------------------------------------------
static int32_t nochoice(const char*, const std::vector<orderentry>&) { return menu_cancel; }
// The -1 answers are the refusals the callers test for: entersite takes a negative land as no
// target, ritual stops on a negative spell, and a negative item ritual means the slot offers none.
static int32_t noland(const char*) { return -1; }
static int32_t nospell(int32_t, const char*) { return -1; }
// Hands back the order he already has and changes nothing; castritual gives messages only for -4,
// -5 and -6.
static int32_t nocast(int32_t cnr, int32_t, int32_t) { return com[cnr].ordercode; }
static int32_t noritual(int32_t, int32_t) { return -1; }
static void noscreen(int32_t) {}

// Entering a site and sneaking are answered by the movement rules.
const orderscreens headlessordscreens = {nochoice, noland, nospell, ces, maysneak,
                                         nocast,   noritual, noscreen, noscreen, noscreen};
// A copy, so replacing entries here leaves the headless set whole. The sub-menus, site entry,
// sneaking, rituals, alchemy, forging and empowering below all go through it, which lets the same
// rules run with or without a player.
orderscreens ordscreens = headlessordscreens;

// ---- rule constants ----------------------------------------------------------------
static constexpr int32_t feat_callspirits = 38, feat_preachbonus = 45;
static constexpr int32_t ab_captureslaves = 197, ab_heal = 212;
static constexpr int32_t ab_assassin = 213, ab_uprising = 214;
static constexpr int32_t ab_summonfirst = 164, ab_summonlast = 168;
static constexpr int32_t sitefx_scrying = 72;
static constexpr int32_t nat_abysia = 0, nat_ctis = 5, nat_labnation = 6, nat_vanheim = 11;
static constexpr int32_t nat_mictlan = 14, nat_reanimator = 10, nat_templenation = 3;
static constexpr uint32_t ben2_prophet = 0x400;
// A fortress costs its type's buildtime times 150, so a buildtime of 3 makes 450 gold. A lab or
// temple costs 200, or 100 for the nations labcost and templecost favour.
static constexpr int32_t fortgoldfactor = 150, cheapbuilding = 100, building = 200;
static constexpr int32_t slaveslot = path_blood;  // com_t::gems / kgems index of blood slaves
// An item ritual in any of the seven slots lets a commander who is no mage open the ritual choice,
// but that choice flags a spell as an item's only when it comes from the first four.
static constexpr int32_t itemrituals = 7;     // item ritual slots 0..6
static constexpr int32_t castitemrituals = 4; // the first four count as item spells
// Construct Building entries without an order code of their own.
static constexpr int32_t ce_continuefort = 1020;

// ---- small questions --------------------------------------------------------------
// Ability fx of commander cnr is at least 1.
static bool hasab(int32_t cnr, int32_t fx) { return getitemfx(cnr, fx, 1) >= 1; }
// An owner outside the table gives -1, which equals none of the nat_ constants, so the nation
// rules simply do not apply to him.
static int32_t nationof(int32_t knr) { return knr >= 0 && knr < maxkingdoms ? kingdom[knr].nation : -1; }
static uint32_t typeflags(int32_t cnr) { return monster[unit[com[cnr].unr].type].flags; }
// Compares the holder only and does not ask whether a fortress stands; callers that need one test
// l.fort as well.
static bool holdsfort(const land_t& l, int32_t knr) { return l.fortholder == knr; }
// The lab serves whoever holds the fortress, not the land's owner: in a siege the besieged keep it
// even when the province is lost.
static bool islab(const land_t& l, int32_t knr) { return l.lab > 0 && holdsfort(l, knr); }

// The Reanimate sub-menu's entries by unholy level.
std::vector<orderentry> reanimateentries(int32_t cnr) {
  // The entries add up with the level: at 5 most nations see ghouls, soulless, warriors, horsemen
  // and wight, while Ctis sees the tomb wyrm in place of horsemen and gets nothing more at 5.
  // Cancel is added regardless, so the list is never empty.
  const int32_t lv = getpathlevel(cnr, path_unholy);
  const bool ctis = nationof(comowner(cnr)) == nat_ctis;
  std::vector<orderentry> e;
  if (lv >= 1) e.push_back({oc_reanimghouls, "reanimate ghouls", 0, ""});
  if (lv >= 2) e.push_back({oc_reanimsoulless, "reanimate soulless", 0, ""});
  if (lv >= 3) e.push_back({oc_reanimwarriors, "reanimate longdead warriors", 0, ""});
  if (lv >= 4 && !ctis) e.push_back({oc_reanimhorsemen, "reanimate longdead horsemen", 0, ""});
  if (lv >= 4 && ctis) e.push_back({oc_reanimwyrm, "reanimate tomb wyrm", 0, ""});
  if (lv >= 5 && !ctis) e.push_back({oc_reanimwight, "reanimate wight", 0, ""});
  e.push_back({menu_cancel, "Cancel", 0, ""});
  return e;
}

// The Call Spirits sub-menu's entries by unholy level.
std::vector<orderentry> callspiritsentries(int32_t cnr) {
  const int32_t lv = getpathlevel(cnr, path_unholy);
  std::vector<orderentry> e;
  if (lv >= 1) e.push_back({oc_callspirits, "call dispossessed spirits", 0, ""});
  if (lv >= 2) e.push_back({oc_callshadows, "call shadows", 0, ""});
  if (lv >= 3) e.push_back({oc_callapparitions, "call apparitions", 0, ""});
  e.push_back({menu_cancel, "Cancel", 0, ""});
  return e;
}

// Gold of a new fortress of the owner's home fort type.
static int32_t fortcost(int32_t owner) {
  // The owner must be a valid kingdom index here. A home fort type of 0 or beyond the table has no
  // buildtime to read and gives a price of 0.
  const int32_t ft = kingdom[owner].homefort;
  return ft > 0 && ft < maxforts ? fort[ft].buildtime * fortgoldfactor : 0;
}
static int32_t labcost(int32_t owner) { return nationof(owner) == nat_labnation ? cheapbuilding : building; }
static int32_t templecost(int32_t owner) {
  const int32_t n = nationof(owner);
  return n == nat_templenation || n == nat_reanimator ? cheapbuilding : building;
}

// The Construct Building sub-menu's entries.
std::vector<orderentry> constructentries(int32_t cnr) {
  const unit_t& u = unit[com[cnr].unr];
  const land_t& l = land[u.lnr];
  // At sea only a sea nation may build or continue a fortress; labs and temples are not held to
  // this.
  const bool seaok = !(landgeo[u.lnr].terrain & ter_sea) || isseanation(nationof(u.owner));
  char buf[64];
  std::vector<orderentry> e;
  // The sign of l.fort carries the state: 0 is no fortress, below 0 one under construction, above
  // 0 a finished one. Hence starting, continuing and demolishing exclude each other.
  if (l.fort == 0 && seaok) {
    std::snprintf(buf, sizeof buf, "build fortress (%d)", fortcost(u.owner));
    e.push_back({oc_buildfort, buf, 0, ""});
  }
  if (l.fort < 0 && seaok) e.push_back({ce_continuefort, "continue fort construction (0)", 0, ""});
  if (l.lab <= 0 && ismage(cnr)) {
    std::snprintf(buf, sizeof buf, "build lab (%d)", labcost(u.owner));
    e.push_back({oc_buildlab, buf, 0, ""});
  }
  if (l.temple <= 0 && (ispriest(cnr) || getpathlevel(cnr, path_unholy) > 0)) {
    std::snprintf(buf, sizeof buf, "build temple (%d)", templecost(u.owner));
    e.push_back({oc_buildtemple, buf, 0, ""});
  }
  // A fortress can be pulled down only while the land's owner also holds it, so neither side can
  // do so during a siege. The lab entry has no such condition.
  if (l.fort > 0 && l.fortholder == l.owner) e.push_back({oc_demolishfort, "demolish fort", 0, ""});
  if (l.lab > 0) e.push_back({oc_demolishlab, "demolish lab", 0, ""});
  e.push_back({menu_cancel, "Cancel", 0, ""});
  return e;
}

// Runs the Construct Building menu and pays for the chosen building.
static void construct(int32_t cnr) {
  com_t& c = com[cnr];
  const unit_t& u = unit[c.unr];
  const land_t& l = land[u.lnr];
  char title[80];
  std::snprintf(title, sizeof title, "Construct Building (%s)", c.name);
  // Nothing below tests the land again, so constructentries is the place where a building is ruled
  // in or out; only the gold is checked here.
  const int32_t ch = ordscreens.choose(title, constructentries(cnr));
  // Demolition costs nothing and needs no argument, so it is stored before the payment part.
  if (ch == oc_demolishfort || ch == oc_demolishlab) {
    c.ordercode = static_cast<int8_t>(ch);
    return;
  }
  int32_t cost = 0, code = ch;
  switch (ch) {
    case oc_buildfort: cost = fortcost(u.owner); break;
    // Continuing is free while buildstate is above 0, otherwise the full price is due. The code
    // becomes oc_buildfort because 1020 does not fit the int8_t ordercode: it would be cut to -4.
    case ce_continuefort: cost = l.buildstate > 0 ? 0 : fortcost(u.owner); code = oc_buildfort; break;
    case oc_buildlab: cost = labcost(u.owner); break;
    case oc_buildtemple: cost = templecost(u.owner); break;
    default: return;
  }
  // Too little gold ends it without a message and without an order. Otherwise the price is taken
  // now, when the order is given, not when the building is raised.
  if (kingdom[u.owner].gold < cost) return;
  kingdom[u.owner].gold -= cost;
  c.ordercode = static_cast<int8_t>(code);
  // As both fortress entries share one order code, this argument tells them apart: the build state
  // for a continued one, the home fort type for a new one. Labs and temples get the home fort type
  // too.
  c.hosta1 = static_cast<int16_t>(ch == ce_continuefort ? l.buildstate : kingdom[u.owner].homefort);
}

// Runs a sub-menu whose chosen code is stored as it is.
static void submenu(int32_t cnr, const char* format, const std::vector<orderentry>& e) {
  char title[80];
  // The format must hold exactly one %s, for the commander's name.
  std::snprintf(title, sizeof title, format, com[cnr].name);
  const int32_t ch = ordscreens.choose(title, e);
  if (ch != menu_cancel) com[cnr].ordercode = static_cast<int8_t>(ch);
}

// Entering site slot n, with the target of a scrying site.
static void entersite(int32_t cnr, int32_t n) {
  com_t& c = com[cnr];
  const int32_t lnr = unit[c.unr].lnr;
  const int32_t r = ordscreens.entersite(cnr, n);
  // Read before the answer is judged, because the refusal message names the path of the site in
  // this slot.
  const int32_t s = land[lnr].sites[n];
  if (r == -1) {
    msgbox("Only %s mages can enter this site", s > 0 && site[s].path >= 0 && site[s].path < 10
                                                     ? pathname[site[s].path] : "");
    return;
  }
  if (r == -2) {
    msgbox("%s", "Only one commander can enter a site at once");
    return;
  }
  if (r <= 0) return;
  c.ordercode = oc_entersite;
  c.hosta1 = static_cast<int16_t>(n);
  // Only the site's first effect is looked at. A scrying site needs a target in hosta2; when none
  // is chosen the entry is given up and he defends instead.
  if (s > 0 && site[s].featk[0] == sitefx_scrying) {
    const int32_t t = ordscreens.chooseland("Select target province");
    if (t < 0) {
      c.ordercode = oc_defend;
      return;
    }
    c.hosta2 = static_cast<int16_t>(t);
  }
}

// Preaching, with the warning when it cannot raise the Vyrlance further.
static void preach(int32_t cnr, int32_t code) {
  com_t& c = com[cnr];
  const unit_t& u = unit[c.unr];
  const land_t& l = land[u.lnr];
  const int32_t lv = getpathlevel(cnr, path_priest);
  // These refusals are silent: no priest level, a Mictlan owner, or an undead preacher.
  if (lv < 1 || nationof(u.owner) == nat_mictlan || (typeflags(cnr) & mf_undead)) return;
  const bool ours = l.vyrowner == u.owner;
  // The highest strength this preacher can reach: a level 2 priest with a temple in a fortress his
  // side holds counts 3, and a feat bonus of 1 makes it 4 where the Vyrlance is already his
  // side's. If it stands at 4 the message appears, but the order is stored all the same.
  int32_t str = lv;
  if (holdsfort(l, u.owner) && l.temple > 0) str++;
  if (ours && l.vyrstrength > 0) str += getfeat(u.owner, feat_preachbonus);
  if (ours && str <= l.vyrstrength)
    msgbox("%s\n\nPreaching cannot be used to raise the vyrlance of this province any higher.", c.name);
  c.ordercode = static_cast<int8_t>(code);
  c.hosta1 = 0;
}

// A blood sacrifice, with the message of the first check that fails.
static void sacrifice(int32_t cnr) {
  com_t& c = com[cnr];
  const unit_t& u = unit[c.unr];
  const land_t& l = land[u.lnr];
  const int32_t n = nationof(u.owner);
  if (n != nat_abysia && n != nat_vanheim && n != nat_mictlan) {
    msgbox("%s", "Only priests of Abysia, Vanheim or Mictlan can perform blood sacrifices.");
    return;
  }
  if (l.temple <= 0 || !holdsfort(l, u.owner)) {
    msgbox("%s", "A temple is required for blood sacrifices.");
    return;
  }
  // Looks for another living commander of the same owner in the same land already on this order.
  // Free slots (unr below 0) must be skipped before their unit is read, and cnr himself does not
  // count.
  for (int32_t i = 0; i <= highestcom && i < maxcoms; i++) {
    if (i == cnr || com[i].unr < 0 || com[i].ordercode != oc_sacrifice) continue;
    const unit_t& o = unit[com[i].unr];
    if (o.owner == u.owner && o.lnr == u.lnr && o.hp > 0) {
      msgbox("%s", "Only one priest at once may perform a sacrifice in this temple.");
      return;
    }
  }
  // The one check here that refuses without a message.
  if (!ispriest(cnr)) return;
  if (c.gems[slaveslot] <= 0) {
    msgbox("In order to perform a sacrifice %s must be given some blood slaves.", c.name);
    return;
  }
  c.ordercode = oc_sacrifice;
}

// A ritual through castrit, with its refusals' messages.
static void castritual(int32_t cnr, int32_t spell, int32_t itemspell) {
  // Other results pass without a word. The order itself is left to castrit, which is why ritual
  // looks at ordercode afterwards.
  const int32_t r = ordscreens.castrit(cnr, spell, itemspell);
  if (r == -5) msgbox("%s", "This spell cannot be cast under water.");
  if (r == -4) msgbox("%s", "This spell can only be cast under water.");
  if (r == -6) msgbox("%s", "The caster is too immobile to use this spell.");
}

// The ritual choice in a laboratory; code 60 renews the ritual each turn.
static void ritual(int32_t cnr, int32_t code) {
  com_t& c = com[cnr];
  const land_t& l = land[unit[c.unr].lnr];
  bool itemrit = false;
  // Every slot is asked, since one item ritual is enough to replace being a mage; the laboratory
  // is required either way.
  for (int32_t n = 0; n < itemrituals; n++) itemrit = itemrit || ordscreens.itemritual(cnr, n) >= 0;
  if (!islab(l, unit[c.unr].owner) || !(ismage(cnr) || itemrit)) return;
  char title[80];
  std::snprintf(title, sizeof title, "Cast Ritual Spell (%s)", c.name);
  const int32_t sp = ordscreens.choosespell(cnr, title);
  // rho runs only once a spell is chosen, so closing the choice leaves the former order standing.
  // This is why changeoneorder skips its own rho call for the two casting codes.
  if (sp < 0 || !rho(cnr)) return;
  int32_t isitem = 0;
  for (int32_t n = 0; n < castitemrituals; n++)
    if (ordscreens.itemritual(cnr, n) == sp) isitem = 1;
  castritual(cnr, sp, isitem);
  // Only a cast that was really accepted becomes monthly; after a refusal ordercode is not oc_cast
  // and stays as it is.
  if (c.ordercode == oc_cast && code == oc_castmonthly) c.ordercode = oc_castmonthly;
}

// Changing shape: on success the items the new form cannot hold go to the
// treasury and the order is cancelled again.
static void changeshape(int32_t cnr) {
  if (getunitfx(com[cnr].unr, ab_shapechange, 1) <= 0) return;
  if (shapechange(com[cnr].unr)) {
    checkitemslots(com[cnr].unr, 2);
    rho(cnr);
  } else {
    msgbox("%s", "It is not possible to change shape now, it could be fatal");
  }
}

// Stores code when cond holds.
static void storeif(com_t& c, bool cond, int32_t code) {
  if (cond) c.ordercode = static_cast<int8_t>(code);
}

// Gives commander cnr the order code. A negative cnr is ignored, while a bad commander, unit or
// land index is fatal. After the special codes, rho must agree before the checks of the new order
// run, so a check that fails then leaves the commander as rho left him, not with the new order.
void changeoneorder(int32_t cnr, int32_t code) {
  if (cnr < 0) return;
  fatalif(cnr >= maxcoms, "coo: bad cnr");
  com_t& c = com[cnr];
  dbgprint("changeoneorder %d (%s)\n", cnr, c.name);
  fatalif(c.unr < 0 || c.unr >= maxunits, "coo: bad unr");
  const unit_t& u = unit[c.unr];
  fatalif(u.lnr < 0 || u.lnr >= maxlands, "coo: bad lnr");
  const int32_t owner = u.owner, lnr = u.lnr;
  land_t& l = land[lnr];
  const int32_t nat = nationof(owner);
  // Done before anything else looks at the code, so these nations follow the Call Spirits rules,
  // which ask for an unholy level but not for owning the land.
  if (code == oc_reanimghouls && getfeat(owner, feat_callspirits) > 0) code = oc_callspirits;
  // Not an order but an immediate transfer: with 5 slaves in the treasury and 3 on the commander,
  // the treasury gets 8 and he keeps none. It returns before rho, so his current order is not
  // touched.
  if (code == oc_handslaves) {
    if (islab(l, owner)) {
      kingdom[owner].kgems[slaveslot] = static_cast<int16_t>(kingdom[owner].kgems[slaveslot] + c.gems[slaveslot]);
      c.gems[slaveslot] = 0;
    }
    return;
  }
  // Alchemy is left out because it only opens a screen and sets no order; the casting codes call
  // rho themselves in ritual.
  if (code != oc_cast && code != oc_castmonthly && code != oc_alchemy && !rho(cnr)) return;
  const uint32_t mf = typeflags(cnr);
  const bool immobile = mf & mf_immobile;
  const int32_t unholy = getpathlevel(cnr, path_unholy);
  // The four codes are consecutive, so the difference is the site slot: oc_entersite0 + 2 enters
  // slot 2.
  if (code >= oc_entersite0 && code <= oc_entersite3) {
    entersite(cnr, code - oc_entersite0);
    return;
  }
  // Casts straight from the item slot, marked as an item spell for all seven slots, and without
  // the laboratory that ritual asks for.
  if (code >= oc_itemritual0 && code <= oc_itemritual6) {
    const int32_t sp = ordscreens.itemritual(cnr, code - oc_itemritual0);
    if (sp >= 0) castritual(cnr, sp, 1);
    return;
  }
  switch (code) {
    case oc_alchemy:
      if (ismage(cnr)) ordscreens.alchemy(lnr);
      return;
    case oc_changeshape: changeshape(cnr); return;
    case oc_construct: construct(cnr); return;
    case oc_reanimghouls:
      if (unholy < 1 || l.owner != owner) return;
      // This nation gets the general order without a menu; the others choose what to raise.
      if (nat == nat_reanimator)
        c.ordercode = oc_reanimate;
      else
        submenu(cnr, "Reanimate (%s)", reanimateentries(cnr));
      return;
    case oc_callspirits:
      if (unholy >= 1) submenu(cnr, "Call Spirits (%s)", callspiritsentries(cnr));
      return;
    case oc_sneak:
      if (ordscreens.maysneak(cnr)) {
        c.ordercode = oc_sneak;
        c.hosta1 = 0;
      }
      return;
    case oc_preach:
    case oc_preachabroad: preach(cnr, code); return;
    case oc_attack:
      c.ordercode = oc_attack;
      // The target is the land he stands in, so this is an attack on the spot and not a move.
      c.hosta1 = static_cast<int16_t>(lnr);
      return;
    case oc_sacrifice: sacrifice(cnr); return;
    case oc_patrol:
      c.ordercode = oc_patrol;
      c.hosta1 = 0;
      return;
    case oc_cast:
    case oc_castmonthly: ritual(cnr, code); return;
    case oc_forge:
      if (islab(l, owner) && ismage(cnr)) ordscreens.forge(cnr);
      return;
    case oc_research:
      if (islab(l, owner) && getresearch(cnr, 0) > 0) {
        c.ordercode = oc_research;
        c.hosta2 = 0;
      }
      return;
    case oc_callgod: {
      // The order needs a god who still has his commander and unit slots but whose unit is dead; a
      // living god or an empty slot refuses it.
      const int32_t god = owner >= 0 && owner < maxkingdoms ? kingdom[owner].king_cnr : -1;
      const bool dead = god >= 0 && god < maxcoms && com[god].unr >= 0 && unit[com[god].unr].hp <= 0;
      storeif(c, (l.owner == owner || holdsfort(l, owner)) && (ispriest(cnr) || isunholy(cnr)) && dead, code);
      return;
    }
    // For the besieged: his side holds the fortress while another owns the land.
    case oc_breaksiege: storeif(c, l.fort > 0 && holdsfort(l, owner) && l.owner != owner && !immobile, code); return;
    // The counterpart for besiegers, possible only once the province's defence is gone.
    case oc_stormcastle:
      storeif(c, l.fort > 0 && l.fortholder != owner && !immobile && l.defence <= 0, code);
      return;
    case oc_empower:
      if (islab(l, owner)) ordscreens.empower(cnr);
      return;
    case oc_captureslaves:
      storeif(c, l.owner == owner && holdsfort(l, owner) && hasab(cnr, ab_captureslaves), code);
      return;
    case oc_uprising: storeif(c, hasab(cnr, ab_uprising), code); return;
    case oc_assassinate: storeif(c, hasab(cnr, ab_assassin), code); return;
    // The caller must have put the target in hosta1 beforehand. Land 0 and the land he stands in
    // are refused.
    case oc_movepatrol:
    case oc_move:
      // No installed check allows the move, as the default does elsewhere.
      storeif(c,
              c.hosta1 >= 1 && c.hosta1 != lnr && (!mapmovecheck || mapmovecheck(cnr, c.hosta1)),
              code);
      return;
    case oc_search: storeif(c, iscaster(cnr), code); return;
    // A unit that already carries the prophet bit cannot be given the order again.
    case oc_prophet: storeif(c, !(u.ben2 & ben2_prophet), code); return;
    case oc_heal: storeif(c, hasab(cnr, ab_heal), code); return;
    case oc_summonallies: {
      bool any = false;
      // One of the five abilities 164 to 168 is enough.
      for (int32_t fx = ab_summonfirst; fx <= ab_summonlast; fx++) any = any || hasab(cnr, fx);
      storeif(c, any, code);
      return;
    }
    case oc_bloodhunt: storeif(c, l.owner == owner, code); return;
    // Any code without a case above is stored unchecked unless negative, so a new order with
    // conditions needs its own case.
    default: storeif(c, code >= 0, code); return;
  }
}
