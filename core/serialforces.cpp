// The unit and commander records: their images in files and in memory,
// their readers and the copies that stand for a read.
#include <bit>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <vector>

#include "core/capacity.h"
#include "core/readcheck.h"
#include "core/records.h"
#include "core/runtime.h"
#include "core/serial.h"
#include "core/serialfields.h"
#include "core/squads.h"
#include "core/tables.h"

using namespace serialfields;

// ---- unit ---------------------------------------------------------------

// Little-endian stores into a record image.
static unsigned char* st32(unsigned char* p, uint32_t v) {
  for (int i = 0; i < 4; i++) *p++ = static_cast<unsigned char>(v >> (8 * i));
  return p;
}
static unsigned char* st16(unsigned char* p, int32_t v) {
  *p++ = static_cast<unsigned char>(v);
  *p++ = static_cast<unsigned char>(v >> 8);
  return p;
}
static unsigned char* st16s(unsigned char* p, const int16_t* v, int n) {
  for (int i = 0; i < n; i++) p = st16(p, v[i]);
  return p;
}
static unsigned char* st8s(unsigned char* p, const void* v, int n) {
  memcpy(p, v, static_cast<size_t>(n));
  return p + n;
}

// The fields from aff to order lie in memory as the image holds them on a
// little-endian machine.
constexpr size_t unithead = offsetof(unit_t, order) + 1;
constexpr bool unitheadasis = std::endian::native == std::endian::little && offsetof(unit_t, aff) == 0 &&
                              offsetof(unit_t, type) == 12 && offsetof(unit_t, abkind) == 24 &&
                              offsetof(unit_t, abval) == 32 && offsetof(unit_t, owner) == 40 && unithead == 42;

// The unit record's image into out (unitbytes long).
static void unitimage(const unit_t& u, unsigned char* out) {
  if constexpr (unitheadasis) {
    memcpy(out, &u, unithead);
    unsigned char* p = st32(out + unithead, static_cast<uint32_t>(u.a1));
    *p = static_cast<unsigned char>(u.tmp);
    return;
  }
  unsigned char* p = out;
  for (uint32_t w : {u.aff, u.ben, u.ben2}) p = st32(p, w);
  for (int16_t s : {u.type, u.hp, u.lnr, u.snr, u.home, u.xp}) p = st16(p, s);
  p = st16s(p, u.abkind, 4);
  p = st16s(p, u.abval, 4);
  *p++ = static_cast<unsigned char>(u.owner);
  *p++ = static_cast<unsigned char>(u.order);
  p = st32(p, static_cast<uint32_t>(u.a1));
  *p++ = static_cast<unsigned char>(u.tmp);
  fatalif(p != out + unitbytes, "unitimage: bad length");
}

// The unit record as the files hold it (battle state is not written).
void put_unit(int32_t unr, FILE* f) {
  fatalif(unr < 0 || unr >= maxunits, "put_unit: bad unr");
  unsigned char b[unitbytes];
  unitimage(unit[unr], b);
  fwrite_unlocked(b, 1, sizeof b, f);
}

void put_unitbytes(int32_t unr, bytesink& out) {
  fatalif(unr < 0 || unr >= maxunits, "put_unit: bad unr");
  unitimage(unit[unr], out.grow(unitbytes));
}

// What a read leaves in the fields the record does not hold.
static void clearbattlestate(unit_t& u) {
  u.a2 = u.a3 = 0;
  u.cnr = -1;
  u.fatigue = 0;
  u.psn = 0;
  u.anim = 0;
  u.anim2 = 0;
  u.x = u.y = -1;
  u.am0 = u.am1 = u.am2 = u.am3 = 0;
  u.mor = u.ap = u.atk = 0;
  u.facing = u.acted = 0;
  u.path = 0;
}

