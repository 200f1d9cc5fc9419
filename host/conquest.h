// What a battle in the host leaves behind: the conquest of a land, killed
// immortals brought home, the combatant counts and reports, and the result
// messages to both sides and the watchers.
#pragma once

#include <cstdint>

// Nation knr takes land lnr: owner, defence 0, unrest at least 2d6+5 (open
// ended), the queue emptied and tax 100; without a fortress also the fort
// holder, and no temple, fort or construction. Fatal "conquest: bad lnr".
void conquest(int32_t lnr, int32_t knr);

// Every living unit a battle sent home (land -6) goes to its owner's
// capital when the owner holds its fortress and its Vyrlance there (and the
// unit may enter the sea of a sea capital); else it dies.
void killedimmortals();

// The combatant counts: a group per side and moment, four classes each.
constexpr int32_t cg_attbefore = 0, cg_attafter = 1, cg_defbefore = 2, cg_defafter = 3;
constexpr int32_t cc_commander = 0, cc_regular = 1, cc_magic = 2, cc_undead = 3;
extern int32_t combatants[4][4];

// Counts knr's living units into group by class. lnr is not looked at: at
// that moment the tables hold only the battle's units. Fatal
// "countcombatants: bad group".
void countcombatants(int32_t knr, int32_t lnr, int32_t group);
// Appends the report of the own group (before; the after group is the next)
// and then the enemy group to message msgnr. Fatal "combatantreport: bad group".
void combatantreport(int32_t msgnr, int32_t owngroup, int32_t enemygroup);
// Empties the battle's round checksums.
void clearbtlchecks();

// One fought battle as its reports see it.
struct battlereport {
  int32_t lnr, mode, attacker, defender, winner;
  int32_t seed;       // the messages' subject
  int32_t showland;   // the messages' land
  int32_t report;     // 0: the land changes only, no messages
  int32_t attslot, defslot;  // the two reserved message slots, -1 none
  const int16_t* watchers;   // per nation 0..16: 1 when it watched
};
// The result of the battle: the land changes and, with report set, the
// messages to the attacker and the defender (in their reserved slots, each
// followed by its combatant report) and to the watchers.
void battleresults(const battlereport& r);
