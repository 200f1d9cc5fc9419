// The "Change order" menu: the orders a commander's standing in its land
// allows, and handing the choice to every selected commander.
#include <cstdio>

#include "core/abilities.h"
#include "core/capacity.h"
#include "core/paths.h"
#include "core/province.h"
#include "core/records.h"
#include "core/runtime.h"
#include "core/spells.h"
#include "core/tables.h"
#include "host/changeorder.h"
#include "host/orders.h"
#include "host/selection.h"

// Builds the list of orders open to one commander and passes the chosen code to changeoneorder.
// changeorderentries checks the commander, its unit and its land, gathers them into a standing,
// and picks one of three builders: land owned, only the fort held, or neither. The builders and
// their shared helpers append to the same list, so the order of calls is the order on screen.
// changeorder shows the list through ordscreens.choose and gives the result to one commander or to
// the selection.
static constexpr int32_t feat_callspirits = 38;
static constexpr int32_t ab_summonfirst = 164, ab_summonlast = 168;
static constexpr int32_t ab_captureslaves = 197, ab_seduce = 210, ab_heal = 212, ab_assassin = 213;
static constexpr int32_t ab_uprising = 214, ab_corrupt = 224, ab_lure = 247;
static constexpr int32_t nat_abysia = 0, nat_vanheim = 11, nat_mictlan = 14;
static constexpr int32_t ench_arena = 38, arenaland = 0;
static constexpr uint32_t ben2_prophet = 0x400;
static constexpr int32_t itemrituals = 7;

static const char* const helpmove = "(ctrl + click on map) Move to another province, don't sneak";
static const char* const helpsneak =
    "(click on map) Sneak into another province. Sneaking units will not attack the province unless "
    "they are caught.";
static const char* const helpassassin =
    "The assassin tries to assassinate a random enemy commander. Only the assassin, the target and "
    "his bodyguards will fight. Assassinations are performed before movement.";
static const char* const helpseduce =
    "The succubus tries to seduce and fly away with random enemy commander. If the seduction was "
    "unsuccessful an assassination attempt will follow. Only male commanders can be seduced.";
static const char* const helplure =
    "The siren tries to lure an random enemy commander by singing the most beatiful song. If the lure "
    "is successful the enemy will throw himself into the sea in an attempt to reach her. Only male "
    "commanders can be seduced.";
static const char* const helpcorrupt =
    "The Lord of Corruption tries to win the soul of a commander and fly away with him.";
static const char* const helppreachabroad =
    "(P) Preaching will increase the vyrlance strength in the current province. The vyrlance strength "
    "can be increased to a maximum equal to the level of the priest. Preaching will increase the "
    "chance of being found while in enemy territory.";
static const char* const helppreach =
    "(P) Preaching will increase the vyrlance strength in the current province. The vyrlance strength "
    "can be increased to a maximum equal to the level of the priest, plus one if a temple is present.";
static const char* const helpcallgod = "(G) Recalling the god will require the work of many priest for many months.";
static const char* const helpresearch = "(R) Research new spells";
static const char* const helpcast =
    "(C) Ritual spells are powerful spells that require one month of preparation and often a huge "
    "amount of magic gems to be completed.";
static const char* const helpforge =
    "(F) Forge a magic item. Research in the school of construction in order to gain more powerful "
    "magic items to forge.";
static const char* const helpalchemy =
    "Alchemy can be used to turn magic gems into astral pearls or some type of gems into gold. It can "
    "also be used to turn astral pearls into magic gems of all types. Alchemy is instantaneous.";
static const char* const helpempower =
    "A quick but magically expensive way of increasing someones power in a path of magic.";
static const char* const helpheal =
    "(H) All units in the current province will have a chance of being healed from battle afflictions.";
static const char* const helpsacrifice =
    "Blood sacrifices will help spreading a God's vyrlance over the world. Only one blood sacrifice can "
    "be performed per temple every month.";

namespace {
// What the menu's rules read of a commander and its land.
struct standing {
  // Filled by position in changeorderentries, so a field added or moved here must be matched
  // there. owner is the kingdom's index while nat is that kingdom's nation number; the nat_
  // constants compare with nat only.
  int32_t cnr, lnr, owner, nat;
  // These three point straight into the global tables, so a standing is a short-lived view and not
  // a snapshot.
  const com_t* c;
  const unit_t* u;
  const land_t* l;
  uint32_t mf;
  bool ab(int32_t fx) const { return getitemfx(cnr, fx, 1) >= 1; }
  bool immobile() const { return mf & mf_immobile; }
  // Compares the holder only and does not ask whether a fort stands; ownentries tests fort == 0
  // separately for that reason.
  bool holds() const { return l->fortholder == owner; }
  bool lab() const { return l->lab > 0; }
  int32_t unholy() const { return getpathlevel(cnr, path_unholy); }
  bool sacred() const { return ispriest(cnr) || unholy() > 0; }
  // False when the kingdom has no valid king_cnr or that commander has no unit, so "Call God"
  // needs a god whose unit is still on record with 0 hit points or less.
  bool godisdead() const {
    const int32_t g = kingdom[owner].king_cnr;
    return g >= 0 && g < maxcoms && com[g].unr >= 0 && unit[com[g].unr].hp <= 0;
  }
  // Unholy power alone does not count here, unlike in sacred().
  bool bloodpriest() const {
    return ispriest(cnr) && (nat == nat_abysia || nat == nat_vanheim || nat == nat_mictlan);
  }
  bool maypreach() const { return !(mf & mf_undead) && nat != nat_mictlan; }
};
}  // namespace

