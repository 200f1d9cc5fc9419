// Commander capacity, item slots, sea and land rules, the calendar, counters
// over the world's records and the kingdom value.
#pragma once

#include <cstdint>

// The current turn number.
extern int32_t turnnbr;

// ---- commanders ------------------------------------------------------------
// The commander's cap of ordinary units; *undead and *magic (may be null)
// get the caps of undead and magic beings.
int32_t maxcomunits(int32_t cnr, int32_t* undead, int32_t* magic);
// The units in its squads, all three kinds.
int32_t totcomunits(int32_t cnr);
// 1 when all three counts reach their caps (and for cnr < 0).
int32_t comisfull(int32_t cnr);
// Squad slots in use; 0 for a bad commander.
int32_t nbrofsquads(int32_t cnr);
// A living unit, not feeble minded, with any path / a path 0..7 / holy / unholy.
int32_t iscaster(int32_t cnr);
int32_t ismage(int32_t cnr);
int32_t ispriest(int32_t cnr);
int32_t isunholy(int32_t cnr);
// A priest, unholy priest or prophet commander, or a unit of a holy type.
int32_t issacred(int32_t unr);
int32_t maygoonland(int32_t unr);
int32_t canenterwater(int32_t unr);
// The first commander with a living unit, turn order code order, owner knr
// (-1 any) and land lnr (-1 any); -1 none. nbrofcomorder counts them.
int32_t findcomorder(int32_t knr, int32_t lnr, int32_t order);
int32_t nbrofcomorder(int32_t knr, int32_t lnr, int32_t order);
// Its unit's owner; -1 for a bad commander or one without unit.
int32_t comowner(int32_t cnr);

// ---- item slots ----------------------------------------------------------------
// Slot kinds.
constexpr int32_t slot_hand = 1, slot_head = 2, slot_body = 3, slot_feet = 4, slot_misc = 5;
constexpr int32_t comslots = 8;
// The type's item-slot mask: bits 0x2..0x40 hands, 0x80..0x200 heads, 0x400
// body, 0x800 feet, 0x1000..0x20000 miscellaneous, in slot order.
uint32_t itemslotmask(int32_t mnr);
// Kind of the type's n-th slot, 0 past the last or for mnr < 0.
int32_t slottype(int32_t mnr, int32_t n);
// As slottype, but the first hand slot is 0 after the unit lost an arm and
// the first head slot 0 after it lost a head.
int32_t unitslottype(int32_t unr, int32_t n);
int32_t nbrofslots(int32_t mnr, int32_t kind);
// The item in the commander's n-th filled slot of that kind, 0 when none.
int32_t comslotitem(int32_t cnr, int32_t kind, int32_t n);
int32_t hasitem(int32_t cnr, int32_t inr);

// ---- kingdoms and the calendar --------------------------------------------------
int32_t totresearch(int32_t knr);
int32_t vyrscore(int32_t knr);
int32_t nbroflands(int32_t knr);
int32_t getvp(int32_t knr);
int32_t fortallowed(int32_t nation, int32_t fort);
int32_t isseanation(int32_t nation);
int32_t getmonth();
int32_t getseason();
// Kingdom value in gold.
int32_t kdv(int32_t knr);
