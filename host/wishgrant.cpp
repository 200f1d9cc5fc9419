// The granting of a stored wish when the ritual "Wish" is cast.
#include <algorithm>
#include <cstdint>

#include "battle/damage.h"
#include "battle/effects.h"
#include "core/abilities.h"
#include "core/combat.h"
#include "core/create.h"
#include "core/msg.h"
#include "core/queries.h"
#include "core/records.h"
#include "core/rnd.h"
#include "core/runtime.h"
#include "core/tables.h"
#include "host/enchantments.h"
#include "host/wish.h"

namespace {

constexpr int32_t nationrows = 17;  // nations 0..16
constexpr int32_t militiatype = 30;
// The two sevens differ in role: gemkinds is a count, so the gem wish fills slots 0 to 6, while
// slavekind is the index of the next slot, which only the slave wish fills.
constexpr int32_t gemkinds = 7, slavekind = 7, magicpaths = 8, topmagic = 10;
constexpr int32_t brothpots = 2, winebags = 5;
constexpr int32_t quakepop = 8, quakechance = 20;  // population x 8 div 10; units hit below 20
constexpr int32_t topvyr = 10;
constexpr int32_t weakdefence = 10;
constexpr int32_t peopledraws = 5000, fewestpeople = 24;
constexpr int32_t spears = 25;
constexpr int32_t mostunrest = 500;

// The bolt, the spears and the soul slay of a death wish.
struct deathblow_t {
  int32_t value, flags, pen, path, times;
};
// The rows are struck from top to bottom, each one times over: 1 + 25 + 1 makes 27 hits on one
// unit. A row's fields go to hitunit in deathwish, so a new row needs no other change than the
// count asserted below.
constexpr deathblow_t deathblows[] = {
    {50, int32_t(ef_shock | ef_an), 1, 1, 1},
    {12, int32_t(ef_dodge | ef_physical), 0, 0, spears},
    {999, int32_t(ef_nomindless | ef_mrneg), 5, 4, 1},
};
static_assert(std::size(deathblows) == 3);

// 1 when n is a row of the item table before its end record.
bool itemrow(int32_t n) {
  // The walk starts at row 1 and stops at the first unnamed row or end record, so 0, negative
  // numbers and rows past the end are all refused without ever being used as an index.
  for (int32_t i = 1; i < maxitems && item[i].name && item[i].constlevel < itemendlevel; i++)
    if (i == n) return true;
  return false;
}

// 1 when a is an argument code c takes: within its table.
bool argfits(const wishcode_t& c, int32_t a) {
  // fulfilwish relies on this test before it uses the argument as an index into monster, nation or
  // kingdom.
  switch (c.arg) {
    // Codes without an argument leave hosta4 as it was, so whatever it holds has to be accepted
    // here.
    case wa_none: return true;
    case wa_item: return itemrow(a);
    case wa_monster: return a > 0 && a < nbrofmonsters();
    case wa_nation: return a >= 0 && a < nationrows;
    case wa_fixed:
      // Zeros only fill up the row, hence the v != 0 test: gold takes 3000, 1500 or 3500, but an
      // argument of 0 fits no fixed code.
      for (int32_t v : c.values)
        if (v != 0 && v == a) return true;
      return false;
  }
  return false;
}

// The report becomes a kind-1 message about lnr.
void reporttoland(int32_t report, int32_t lnr) {
  if (report < 0) return;
  msg[report].kind = msg_land;
  msg[report].mvalue = static_cast<uint32_t>(lnr);
}

// The name of nation p's god, "" when it has none.
const char* godname(int32_t p) {
  const int32_t g = p >= 0 && p < maxkingdoms ? kingdom[p].king_cnr : -1;
  return g >= 0 && g < maxcoms ? com[g].name : "";
}

// Every nation 0..16 gets text as a plain message.
void tellall(const char* format, const char* name) {
  for (int32_t k = 0; k < nationrows; k++) t2msg(newmsg(-1, k, msg_plain, 0), format, name);
}

// The item wish: taken from whoever holds it, then onto the caster or
// into the treasury.
void grantitem(int32_t cnr, int32_t p, int32_t a) {
  // The item is removed from its holder before it is handed out; the other way round, the caster
  // could be the holder it is taken from.
  vanishitem(a, 1);
  // A negative result means the caster did not get the item, and it goes to the treasury of nation
  // p instead.
  if (getitemf(cnr, a, 1) < 0) addtreasury(p, a, 1);
}

// Armageddon: the people thinned, every nation's units struck at random.
void armageddon() {
  // The people are cut once per land, outside the nation loop. The product is an int, so it cannot
  // overflow, and the division drops the fraction: 1234 people become 9872 / 10 = 987.
  for (int32_t l = 1; l <= highestland && l < maxlands; l++)
    land[l].population = static_cast<uint16_t>(land[l].population * quakepop / 10);
  // Going nation by nation lets each one get its own count of dead, at the price of a full pass
  // over the units for each. Units of owners above 16 are not struck.
  for (int32_t k = 0; k < nationrows; k++) {
    int32_t dead = 0;
    for (int32_t u = 0; u <= highestunit && u < maxunits; u++) {
      const unit_t& v = unit[u];
      if (v.owner != k || v.hp < 1 || v.lnr < 1 || v.lnr > highestland) continue;
      if (rnd(100) >= quakechance) continue;
      hitunit(-1, u, 15, eff_damage, int32_t(ef_ap), 1, 3);
      // Hit points are read again after the blow; the test above let only living units through, so
      // each death is counted once.
      if (unit[u].hp < 1) dead++;
    }
    t2msg(newmsg(-1, k, msg_plain, 0),
          "The entire earth trembled in the most powerful earthquake every seen. After the earthquake meteors fell from the skies, surely hundreds of thousands of people must have died. %d of our military units died.",
          dead);
  }
}

// Vyrlance: each province drawn below a sways toward p.
void vyrlance(int32_t p, int32_t a) {
  for (int32_t l = 1; l <= highestland && l < maxlands; l++) {
    if (rnd(100) >= a) continue;
    land_t& d = land[l];
    // Only land already p's gains strength, up to 10. Any other land loses 1 and becomes ownerless
    // at 0, so a foreign land at 1 ends with owner -1 and is not handed to p.
    if (d.vyrowner == p) {
      d.vyrstrength = static_cast<int16_t>(std::min<int32_t>(d.vyrstrength + 1, topvyr));
    } else if (--d.vyrstrength <= 0) {
      d.vyrstrength = 0;
      d.vyrowner = -1;
    }
  }
  tellall(
      "The has been a major disturbance in the divine vyrlances of the world. %s's vyrlance has grown stronger at the cost of all other pretender gods.",
      godname(p));
}

// Provinces: empty, weakly defended provinces drawn below a become p's.
void provinces(int32_t p, int32_t a) {
  for (int32_t l = 1; l <= highestland && l < maxlands; l++) {
    if (rnd(100) >= a) continue;
    land_t& d = land[l];
    // Defence 9 can still be taken, 10 cannot, and a single unit counted by nbrofunits keeps the
    // province out. The draw comes first, so a province that fails here has used its roll all the
    // same.
    if (d.owner == p || d.defence >= weakdefence || nbrofunits(l, -1) > 0) continue;
    // Owner and fort holder change together, so no former holder is left in the fort.
    d.owner = d.fortholder = static_cast<int8_t>(p);
    d.defence = d.temple = 0;
    d.unrest = 0;
  }
  tellall(
      "The has been a major disturbance in ownership of the world's provinces. %s suddenly owns provinces that had other rulers just a few minutes ago.",
      godname(p));
}

// A province drawn up to 5000 times that ok accepts; the last draw when
// none does, or -1 with lastnone set.
template <class F>
int32_t drawland(F ok, bool lastnone) {
  int32_t l = -1;
  for (int32_t i = 0; i < peopledraws; i++) {
    l = rnd(highestland - 1) + 1;
    // The first fitting draw ends the search; the limit keeps it from running forever when no
    // province fits.
    if (ok(land[l])) return l;
  }
  return lastnone ? -1 : l;
}

// Population: a foreign province's people and units moved into one of p's.
void population(int32_t p, int32_t report) {
  // A province needs at least 25 people to be accepted as the source.
  const int32_t s = drawland(
      [p](const land_t& l) { return l.owner != p && l.fortholder != p && l.population > fewestpeople; }, false);
  const int32_t d = drawland([p](const land_t& l) { return l.owner == p && l.fortholder == p; }, true);
  // Without a province that p both owns and holds, d is -1 and the wish ends before anything has
  // been changed.
  if (d < 0 || s < 1 || s > highestland) {
    dbgprint("*** Warning: fulfilwish: no province of nation %d to take the people, nothing happens\n", p);
    return;
  }
  land_t &from = land[s], &to = land[d];
  // The sum is formed as an int and capped before the cast, so 60000 + 10000 gives 65535 instead
  // of wrapping round to a small number.
  to.population = static_cast<uint16_t>(std::min<int32_t>(to.population + from.population, UINT16_MAX));
  to.unrest = static_cast<int16_t>(std::min<int32_t>(to.unrest + rollsum(100, 2), mostunrest));
  from.population = 0;
  from.unrest = 0;
  from.defence = 0;
  // Every living unit in the source moves, whoever owns it.
  for (int32_t u = 0; u <= highestunit && u < maxunits; u++)
    if (unit[u].hp >= 1 && unit[u].lnr == s) unit[u].lnr = static_cast<int16_t>(d);
  // The source keeps its owner, so this message still reaches the nation that lost its people.
  t2msg(newmsg(-1, from.owner, msg_land, s), "Suddenly everyone in %s was teleported away.", from.name);
  t2msg(report, "Suddenly a whole bunch of people appeared in %s.", to.name);
  reporttoland(report, d);
}

// The death wishes: the caster's own (a < 0) or nation a's god's.
void deathwish(int32_t cnr, int32_t p, int32_t lnr, int32_t a, int32_t report) {
  // A nation without a god gives a negative commander here, and the wish then ends with no
  // message.
  const int32_t t = a < 0 ? cnr : kingdom[a].king_cnr;
  if (t < 0 || t >= maxcoms || com[t].unr < 0) return;
  const int32_t u = com[t].unr;
  if (unit[u].hp < 1 || unit[u].lnr < 1 || unit[u].lnr > highestland) return;
  const char* name = com[t].name;
  if (a < 0)
    t2msg(report,
          "Suddenly %s was hit by a giant thunder bolt followed by a hundred spears and a soul slay from hell.",
          name);
  else
    t2msg(report,
          "%s the god of %s was hit by a giant thunder bolt followed by a hundred spears and a soul slay from hell.",
          name, nation[a].name);
  // The victim's owner gets a message of its own only when it is not the wisher; otherwise told
  // stays -1 and the later additions to it are skipped.
  const int32_t tk = unit[u].owner;
  int32_t told = -1;
  if (tk != p) {
    told = newmsg(-1, tk, msg_land, unit[u].lnr);
    t2msg(told,
          "Suddenly %s was hit by a giant thunder bolt followed by a hundred spears and a soul slay from hell.",
          name);
  }
  // Hit points are not looked at between blows; the outcome is judged once, after the last.
  for (const deathblow_t& b : deathblows)
    for (int32_t i = 0; i < b.times; i++) hitunit(-1, u, b.value, eff_damage, b.flags, b.pen, b.path);
  if (unit[u].hp < 1) {
    // Only the caster's own death turns the report into one about a land, and lnr was read before
    // the blows fell.
    if (t == cnr) reporttoland(report, lnr);
    return;
  }
  t2msg(report, "\n\nBut what the...  %s survived....", name);
  if (told >= 0) {
    t2msg(told, "\n\nBut what the...  %s survived....", name);
    // A survivor's owner gets a message about the commander instead of the land set above.
    msg[told].kind = msg_com;
    msg[told].mvalue = static_cast<uint32_t>(t);
  }
}

}  // namespace

