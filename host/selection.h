// The map screen's selection of commanders, and the test whether a
// commander's row shows in the screen's commander list.
#pragma once

#include <cstdint>

constexpr int32_t maxselcoms = 100;
// Rows of the map screen's commander list.
constexpr int32_t comlistrows = 28;

// The selected commanders, first to highestselcom (-1 empty).
extern int32_t selcom[maxselcoms];
extern int32_t highestselcom;

// Empties the selection and selects commander cnr with its army; a
// commander without an army number is given a free one. Returns -1.
int32_t selectcom(int32_t cnr);
// Adds cnr unless it is there or the selection is full: its index when it
// was already selected, else -1.
int32_t addselcom(int32_t cnr);
// Adds every living commander of knr in land lnr with army number armynr
// (none for army number 0).
void selectarmy(int32_t knr, int32_t lnr, int32_t armynr);
// The army number of the first selected commander that has one, else 0.
int32_t selarmynr();
// 1 when commander cnr's row is among the comlistrows rows that follow the
// first `first` commanders of its nation in its land, else 0; -1 for a
// commander without unit or land.
int32_t comrowvisible(int32_t cnr, int32_t first);
