// Record images: one writer and one reader per world record.
//
// Readers return 1, or 0 when the file is damaged (it ended, a string does
// not fit its field, or a value is outside its table); readfail then says
// why. They never stop the program on file content, so a damaged or hostile
// file is refused by its caller. Version gates use fileversion.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <vector>

struct unit_t;
struct com_t;

// The first reason of the current refusal, "" while none; one line.
extern char readfail[200];

// Starts a new read: clears readfail and the record reader's end flag.
void clearreadfail();

// Records reason (the first one wins) and returns 0.
int refuse(const char* reason);

// 1 while nothing has been refused and the file has not run out.
int readok();

// Writers: the record image of one index. Fatal for a bad index.
void put_unit(int32_t unr, FILE* f);
void put_com(int32_t cnr, FILE* f);
void put_kingdom(int32_t knr, FILE* f);
void put_spellbook(int32_t knr, FILE* f);  // spellbook and research
void put_land(int32_t lnr, FILE* f);       // the land, then its geometry
void put_vyr(int32_t knr, FILE* f);
void put_merc(int32_t mnr, FILE* f);
void put_msg(int32_t mnr, FILE* f);
void put_pmsg(int32_t sender, int32_t slot, FILE* f);
void put_gameinfo(FILE* f);
void put_endstats(FILE* f);
void put_ench(int32_t enr, FILE* f);
void put_hofentry(int32_t i, FILE* f);
void put_itemsinplay(FILE* f);
void put_warmatrix(FILE* f);

// The same images appended to a byte buffer (the bytes put_X writes).
constexpr int unitbytes = 47;  // a unit record
constexpr int combytes = 102;  // a commander record after its name
// An append buffer that keeps its room from one use to the next and fills
// each byte once.
struct bytesink {
  std::vector<unsigned char> room;
  size_t used = 0;
  // n more bytes at the end, for the caller to fill.
  unsigned char* grow(size_t n) {
    if (used + n > room.size()) room.resize(std::max(room.size() * 2, used + n));
    unsigned char* p = room.data() + used;
    used += n;
    return p;
  }
};
void put_unitbytes(int32_t unr, bytesink& out);
void put_combytes(int32_t cnr, bytesink& out);

// Readers into the record of one index (the caller checked the index).
int get_unit(int32_t unr, FILE* f);
int get_com(int32_t cnr, FILE* f);      // links its unit back (read units first)
int get_godcom(int32_t cnr, FILE* f);   // the same, left unlinked (god files)
// What get_unit and get_com leave from the image of written, a copy of the
// record taken when it was written: the same fields, link and refusals.
int copy_unit(int32_t unr, const unit_t& written);
int copy_com(int32_t cnr, const com_t& written);
int get_kingdom(int32_t knr, FILE* f);
int get_spellbook(int32_t knr, FILE* f);
int getland(int32_t lnr, FILE* f);
int get_vyr(int32_t knr, FILE* f);
int get_merc(int32_t mnr, FILE* f);
int get_msg(int32_t mnr, FILE* f);
int get_pmsg(int32_t sender, int32_t slot, FILE* f);
int get_gameinfo(FILE* f);
int get_endstats(FILE* f);
int get_ench(int32_t enr, FILE* f);
int get_hofentry(int32_t i, FILE* f);
int get_itemsinplay(FILE* f);
int get_warmatrix(FILE* f);
