// The computer players: one call of ai_turn plans a computer nation's whole
// turn as a fixed list of passes. Each pass proposes one kind of task for
// the nation's commanders, lands or treasury and writes only what a human's
// orders could write (orders and their arguments, squads and battle
// settings, queues, defence, tax, research shares, mercenary bids, the
// treasury), plus the kingdom's AI fields and its warmatrix row.
//
// Passes compete for a commander through its task value aigood: a later
// pass takes a commander only for a strictly higher value, and only through
// ai_settask, which cancels the old order with rho and pays the new one.
//
// While ai_turn runs the squad index is on (core/squads.h): every change of
// a unit's squad goes through setsnr.
#pragma once

#include <cstdint>

#include "core/records.h"

// ---- shared state of the current computer turn (host/ai.cpp) ----------------
// Task value of each commander; cleared for 0..highestcom by ai_turn. Not saved.
extern int32_t aigood[maxcoms];
// Set by ai_levelbonus: read by the research pass and unit recruitment.
extern int32_t airesearchbonus;
extern int32_t airesbonus;

// Rows of kingdom_t::aitarget.
constexpr int32_t ait_first = 0;   // the land to retake, 0 none
constexpr int32_t ait_second = 1;  // the land to attack, 0 none
constexpr int32_t ait_turns = 2;   // turns left for the second target

// Called after each of the pass list's groups 1..ait_groups when set (the
// benchmark times the groups with it); null otherwise.
constexpr int32_t ait_groups = 10;
extern void (*ai_grouphook)(int32_t knr, int32_t group);

// ---- the task rule (host/ai.cpp) ---------------------------------------------
// What a task writes into a commander and costs the kingdom.
struct aitask_t {
  int32_t code = 0;               // order code (core/ordercodes.h)
  int32_t a1 = 0, a2 = 0, a3 = 0;  // hosta1..hosta3
  int32_t gold = 0;               // paid from the kingdom's gold
  int32_t gems[8] = {};           // paid from the kingdom's gems fire..nature, blood slaves
};

// Gives commander cnr task t of value v: needs v > aigood[cnr] and rho(cnr)
// to cancel the present order; then writes the order, pays its cost, sets
// aigood[cnr] = v and logs the line fmt at level (1 or 2). 1 given, 0 the
// commander keeps what it had. Fatal "ai_settask: bad cnr".
int32_t ai_settask(int32_t cnr, int32_t v, const aitask_t& t, int32_t level, const char* fmt, ...)
    __attribute__((format(printf, 5, 6)));

// ---- driver and diplomacy (host/ai.cpp, host/aidiplomacy.cpp) ----------------------
// One computer turn for nation knr. Fatal "ai_turn: bad knr".
void ai_turn(int32_t knr);
// 1 when the computer player may move or regroup commander cnr, else 0.
int32_t ai_comfree(int32_t cnr);
// Sets aigood[0..highestcom] to 0.
void ai_cleargood();
// 1 when land lnr's fort holder is not knr and is an independent side, below
// 0 (no holder) or at war with knr.
int32_t ai_hostileland(int32_t knr, int32_t lnr);
// 1 when an army with movement bits mb may enter land lnr (sea or land).
int32_t ai_canenter(int32_t lnr, uint32_t mb);
// The AI level's bonus to gold and gems and the turn's two bonuses.
void ai_levelbonus(int32_t knr);
// Updates the two target lands, may declare war, counts wars down.
void ai_diplomacy(int32_t knr);
// Declares war on the best candidate; the nation chosen, -1 none.
int32_t ai_declarewar(int32_t knr);
// Number of nations knr is at war with.
int32_t nbrofwars(int32_t knr);
// Number of knr's lands with a neighbour of the same kind owned by other.
int32_t nbrofborders(int32_t knr, int32_t other);

// ---- army organisation, strength and gems --------------------------------------
int32_t monsterstr(int32_t mnr);
int32_t landstr(int32_t lnr);
void splitsquads(int32_t cnr);
void scpo(int32_t cnr);
void fc(int32_t cnr);
void cfc(int32_t cnr);
void ai_formation(int32_t cnr);
void ai_armies(int32_t knr);
void ai_depositgems(int32_t knr);
void ai_topupgems(int32_t cnr, int32_t mult);