using entries = std::vector<orderentry>;

// Appends one entry.
static void add(entries& e, int32_t code, const char* text, char key = 0, const char* help = "") {
  // The text is copied into a std::string, so callers may reuse their buffer at once. help is kept
  // as a bare pointer and must outlive the list, which the constants and literals used here do.
  e.push_back({code, text, key, help});
}

// The assassination, seduction, lure and corruption entries.
static void agententries(entries& e, const standing& s) {
  if (s.ab(ab_assassin) && !s.immobile()) add(e, oc_assassinate, "Assassinate Enemy Commander", 0, helpassassin);
  if (s.ab(ab_seduce) && !s.immobile()) add(e, oc_seduce, "Seduce Enemy Commander", 0, helpseduce);
  // Luring depends on the land, through lic, where the other three depend on the commander not
  // being immobile.
  if (s.ab(ab_lure) && lic(s.lnr)) add(e, oc_lure, "Lure Enemy Commander", 0, helplure);
  if (s.ab(ab_corrupt) && !s.immobile()) add(e, oc_corrupt, "Corrupt Enemy Commander", 0, helpcorrupt);
}

// "Move", "Sneak" and "Hide" by the current order.
static void moveentries(entries& e, const standing& s, const char* hidehelp, bool foreign) {
  const int32_t o = s.c->ordercode;
  // In a foreign land "Move" replaces only a sneak that leads elsewhere. In land 12, a sneak with
  // hosta1 15 gets the entry; with hosta1 12 the commander is hiding on the spot and there is no
  // journey to convert.
  if (foreign && o == oc_sneak && s.c->hosta1 > 0 && s.c->hosta1 != s.lnr) add(e, oc_move, "Move", 0, helpmove);
  if (!foreign && (o == oc_sneak || o == oc_movepatrol)) add(e, oc_move, "Move", 0, helpmove);
  if (ordscreens.maysneak(s.cnr)) {
    if (o == oc_move) add(e, oc_sneak, "Sneak", 0, helpsneak);
    // "Sneak" and "Hide" are the same code, oc_sneak. A commander under oc_move sees "Sneak", one
    // under oc_defend sees "Hide", and one already sneaking sees neither.
    if (o != oc_move && o != oc_sneak) add(e, oc_sneak, "Hide", 0, hidehelp);
  }
}

// The site entries for each slot the commander can enter.
static void siteentries(entries& e, const standing& s) {
  char buf[80];
  for (int32_t n = 0; n < landsites; n++) {
    const int32_t st = s.l->sites[n];
    // The range test keeps the site[st] lookup below inside the table. entersite's refusals, -1
    // and -2, both drop the slot without a word to the player.
    if (st <= 0 || st >= maxsites || ordscreens.entersite(s.cnr, n) <= 0) continue;
    std::snprintf(buf, sizeof buf, "Enter Site: %s", site[st].name ? site[st].name : "");
    // The code carries the slot and not the site number: slot 2 gives oc_entersite0 + 2. Skipped
    // slots therefore leave gaps in the codes and never shift the later ones.
    add(e, oc_entersite0 + n, buf);
  }
}

// The entries of the commander's item rituals, titled by format.
static void itementries(entries& e, const standing& s, const char* format) {
  // format must hold exactly one %s, which takes the spell's name; a long title is cut to 79
  // characters.
  char buf[80];
  for (int32_t n = 0; n < itemrituals; n++) {
    const int32_t sp = ordscreens.itemritual(s.cnr, n);
    if (sp < 0 || sp >= maxspells) continue;
    std::snprintf(buf, sizeof buf, format, spell[sp].name ? spell[sp].name : "");
    add(e, oc_itemritual0 + n, buf);
  }
}

