// Scouting reports on foreign lands, and the small wording helpers of the
// host's messages (plural names, pronouns, articles).
//
// A scouting report is a message of kind msg_scout: its subject is the
// land, mquality its inaccuracy (0 exact, smaller is better) and mthird the
// number of hostile units it reports. Each nation keeps one report per land,
// the most accurate. The phase itself, host_spy, is declared in phases.h.
#pragma once

#include <cstdint>

// Inaccuracy of each source of reports.
constexpr int32_t sq_exact = 0;      // the Eyes of God, scrying
constexpr int32_t sq_spy = 10;       // a commander with the spy ability
constexpr int32_t sq_siege = 20;     // a besieged fortress
constexpr int32_t sq_scout = 30;     // any other commander abroad
constexpr int32_t sq_priest = 40;    // the priestesses
constexpr int32_t sq_border = 50;    // a border land

// The message nation knr's report on land lnr with inaccuracy q goes into:
// its old report emptied when that one was less accurate, else a new one;
// -1 when the old one is at least as accurate or the store is full.
// Fatal "scoutmsg: bad player" / "scoutmsg: bad lnr".
int32_t scoutmsg(int32_t knr, int32_t lnr, int32_t q);

// Appends to message msg what nation knr learns of land lnr with
// inaccuracy q, and sets the message's unit count. Draws from rnd when q is
// above 0 and whenever hostile units are seen. Fatal "addscoutinfo: bad
// lnr" outside 0..499 and "addscoutinfo: bad player" outside 0..16.
void addscoutinfo(int32_t msg, int32_t lnr, int32_t knr, int32_t q);

// How noticeable a unit is: its hit points (doubled for an ethereal type),
// its awe and fear, and a commander's magic. Fatal "scoutvalue: bad unr".
int32_t scoutvalue(int32_t unr);

// ---- wording ---------------------------------------------------------------
// Room a plural name needs: a title, at most 80 more characters and the zero.
constexpr int pluralnamelen = 100;

// The name as it reads for count beings, written into buf (pluralnamelen
// bytes); returns buf.
char* pluralname(int32_t count, const char* name, char* buf);

// Pronouns by the female flag of the unit's type; male for a negative unit
// or type. Fatal "<name>: bad unr" above the unit table.
const char* HeShe(int32_t unr);
const char* heshe(int32_t unr);
const char* hisher(int32_t unr);
const char* himher(int32_t unr);

// "An"/"an" before a word starting with a vowel (either case), else
// "A"/"a"; a null word takes "A"/"a".
const char* indefart_cap(const char* word);
const char* indefart(const char* word);

// "was" for 1, else "were".
const char* waswere(int32_t count);