// The stored code and argument, checked against the code table first.
void fulfilwish(int32_t cnr, int32_t report) {
  fatalif(cnr < 0 || cnr > highestcom || cnr >= maxcoms, "fulfilwish: bad cnr");
  const com_t& c = com[cnr];
  dbgprint("Fulfilling wish for %s\n", c.name);
  const int32_t code = c.hosta3, a = c.hosta4, unr = c.unr;
  const wishcode_t* w = findwishcode(code);
  // Code 0, no wish, has no row in the table and ends here without a word.
  if (!w || unr < 0 || unr >= maxunits) return;
  if (!argfits(*w, a)) {
    dbgprint("*** Warning: fulfilwish: wish %d with argument %d outside its table, nothing granted\n", code, a);
    return;
  }
  unit_t& u = unit[unr];
  // Owner and land are copied before the grant, since u is a reference and a wish may move or kill
  // the caster's unit.
  const int32_t p = u.owner, lnr = u.lnr;
  if (p < 0 || p >= maxkingdoms) return;
  kingdom_t& k = kingdom[p];
  switch (code) {
    case wish_item: grantitem(cnr, p, a); break;
    case wish_food:
      for (int32_t i = 0; i < brothpots; i++) addtreasury(p, name2item("Enormous Cauldron of Broth"), 1);
      for (int32_t i = 0; i < winebags; i++) addtreasury(p, name2item("Endless Bag of Wine"), 1);
      t2msg(report, "Suddenly the laboratory was filled with large cauldrons and wine bags.");
      break;
    case wish_monster:
      // The third argument is the number of units: one monster here, a militias in the troops wish
      // below.
      popgang(a, -1, 1, p, lnr);
      t2msg(report, "Suddenly a %s appeared in the laboratory.", monster[a].name);
      break;
    case wish_troops:
      popgang(militiatype, -1, a, p, lnr);
      t2msg(report, "Suddenly an army of %d militias appeared in the laboratory.", a);
      break;
    case wish_gems:
      for (int32_t g = 0; g < gemkinds; g++) k.kgems[g] = static_cast<int16_t>(k.kgems[g] + a);
      t2msg(report, "Suddenly huge amounts of magic gems appeared in the laboratory.");
      break;
    case wish_slaves:
      k.kgems[slavekind] = static_cast<int16_t>(k.kgems[slavekind] + a);
      t2msg(report, "Suddenly a huge amount of girls appeared in the laboratory.");
      break;
    case wish_magic:
      for (int32_t i = 0; i < magicpaths; i++)
        if (com[cnr].paths[i] < topmagic) com[cnr].paths[i]++;
      break;
    case wish_strength: u.ben2 |= ub2_might; break;
    case wish_fame: u.xp = static_cast<int16_t>(u.xp + a); break;
    case wish_gold: k.gold += a; break;
    case wish_armageddon: armageddon(); break;
    case wish_vyrlance: vyrlance(p, a); break;
    case wish_provinces: provinces(p, a); break;
    // The match is not held here; the wish only raises a flag.
    case wish_arena: arenawished = 1; break;
    case wish_population: population(p, report); break;
    // The stored argument of this code is 1, so passing it on would strike the god of nation 1; -1
    // is what marks the caster.
    case wish_death: deathwish(cnr, p, lnr, -1, report); break;
    case wish_godsdeath: deathwish(cnr, p, lnr, a, report); break;
    default: break;  // nothing
  }
}