// The checks of a read unit: 1, or 0 with a refusal.
static int unitchecks(const unit_t& u) {
  // A living unit belongs to a kingdom; a free slot has owner -1.
  return montype(u.type, "unit type") &&
         inrange(u.owner, u.hp > 0 ? 0 : -1, maxkingdoms - 1, "unit owner") &&
         inrange(u.lnr, lnr_fleeing, maxlands - 1, "unit land") &&
         inrange(u.home, home_merc, maxlands - 1, "unit home") &&
         inrange(u.snr, -1, sqnumbers - 1, "unit squad");
}

// Battle state cleared; refuses a bad type, owner, land or home.
int get_unit(int32_t unr, FILE* f) {
  fatalif(unr < 0 || unr >= maxunits, "get_unit: bad unr");
  unit_t& u = unit[unr];
  g32to(f, {&u.aff, &u.ben, &u.ben2});
  g16to(f, {&u.type, &u.hp, &u.lnr, &u.snr, &u.home, &u.xp});
  g16s(u.abkind, 4, f);
  g16s(u.abval, 4, f);
  gs8to(f, {&u.owner, &u.order});
  u.a1 = fgetint(f);
  u.tmp = gs8(f);
  clearbattlestate(u);
  if (!done("unit")) return 0;
  return unitchecks(u);
}

// Every field the record holds is kept whole by its image, so the copy is
// the record read back.
int copy_unit(int32_t unr, const unit_t& written) {
  fatalif(unr < 0 || unr >= maxunits, "copy_unit: bad unr");
  unit_t& u = unit[unr];
  u = written;
  clearbattlestate(u);
  return unitchecks(u);
}

// ---- commander ------------------------------------------------------------

// The commander record's image after its name (combytes long).
static void comtail(const com_t& c, unsigned char* out) {
  unsigned char* p = st16(out, c.unr);
  p = st16s(p, c.items, 8);
  p = st16s(p, c.squads, 5);
  for (int16_t v : {c.hosta1, c.hosta2, c.hosta3, c.hosta4, c.kills}) p = st16(p, v);
  p = st16s(p, c.script, 5);
  for (int16_t v : {c.heroab, c.hlvl, c.armynr}) p = st16(p, v);
  *p++ = c.cflags;
  *p++ = static_cast<unsigned char>(c.vyrstr);
  p = st8s(p, c.paths, 10);
  *p++ = static_cast<unsigned char>(c.ordercode);
  p = st8s(p, c.gems, 8);
  p = st8s(p, c.cspare, 2);
  *p++ = static_cast<unsigned char>(c.deaths);
  p = st8s(p, c.sqx, 5);
  p = st8s(p, c.sqy, 5);
  p = st8s(p, c.sqord, 5);
  p = st8s(p, c.sqtarg, 5);
  for (uint8_t v : {c.cxpos, c.cypos, c.cord, c.ctarg}) *p++ = v;
  fatalif(p != out + combytes, "comtail: bad length");
}

void put_com(int32_t cnr, FILE* f) {
  fatalif(cnr < 0 || cnr >= maxcoms, "put_com: bad cnr");
  const com_t& c = com[cnr];
  put_string(c.name, f);
  unsigned char b[combytes];
  comtail(c, b);
  fwrite_unlocked(b, 1, sizeof b, f);
}

void put_combytes(int32_t cnr, bytesink& out) {
  fatalif(cnr < 0 || cnr >= maxcoms, "put_com: bad cnr");
  const com_t& c = com[cnr];
  const size_t len = strnlen(c.name, sizeof c.name);
  fatalif(len >= sizeof c.name, "put_com: name without its end");
  unsigned char* p = out.grow(len + 1 + combytes);
  // The name as put_string writes it: each byte and the end xored.
  for (size_t i = 0; i <= len; i++) *p++ = static_cast<unsigned char>(c.name[i] ^ xorstringmask);
  comtail(c, p);
}