// Research, rituals, forging, alchemy and empowerment in a held laboratory.
static void labentries(entries& e, const standing& s) {
  // The nation must be the recorded fortholder even where no fort stands; the fort == 0 allowance
  // made for "Defend Province" does not apply here.
  if (!s.holds() || !s.lab()) return;
  if (getresearch(s.cnr, 0) > 0) add(e, oc_research, "Research", 'R', helpresearch);
  if (ismage(s.cnr)) {
    add(e, oc_cast, "Cast Ritual Spell", 'C', helpcast);
    add(e, oc_forge, "Forge Magic Item", 'F', helpforge);
    add(e, oc_alchemy, "Alchemy", 0, helpalchemy);
  }
  // Outside the ismage test, so a commander without magic is offered it too.
  add(e, oc_empower, "Empowerment", 0, helpempower);
}

// Healing and summoning allies.
static void supportentries(entries& e, const standing& s) {
  if (s.ab(ab_heal)) add(e, oc_heal, "Heal Troops", 'H', helpheal);
  bool any = false;
  // One entry covers the whole range 164 to 168: having 165 and 167 together still adds "Summon
  // Allies" once.
  for (int32_t fx = ab_summonfirst; fx <= ab_summonlast; fx++) any = any || s.ab(fx);
  if (any) add(e, oc_summonallies, "Summon Allies");
}

// In a land the nation neither owns nor holds the fort of.
static void foreignentries(entries& e, const standing& s) {
  moveentries(e, s, "Hidden units will not attack the province", true);
  add(e, oc_attack, "Attack Current Province");
  agententries(e, s);
  if (s.ab(ab_uprising)) add(e, oc_uprising, "Instill Uprising", 0, "Increase the unrest level of the province.");
  // Asks for a priest level proper; unholy power, which sacred() accepts for preaching in the
  // other two cases, is not enough here.
  if (s.maypreach() && getpathlevel(s.cnr, path_priest) > 0)
    add(e, oc_preachabroad, "Preach the Teachings of God", 'P', helppreachabroad);
}

// In a land whose fort the nation holds while another owns the land.
static void besiegedentries(entries& e, const standing& s) {
  add(e, oc_defend, "Defend Castle");
  if (!s.immobile()) add(e, oc_breaksiege, "Break Siege", 'E', "(E) Attack the besieging armies.");
  agententries(e, s);
  if (s.sacred() && s.maypreach()) add(e, oc_preach, "Preach the Teachings of God", 'P', helppreach);
  if (s.godisdead() && s.sacred()) add(e, oc_callgod, "Call God", 'G', helpcallgod);
  if (s.lab())
    add(e, oc_demolishlab, "Demolish Lab", 0, "Destroy the lab to prevent the besiegers from getting hold of it.");
  // The fort is known to be held in this branch, so only the laboratory test inside can still
  // refuse.
  labentries(e, s);
  if (s.bloodpriest()) add(e, oc_sacrifice, "Perform Blood Sacrifice");
  supportentries(e, s);
  siteentries(e, s);
  itementries(e, s, "Cast Spell: %s");
}

