// The message store: what the host tells each player about the turn.
//
// Messages live in the msg table (core/records.h); a slot is free when its
// kind is 255. The store only grows during a hosting and is emptied as a
// whole, never one message at a time.
#pragma once

#include <cstdint>

// Takes a slot for a message to nation recipient (0..16) and returns its
// number, or -1 (bad recipient, or the store is full: the log gets a
// warning). Kind 2 becomes 0 unless value names an existing commander.
int32_t newmsg(int32_t sender, int32_t recipient, int32_t kind, int32_t value);

// Appends printf-style text to message n, keeping at most 749 characters in
// all. A negative n does nothing. Fatal "t2msg: bad msgnbr" for n >= 700 and
// "t2msg: str too long" for a format of 5000 characters or more.
void t2msg(int32_t n, const char* format, ...) __attribute__((format(printf, 2, 3)));

// Empties the store (highestmsg -1); the slots keep their old contents.
void clearmsgs();

// The number of messages for nation p, not counting kinds 5 and 6.
// Fatal "nbrofmsg: bad pl" for p outside 0..26.
int32_t nbrofmsg(int32_t p);

// The number of nation p's scout report about value, or -1.
// Fatal "sctmsg: bad pl" for p outside 0..26.
int32_t sctmsg(int32_t p, uint32_t value);