// ---- the army cache (host/aistrength.cpp) ---------------------------------------
// From the end of ai_items to the end of ai_turn no pass changes an item or
// a path level, and from the end of ai_armies none changes a squad or a
// unit, so each commander's maxcomunits, comstr and moveclass are found
// once: aimaxcomunits, aicomstr and aimoveclass answer from the cache while
// it is on, and as maxcomunits, comstr and moveclass otherwise.
int32_t aimaxcomunits(int32_t cnr, int32_t* undead, int32_t* magic);
int32_t aicomstr(int32_t cnr);
uint32_t aimoveclass(int32_t cnr);
// comisfull with the leadership from aimaxcomunits.
int32_t aicomisfull(int32_t cnr);
// Tests set them: aicacheoff keeps the cache off (to compare a turn with
// it against one without); with aicachecheck every answer from the cache is
// found again and a difference stops the program ("ai cache out of step").
extern int32_t aicacheoff;
extern int32_t aicachecheck;
// Empties the cache; startleaders() turns on its leadership part and
// start() the rest, each for the rest of the scope's life.
struct aicachescope {
  aicachescope();
  ~aicachescope();
  aicachescope(const aicachescope&) = delete;
  aicachescope& operator=(const aicachescope&) = delete;
  void startleaders();
  void start();
};

// ---- military tasks --------------------------------------------------------------
void ai_breaksiege(int32_t knr);
void ai_stormcastle(int32_t knr);
void ai_attack(int32_t knr);
void ai_movetofront(int32_t knr);
void ai_assassins(int32_t knr);
void ai_sneak(int32_t knr);
void ai_randmove(int32_t knr);
void ai_movetoarmies(int32_t knr);
void ai_patrol(int32_t knr);
void ai_arena(int32_t knr);
void ai_magnet(int32_t knr, int32_t lnr, int32_t div);
int32_t ai_findfront(int32_t knr, int32_t lnr, int32_t depth, uint32_t mb);
int32_t ai_randwalk(int32_t lnr, int32_t steps, uint32_t mb);
int32_t ai_sneaktarget(int32_t knr, int32_t lnr, uint32_t mb);
int32_t landfreeunits(int32_t lnr);

// ---- building, magic and religion (host/aibuild*.cpp); rituals (host/airituals*.cpp)
void ai_prophet(int32_t knr);
void ai_buildlab(int32_t knr);
void ai_buildtemple(int32_t knr);
void ai_search(int32_t knr);
void ai_callgod(int32_t knr);
void ai_forge(int32_t knr);
void ai_makemonster(int32_t knr);
void ai_captureslaves(int32_t knr);
void ai_researchshares(int32_t knr);
void ai_research(int32_t knr);
void ai_bloodhunt(int32_t knr);
void ai_train(int32_t knr);
void ai_reanimate(int32_t knr);
void ai_preach(int32_t knr);
void ai_entersite(int32_t knr);
void ai_rituals(int32_t knr);

// ---- recruitment (host/airecruit.cpp) ----------------------------------------------
// Queues a commander in knr's lands with a fort exactly when withfort is 1
// and at least minfree free units. Fatal "ai_recruit: bad com m".
void ai_recruitcom(int32_t knr, int32_t withfort, int32_t minfree);
// Queues units in knr's lands with a fort exactly when withfort is 1, gold
// permitting (rnd(goldrand) + 50), up to a queue of maxqueue. Fatal
// "ai_recruit: bad unit m".
void ai_recruit(int32_t knr, int32_t withfort, int32_t goldrand, int32_t maxqueue);
// Living units of knr in land lnr (-1 any) in no squad and not commanders;
// undead types only with withundead.
int32_t nbrfreeunits(int32_t knr, int32_t lnr, int32_t withundead);
// Buys province defence in two random sweeps.
void ai_landdefence(int32_t knr);

// ---- treasury and equipment (host/aitreasury.cpp) -------------------------------------
void ai_tax(int32_t knr);
// Bids for a mercenary band next to hostile lands.
void ai_mercs(int32_t knr);
// Sells surplus Fire and Earth gems; nations 8 and 13 convert gems.
void ai_sellgems(int32_t knr);
// Moves magic items between the treasury and the commanders in labs.
void ai_items(int32_t knr);
// Items of type type in knr's treasury (-1 every type).
int32_t nbrtreasury(int32_t knr, int32_t type);
// Item slots of commander cnr in use. Fatal "nbritems: bad cnr".
int32_t nbritems(int32_t cnr);
// Puts the items that do not suit commander cnr into the treasury.
void ai_returnitems(int32_t knr, int32_t cnr);
// Gives commander cnr the treasury's items that suit it.
void ai_takeitems(int32_t knr, int32_t cnr);