// In a land the nation owns.
static void ownentries(entries& e, const standing& s) {
  // True also for a land without a fort, where there is nothing to besiege. With fort 0 the entry
  // reads "Defend Province", with a fort of the nation's own "Defend Castle", and with a fort in
  // other hands "Maintain Siege"; all three give oc_defend.
  const bool held = s.holds() || s.l->fort == 0;
  if (held)
    add(e, oc_defend, s.l->fort != 0 ? "Defend Castle" : "Defend Province", 'D', "(D) Defend. This is the default order.");
  else
    add(e, oc_defend, "Maintain Siege", 0, "The more units besieging the faster the castle gates will be breached.");
  // Offered only to the besieger once the fort's defence is down to 0: at 40 "Maintain Siege"
  // stands without it.
  if (!held && s.l->defence <= 0 && !s.immobile())
    add(e, oc_stormcastle, "Storm Castle", 'T', "(T) Storm castle in an attempt to conquer it.");
  if (!s.immobile())
    add(e, oc_patrol, "Patrol Province", 'X', "(X) Try to find hidden enemy troops and reduce unrest by killing brigands.");
  moveentries(e, s, "Hidden units will not defend the province", false);
  const int32_t t = s.c->hosta1;
  // hosta1 is read as the destination only under oc_move, and its range is checked before land[t]
  // is touched. Once the order is oc_movepatrol this entry goes away and moveentries offers plain
  // "Move" as the way back.
  if (s.c->ordercode == oc_move && t > 0 && t < maxlands && land[t].owner == s.owner &&
      land[t].fortholder == s.owner && land[t].fort > 0)
    add(e, oc_movepatrol, "Move and Patrol");
  if (iscaster(s.cnr) && s.holds()) add(e, oc_search, "Search for Magic Sites", 'S', "(S) Search for magic sites in this province.");
  if (s.sacred() && s.maypreach()) add(e, oc_preach, "Preach the Teachings of God", 'P', helppreach);
  if (s.bloodpriest()) add(e, oc_sacrifice, "Perform Blood Sacrifice", 0, helpsacrifice);
  if (!(landgeo[s.lnr].terrain & ter_sea))
    add(e, oc_bloodhunt, "Blood Hunt", 'B',
        "(B) Capture girls with the special blood required for blood magic. This is a possible but very "
        "difficult task for people without power in this path of magic.");
  if (s.holds()) {
    add(e, oc_construct, "Construct Building");
    add(e, oc_pillage, "Pillage", 0, "Pillage the province in order to find as much gold as possible.");
  }
  labentries(e, s);
  if (kingdom[s.owner].prophet < 0 && !(s.u->ben2 & ben2_prophet))
    add(e, oc_prophet, "Become Prophet", 0, "A prophet will spread vyrlance like his pretender god but at a slower rate.");
  // The feature swaps one entry for the other, so an unholy commander sees either "Reanimate" or
  // "Call Spirits", never both.
  const bool spirits = getfeat(s.owner, feat_callspirits) > 0;
  if (s.unholy() > 0 && !spirits) add(e, oc_reanimghouls, "Reanimate", 'A', "(A) Turn the dead into undead.");
  if (s.unholy() > 0 && spirits) add(e, oc_callspirits, "Call Spirits");
  if (s.godisdead() && s.sacred()) add(e, oc_callgod, "Call God", 'G', helpcallgod);
  supportentries(e, s);
  if (s.ab(ab_captureslaves))
    add(e, oc_captureslaves, "Capture Slaves", 'W', "(W) Capture and train slaves to be used in the army");
  siteentries(e, s);
  // The count of commanders already under oc_deathmatch must be 0, so once one contender is named
  // the entry disappears for the whole nation, the contender included.
  if (findench(ench_arena, arenaland, -1) >= 0 && nbrofcomorder(s.owner, -1, oc_deathmatch) == 0 &&
      !(s.mf & (mf_aquatic | mf_immobile)))
    add(e, oc_deathmatch, "Compete in Arena Death Match", 0,
        "Each nation may only send one contender to the arena death match. The winner will become very "
        "famous and receive the much sought after Champion's Trident.");
  itementries(e, s, "Cast Item Spell: %s");
}

std::vector<orderentry> changeorderentries(int32_t cnr) {
  // Each index is checked before it is used to reach the next table: commander, then unit, then
  // land.
  fatalif(cnr < 0 || cnr >= maxcoms, "changeorder: bad cnr");
  const com_t& c = com[cnr];
  fatalif(c.unr < 0 || c.unr >= maxunits, "changeorder: bad unr");
  const unit_t& u = unit[c.unr];
  fatalif(u.lnr < 0 || u.lnr >= maxlands, "changeorder: bad lnr");
  const standing s{cnr, u.lnr, u.owner, kingdom[u.owner].nation, &c, &u, &land[u.lnr], monster[u.type].flags};
  entries e;
  // Ownership of the land is tested before the fort, so an owner whose fort is in other hands gets
  // ownentries with its siege orders.
  if (s.l->owner == s.owner)
    ownentries(e, s);
  else if (s.holds())
    besiegedentries(e, s);
  else
    foreignentries(e, s);
  if (getunitfx(c.unr, ab_shapechange, 1) > 0) add(e, oc_changeshape, "Change Shape", 0, "Changing shape is instantaneous");
  add(e, menu_cancel, "Cancel");
  return e;
}

void changeorder(int32_t cnr) {
  // Must come before the title: its checks are what make com[cnr] valid on the next lines.
  const entries e = changeorderentries(cnr);
  char title[80];
  std::snprintf(title, sizeof title, "Change order for %s", com[cnr].name);
  const int32_t ch = ordscreens.choose(title, e);
  if (ch == menu_cancel) return;
  bool selected = false;
  // highestselcom is the last used index, hence <=; a negative value means an empty selection and
  // leaves selected false.
  for (int32_t i = 0; i <= highestselcom && i < maxselcoms; i++) selected = selected || selcom[i] == cnr;
  if (!selected) {
    changeoneorder(cnr, ch);
    return;
  }
  const int32_t owner = unit[com[cnr].unr].owner;
  // The menu was built for cnr alone, so the others may get a code their own menu would not show;
  // changeoneorder has to check it for each of them. cnr is in the list and gets its order in
  // turn.
  for (int32_t i = 0; i <= highestselcom && i < maxselcoms; i++) {
    const int32_t o = selcom[i];
    // Passes over empty slots, commanders without a unit and those of another owner, since a
    // selection can hold them.
    if (o >= 0 && o < maxcoms && com[o].unr >= 0 && unit[com[o].unr].owner == owner) changeoneorder(o, ch);
  }
}
