// Small rules shared by the screens, the host and the computer players:
// squads and their battle positions, hiring, forging, empowering, research
// shares, carried gems, ritual targets and an integer square root.
#pragma once

#include <cstdint>

// The smallest i >= 0 with i x i >= n (10000 when none below 10000).
int32_t intsqrt(int32_t n);

// Clamps the battle position of squad 0..4 of commander cnr, or of the
// commander itself for squad < 0, into the deployment area. Fatal "enfpos".
void enfpos(int32_t cnr, int32_t squad);

// The army screen's default settings for a new squad (0 until set).
extern int32_t defsqord, defsqtarg, defsqx, defsqy;

// The map-move check a join re-runs for a moving army: 1 when commander cnr
// may still move to land target. Filled in by the host; the default allows.
using mapmovecheck_t = int32_t (*)(int32_t cnr, int32_t target);
extern mapmovecheck_t mapmovecheck;

// The leadership caps a join checks against, as maxcomunits; null asks
// maxcomunits itself. The computer player's army cache sets it while its
// leadership answers are valid.
using leadershipcap_t = int32_t (*)(int32_t cnr, int32_t* undead, int32_t* magic);
extern leadershipcap_t leadershipcap;

// Puts unit unr into squad snr of commander cnr (-1 a new squad): 1 joined,
// else 0. dropoff set leaves a refused unit without squad.
int32_t addtosquad(int32_t unr, int32_t cnr, int32_t snr, int32_t dropoff);

// 1 when mercenary band slot band can be hired in land lnr. Clears a band
// whose commander died. Fatal "mercok: bad u".
int32_t mercok(int32_t band, int32_t lnr);

// The gem costs canforge computed last (main path, secondary path).
extern int32_t forgecost1, forgecost2;
// 1 can forge item, -1 not able, -2 a unique item already exists,
// -3 not enough gems.
int32_t canforge(int32_t cnr, int32_t item);

// Gems to empower commander cnr in path: 50 at level 0, else (l + 1) x 15.
int32_t empowercost(int32_t cnr, int32_t path);

// Research points of school 0..6 for knr, the total for other numbers.
int32_t researchpts(int32_t knr, int32_t school);
// Brings knr's research shares to a sum of 100 leaving school keep alone
// (outside 0..6 keeps none).
void normresearch(int32_t knr, int32_t keep);

// Gems of paths 0..7 commander cnr carries, blood slaves included.
int32_t comgemsum(int32_t cnr);

// lnr when commander cnr's ritual splnr may be aimed at land lnr, else -1;
// show puts the reason in a message box. Fatal "stc: bad cnr", "stc: bad u".
int32_t stc(int32_t cnr, int32_t splnr, int32_t lnr, int32_t show);