// The checks of a read commander: 1, or 0 with a refusal.
static int comchecks(const com_t& c) {
  if (!inrange(c.unr, -1, maxunits - 1, "commander unit")) return 0;
  for (int i = 0; i < comslots; i++)
    if (!itemrow(c.items[i], 0, "commander item")) return 0;
  for (int i = 0; i < 5; i++)
    if (!spellrow(c.script[i], -5, "commander script")) return 0;
  return allin(c.squads, 5, -1, sqnumbers - 1, "commander squad") &&
         nodouble(c.squads, 5, -1, "commander squad") && orderargs(c);
}

// The commander image without linking; 1 or 0.
static int readcom(int32_t cnr, FILE* f) {
  com_t& c = com[cnr];
  if (!getstr(c.name, sizeof c.name, f, 0, "commander name")) return 0;
  c.unr = g16(f);
  g16s(c.items, 8, f);
  g16s(c.squads, 5, f);
  g16to(f, {&c.hosta1, &c.hosta2, &c.hosta3, &c.hosta4, &c.kills});
  g16s(c.script, 5, f);
  g16to(f, {&c.heroab, &c.hlvl, &c.armynr});
  c.cflags = g8(f);
  c.vyrstr = gs8(f);
  g8s(c.paths, 10, f);
  c.ordercode = gs8(f);
  g8s(c.gems, 8, f);
  g8s(c.cspare, 2, f);
  c.deaths = gs8(f);
  g8s(c.sqx, 5, f);
  g8s(c.sqy, 5, f);
  g8s(c.sqord, 5, f);
  g8s(c.sqtarg, 5, f);
  g8to(f, {&c.cxpos, &c.cypos, &c.cord, &c.ctarg});
  c.spellpos = 0;
  if (!done("commander")) return 0;
  return comchecks(c);
}

// Links a read commander to its unit. A unit another commander holds is
// refused; before, the unit the record held before, is let go.
static int linkcom(int32_t cnr, int32_t before) {
  const int32_t u = com[cnr].unr;
  // A refused read may have left any value in the record: only a real unit is let go.
  if (before >= 0 && before < maxunits && before != u && unit[before].cnr == cnr) unit[before].cnr = -1;
  if (u < 0) return 1;
  const int32_t holder = unit[u].cnr;
  if (holder >= 0 && holder != cnr && holder < maxcoms && com[holder].unr == u) {
    char r[120];
    snprintf(r, sizeof r, "commander unit %d already commander %d's", (int)u, (int)holder);
    com[cnr].unr = -1;
    return refuse(r);
  }
  unit[u].cnr = cnr;
  return 1;
}

// The commander linked to its unit.
int get_com(int32_t cnr, FILE* f) {
  fatalif(cnr < 0 || cnr >= maxcoms, "get_com: bad cnr");
  const int32_t before = com[cnr].unr;
  if (!readcom(cnr, f)) return 0;
  return linkcom(cnr, before);
}

// A read lays the name and its end over the slot's name, leaving the bytes
// after them, and clears the spell position; the rest is the record whole.
int copy_com(int32_t cnr, const com_t& written) {
  fatalif(cnr < 0 || cnr >= maxcoms, "copy_com: bad cnr");
  com_t& c = com[cnr];
  const int32_t before = c.unr;
  const size_t len = strnlen(written.name, sizeof written.name);
  fatalif(len >= sizeof written.name, "copy_com: name without its end");
  char name[sizeof c.name];
  memcpy(name, c.name, sizeof name);
  c = written;
  memcpy(c.name, name, sizeof name);
  memcpy(c.name, written.name, len + 1);
  c.spellpos = 0;
  if (!comchecks(c)) return 0;
  return linkcom(cnr, before);
}

// A commander record that stays unlinked (unr -1); the unit the record held
// before is let go.
int get_godcom(int32_t cnr, FILE* f) {
  fatalif(cnr < 0 || cnr >= maxcoms, "get_godcom: bad cnr");
  const int32_t before = com[cnr].unr;
  int ok = readcom(cnr, f);
  if (before >= 0 && before < maxunits && unit[before].cnr == cnr) unit[before].cnr = -1;
  com[cnr].unr = -1;
  return ok;
}
