// The message store.
#include "core/msg.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "core/records.h"
#include "core/runtime.h"
#include "core/textutil.h"

constexpr int32_t maxformatlen = 5000;

// A new message for recipient in the first free slot: its number, or -1
// (bad recipient or store full). A commander message without a living
// commander becomes plain.
int32_t newmsg(int32_t sender, int32_t recipient, int32_t kind, int32_t value) {
  if (recipient < 0 || recipient >= maxplayers) return -1;

  // The first free slot, or the one just above the counter whatever it holds.
  int32_t n = 0;
  while (n <= highestmsg && msg[n].kind != msg_free) n++;
  if (n >= maxmsgs) {
    dbgprint("*** Warning,  out of messages\n");
    return -1;
  }

  msg_t& m = msg[n];
  m.sender = static_cast<int8_t>(sender);
  m.recipient = static_cast<int8_t>(recipient);
  if (kind == msg_com && !(value >= 0 && value <= highestcom && com[value].unr >= 0)) kind = msg_plain;
  m.kind = static_cast<uint8_t>(kind);
  m.mvalue = static_cast<uint32_t>(value);
  m.mquality = 0;
  m.mthird = 0;
  m.text[0] = 0;
  if (n > highestmsg) highestmsg = n;
  return n;
}

// Appends formatted text to message n (n < 0 does nothing), cut at the
// message length.
void t2msg(int32_t n, const char* format, ...) {
  if (n < 0) return;
  fatalif(n >= maxmsgs, "t2msg: bad msgnbr");
  fatalif(format == nullptr || std::strlen(format) >= maxformatlen, "t2msg: str too long");

  // A piece that fills a whole message fits; longer ones are cut by the
  // 749-character limit anyway.
  char piece[msgtextlen];
  va_list ap;
  va_start(ap, format);
  std::vsnprintf(piece, sizeof piece, format, ap);
  va_end(ap);

  char* text = msg[n].text;
  text[msgtextlen - 1] = 0;
  mystrncat(text, piece, msgtextlen);
}

// Empties the store by its counter.
void clearmsgs() { highestmsg = -1; }

// Scans the used slots 0..highestmsg for nation p; a negative value counts
// every message except scout reports and hidden ones, else the result is the
// first scout report about that value.
static int32_t scanmsgs(int32_t p, int64_t value) {
  int32_t count = 0;
  for (int32_t i = 0; i <= highestmsg && i < maxmsgs; i++) {
    const msg_t& m = msg[i];
    if (m.kind == msg_free || m.recipient != p) continue;
    if (value < 0) {
      if (m.kind != msg_scout && m.kind != msg_other) count++;
    } else if (m.kind == msg_scout && m.mvalue == value) {
      return i;
    }
  }
  return value < 0 ? count : -1;
}

// Messages for nation p but scout reports and hidden ones.
int32_t nbrofmsg(int32_t p) {
  fatalif(p < 0 || p > 26, "nbrofmsg: bad pl");
  return scanmsgs(p, -1);
}

// The first scout report for p about value, -1 none.
int32_t sctmsg(int32_t p, uint32_t value) {
  fatalif(p < 0 || p > 26, "sctmsg: bad pl");
  return scanmsgs(p, value);
}
