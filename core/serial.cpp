// The records of the game files: put_X writes one as the files hold it,
// get_X reads it back and checks it (1, or 0 with a refusal in readfail).
#include "core/serial.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "core/capacity.h"
#include "core/gamefile.h"
#include "core/readcheck.h"
#include "core/recio.h"
#include "core/records.h"
#include "core/runtime.h"
#include "core/serialfields.h"
#include "core/squads.h"
#include "core/tables.h"

using namespace serialfields;

// Moves the global game tables to and from a binary stream, field by field. The stream holds
// neither field names nor the record's own index, so each writer and reader must agree on order
// and widths, and the caller must read records in the order they were written. Readers mostly fill
// the tables first and check afterwards, so a record that returns 0 may already have overwritten
// its slot. A refusal's reason stays in readfail, while recfail marks failed reads; both last
// until clearreadfail(). fileversion selects the layouts of older files. Writers refuse nothing: a
// bad index or count there is an internal error and goes to fatalif().
char readfail[200];

// Clears the refusal and the readers' failure flag.
void clearreadfail() {
  // Needed before a new load: refuse() never replaces an existing reason, so an old one would hide
  // the new one and keep readok() at 0.
  readfail[0] = 0;
  forgettableends();
  clearrecfail();
}

// Keeps the first refusal's reason; 0.
int refuse(const char* reason) {
  // Later refusals are often consequences of the first, which is why that one stays. Text beyond
  // 199 characters is cut. The constant 0 lets a reader write "return refuse(...)".
  if (!readfail[0]) snprintf(readfail, sizeof readfail, "%s", reason);
  return 0;
}

// 1 while nothing was refused or ran out.
int readok() { return !readfail[0] && !recfail; }

// ---- kingdom ---------------------------------------------------------------

void put_kingdom(int32_t knr, FILE* f) {
  fatalif(knr < 0 || knr >= maxkingdoms, "put_kingdom: bad knr");
  const kingdom_t& k = kingdom[knr];
  fputint(k.gold, f);
  // Collecting the fields here fixes their file order whatever the struct's layout; get_kingdom
  // lists the same six in the same order.
  const int16_t a[6] = {k.king_cnr, k.rebirth, k.prophet, k.capital, k.nation, k.controller};
  p16s(a, 6, f);
  p16s(k.kgems, 8, f);
  p16s(k.kspare, 12, f);
  fputshort(k.kspare2, f);
  p16s(k.treasury, treasurylen, f);
  fputshort(k.homefort, f);
  p16s(k.scores, 9, f);
  fputshort(k.ailevel, f);
  p16s(k.aitarget, 3, f);
  p16s(k.aispare, 4, f);
  fputshort(k.mapfilter, f);
  fputshort(k.canwin, f);
  p16s(k.mercbid, maxmercs, f);
  p16s(k.mercbidland, maxmercs, f);
  put_string(k.godname, f);
  p8s(k.godpaths, 10, f);
  p16s(&k.presets[0][0], 80, f);
}

// Lowest prophet value get_kingdom accepts. With -1 as the limit, as for king_cnr, a game saved
// while the count stood at, say, -4 could not be loaded.
constexpr int32_t prophet_dead = -6;

// Keeps the host's victory points; older files lack the presets.
int get_kingdom(int32_t knr, FILE* f) {
  fatalif(knr < 0 || knr >= maxkingdoms, "get_kingdom: bad knr");
  kingdom_t& k = kingdom[knr];
  k.gold = fgetint(f);
  g16to(f, {&k.king_cnr, &k.rebirth, &k.prophet, &k.capital, &k.nation, &k.controller});
  g16s(k.kgems, 8, f);
  g16s(k.kspare, 12, f);
  k.kspare2 = g16(f);
  g16s(k.treasury, treasurylen, f);
  k.homefort = g16(f);
  // All nine scores are still read, to keep the stream in step, and slot 8 is then put back: with
  // 7 in memory and 3 in the file, it stays 7.
  int16_t keep = k.scores[8];  // victory points are the host's own
  g16s(k.scores, 9, f);
  k.scores[8] = keep;
  k.ailevel = g16(f);
  g16s(k.aitarget, 3, f);
  g16s(k.aispare, 4, f);
  k.mapfilter = g16(f);
  k.canwin = g16(f);
  g16s(k.mercbid, maxmercs, f);
  g16s(k.mercbidland, maxmercs, f);
  // Before 205 the name is a fixed block of 30 bytes that need not contain an end mark, so one is
  // set behind it.
  if (fileversion < 205) {
    g8s(k.godname, 30, f);
    k.godname[30] = 0;
  } else if (!getstr(k.godname, sizeof k.godname, f, 0, "god name")) {
    return 0;
  }
  g8s(k.godpaths, 10, f);
  // Files before 202 have no presets at this place; reading the 80 values anyway would swallow the
  // start of whatever follows. Clearing touches only the first value of each of the ten rows.
  if (fileversion < 202) {
    for (int i = 0; i < 10; i++) k.presets[i][0] = 0;
  } else {
    g16s(&k.presets[0][0], 80, f);
  }
  // Completeness comes before the range checks, so that values left by a failed read are not
  // judged as if the file had held them.
  if (!done("kingdom")) return 0;
  // A prophet's death leaves -6, which counts back up to -1.
  if (!inrange(k.king_cnr, -1, maxcoms - 1, "kingdom god") ||
      !inrange(k.prophet, prophet_dead, maxcoms - 1, "kingdom prophet") ||
      !inrange(k.capital, -1, maxlands - 1, "kingdom capital") ||
      !inrange(k.nation, -1, maxnations - 1, "kingdom nation") ||
      !inrange(k.homefort, -1, maxforts - 1, "home fort"))
    return 0;
  // An empty treasury slot holds -1 or 0.
  for (int i = 0; i < treasurylen; i++)
    if (!itemrow(k.treasury[i], -1, "treasury item")) return 0;
  return allin(k.mercbidland, maxmercs, -1, maxlands - 1, "mercenary bid land");
}

// ---- spellbook and research --------------------------------------------------

void put_spellbook(int32_t knr, FILE* f) {
  fatalif(knr < 0 || knr >= maxkingdoms, "put_spellbook: bad knr");
  p16s(spellbook[knr], spellbooklen, f);
  const research_t& r = research[knr];
  p16s(r.rlevel, researchschools, f);
  p16s(r.rpoints, researchschools, f);
  p16s(r.rshare, researchschools, f);
}

// A spellbook and the kingdom's research.
int get_spellbook(int32_t knr, FILE* f) {
  fatalif(knr < 0 || knr >= maxkingdoms, "get_spellbook: bad knr");
  g16s(spellbook[knr], spellbooklen, f);
  research_t& r = research[knr];
  g16s(r.rlevel, researchschools, f);
  g16s(r.rpoints, researchschools, f);
  g16s(r.rshare, researchschools, f);
  if (!done("spellbook")) return 0;
  return bookentries(spellbook[knr], spellbooklen);
}

// ---- land -----------------------------------------------------------------

// The land record with its knowledge triples, queue and geography.
void put_land(int32_t lnr, FILE* f) {
  fatalif(lnr < 0 || lnr >= maxlands, "put_land: bad lnr");
  land_t& l = land[lnr];
  // Checked before the first byte goes out: qlen is both stored in the record and used as the
  // number of queue entries to write, so a bad one would read past the queue.
  fatalif(l.qlen < 0 || l.qlen > queuelen, "put_land: bad qlen");
  // This clears the two values in the land table itself, not only in the file; they go out further
  // down with the last group of shorts.
  l.lspare2[0] = l.lspare2[1] = 0;
  put_string(l.name, f);
  fputshort(l.lspare, f);
  p16s(l.sites, landsites, f);
  // qlen travels here, well ahead of the queue it measures, so getland has to hold on to it until
  // it reaches the queue.
  const int16_t a[6] = {l.vyrstrength, l.unrest, l.qcom, l.qlen, l.incbonus, l.resbonus};
  p16s(a, 6, f);
  const int8_t b[8] = {l.owner, l.fortholder, l.siegeturns, l.lab,
                       l.temple, l.fort, l.defence, l.vyrowner};
  p8s(b, 8, f);
  p8s(l.scales, 6, f);
  fputbyte(l.poptype, f);
  p8s(l.knownfeature, landsites, f);
  // Only non-zero knowledge is stored, as player, slot, value. A 5 in knowledge[2][3] becomes the
  // bytes 2, 3, 5; a land nobody knows anything about writes no triple at all.
  for (int p = 0; p < maxplayers; p++)
    for (int s = 0; s < 10; s++)
      if (l.knowledge[p][s]) {
        const uint8_t t[3] = {(uint8_t)p, (uint8_t)s, l.knowledge[p][s]};
        p8s(t, 3, f);
      }
  // Ends the triples. It stands where the next player number would, and no player is negative, so
  // the reader can tell them apart.
  fputbyte(-1, f);
  fputshort(l.qcomtype, f);
  // Only the entries in use are written, without padding, so the record's length varies with qlen.
  p16s(l.queue, l.qlen, f);
  // population and victorypoints pass through a signed short with their bits unchanged, and
  // getland casts them back to unsigned: 40000 goes out as -25536 and returns as 40000.
  const int16_t c[9] = {l.airesources, l.tax, l.lspare2[0], l.lspare2[1], (int16_t)l.population,
                        l.siegedef, (int16_t)l.victorypoints, l.corpses, l.corpses2};
  p16s(c, 9, f);
  fputbyte(l.buildstate, f);
  // The geography lives in a separate table under the same land number but is saved as the tail of
  // the land record.
  const landgeo_t& g = landgeo[lnr];
  fputint((int32_t)g.terrain, f);
  fputshort(g.mapx, f);
  fputshort(g.mapy, f);
  p16s(g.nbrs, landnbrs, f);
}

// Refuses any field outside its table.
int getland(int32_t lnr, FILE* f) {
  fatalif(lnr < 0 || lnr >= maxlands, "getland: bad lnr");
  land_t& l = land[lnr];
  if (!getstr(l.name, sizeof l.name, f, 0, "land name")) return 0;
  l.lspare = g16(f);
  g16s(l.sites, landsites, f);
  // Held in a local until its range is known, so that a bad length never reaches l.qlen, which
  // put_land treats as an internal error.
  int16_t qlen;
  g16to(f, {&l.vyrstrength, &l.unrest, &l.qcom, &qlen, &l.incbonus, &l.resbonus});
  gs8to(f, {&l.owner, &l.fortholder, &l.siegeturns, &l.lab, &l.temple, &l.fort, &l.defence,
            &l.vyrowner});
  g8s(l.scales, 6, f);
  l.poptype = gs8(f);
  g8s(l.knownfeature, landsites, f);
  // recfail is tested before the values are used, so the result of a failed read is taken neither
  // for the end mark nor for an index. Both indexes are checked before the store.
  for (;;) {
    int32_t p = fgetbyte(f);
    if (recfail) return done("land");
    if (p == -1) break;
    if (p < 0 || p >= maxplayers) return refuse("getland: bad p");
    int32_t s = fgetbyte(f);
    uint8_t v = g8(f);
    if (recfail) return done("land");
    if (s < 0 || s >= 10) return refuse("getland: bad knowledge slot");
    // Slots without a triple are left as they are. Since zeros are not written, the land's
    // knowledge must be cleared before this call if old entries are to disappear.
    l.knowledge[p][s] = v;
  }
  l.qcomtype = g16(f);
  // Must come before the queue is read, because qlen decides how many entries are stored into the
  // fixed array.
  if (!inrange(qlen, 0, queuelen, "land queue length")) return 0;
  l.qlen = qlen;
  g16s(l.queue, qlen, f);
  g16to(f, {&l.airesources, &l.tax, &l.lspare2[0], &l.lspare2[1]});
  l.population = (uint16_t)fgetshort(f);
  l.siegedef = g16(f);
  l.victorypoints = (uint16_t)fgetshort(f);
  g16to(f, {&l.corpses, &l.corpses2});
  l.buildstate = g8(f);
  landgeo_t& g = landgeo[lnr];
  g.terrain = g32(f);
  g16to(f, {&g.mapx, &g.mapy});
  g16s(g.nbrs, landnbrs, f);
  if (!done("land")) return 0;
  // Upper limits from tablerows() follow the tables in use, the others are fixed array sizes. In
  // the checks below, a queued commander type of -1 passes only while qcom is 0; with qcom at 1 it
  // is refused.
  if (!allin(l.sites, landsites, 0, tablerows().sites - 1, "land site")) return 0;
  // fort is negative while one is being built: buildstate is its type.
  if (!inrange(l.owner, -1, maxkingdoms - 1, "land owner") ||
      !inrange(l.fortholder, -1, maxkingdoms - 1, "fort holder") ||
      !inrange(l.vyrowner, -1, maxkingdoms - 1, "Vyrlance owner") ||
      !inrange(l.fort, -128, maxforts - 1, "land fort") ||
      !inrange(l.buildstate, 0, maxforts - 1, "fort being built") ||
      !inrange(l.poptype, -1, maxnations - 1, "population type") ||
      !inrange(l.qcom, 0, 32767, "queued commanders") ||
      !inrange(l.qcomtype, l.qcom > 0 ? 0 : -1, tablerows().monsters - 1, "queued commander"))
    return 0;
  // Entries from qlen on were not read and may hold old values, so they are left out.
  for (int i = 0; i < qlen; i++)
    if (!montype(l.queue[i], "queued unit")) return 0;
  // The neighbours up to the first 0, each once; the rest are not read.
  int n = 0;
  while (n < landnbrs && g.nbrs[n] != 0) n++;
  // The range check covers every slot, even behind the first 0, but the duplicate check only the
  // first n. So 5, 9, 0, 5 gives n = 2 and passes, while 5, 9, 5, 0 gives n = 3 and is refused.
  return allin(g.nbrs, landnbrs, 0, maxlands - 1, "neighbour") &&
         nodouble(g.nbrs, n, 0, "neighbour");
}

// ---- Vyrlance ---------------------------------------------------------------

void put_vyr(int32_t knr, FILE* f) {
  fatalif(knr < 0 || knr >= maxvyr, "put_vyr: bad knr");
  p8s(vyr[knr].scales, 6, f);
  put_string(vyr[knr].godtitle, f);
  fputint(vyr[knr].specvyr, f);
}

// A fixed god title before version 200.
int get_vyr(int32_t knr, FILE* f) {
  fatalif(knr < 0 || knr >= maxvyr, "get_vyr: bad knr");
  vyr_t& v = vyr[knr];
  g8s(v.scales, 6, f);
  // Such files hold no title here: specvyr follows the scales directly, so nothing may be read in
  // this branch.
  if (fileversion < 200)
    snprintf(v.godtitle, sizeof v.godtitle, "%s", "God of Sticks and Stones.");
  else if (!getstr(v.godtitle, sizeof v.godtitle, f, 0, "god title"))
    return 0;
  v.specvyr = fgetint(f);
  if (!done("Vyrlance")) return 0;
  return inrange(v.specvyr, 0, tablerows().themes - 1, "special Vyrlance");
}

// ---- mercenaries ----------------------------------------------------------

void put_merc(int32_t mnr, FILE* f) {
  fatalif(mnr < 0 || mnr >= maxmercs, "put_merc: bad mnr");
  const merc_t& m = merc[mnr];
  put_string(m.mname, f);
  // mbreakup has to stay last: files before 201 have the same record without it, and get_merc
  // simply stops one value earlier.
  const int16_t a[7] = {m.mcnr, m.mowner, m.mprice, m.mfavkingdom,
                        m.mfavpercent, m.mturns, m.mbreakup};
  p16s(a, 7, f);
}

// The break-up size from version 201 on.
int get_merc(int32_t mnr, FILE* f) {
  fatalif(mnr < 0 || mnr >= maxmercs, "get_merc: bad mnr");
  merc_t& m = merc[mnr];
  if (!getstr(m.mname, sizeof m.mname, f, 0, "band name")) return 0;
  g16to(f, {&m.mcnr, &m.mowner, &m.mprice, &m.mfavkingdom, &m.mfavpercent, &m.mturns});
  // For older files mbreakup keeps what the table already held.
  if (fileversion >= 201) m.mbreakup = g16(f);
  if (!done("mercenary")) return 0;
  return inrange(m.mcnr, -1, maxcoms - 1, "band commander") &&
         inrange(m.mowner, -1, maxkingdoms - 1, "band owner");
}

// ---- messages and letters -------------------------------------------------

void put_msg(int32_t mnr, FILE* f) {
  fatalif(mnr < 0 || mnr >= maxmsgs, "put_msg: bad mnr");
  const msg_t& m = msg[mnr];
  const uint32_t w[3] = {m.mvalue, m.mquality, m.mthird};
  p32s(w, 3, f);
  fputbyte(m.recipient, f);
  fputbyte(m.kind, f);
  // The first character goes out separately before the chained string. get_msg puts it into
  // text[0] before it calls getstr, so the two steps cannot be swapped. Letters have no such extra
  // byte.
  fputbyte((uint8_t)m.text[0], f);
  put_chainstring(m.text, f);
}

// Refuses a recipient that is not a nation.
int get_msg(int32_t mnr, FILE* f) {
  fatalif(mnr < 0 || mnr >= maxmsgs, "get_msg: bad mnr");
  msg_t& m = msg[mnr];
  g32to(f, {&m.mvalue, &m.mquality, &m.mthird});
  m.recipient = gs8(f);
  m.kind = g8(f);
  m.text[0] = (char)g8(f);
  if (!getstr(m.text, sizeof m.text, f, 1, "message text")) return 0;
  if (!done("message")) return 0;
  return inrange(m.recipient, 0, maxplayers - 1, "message recipient");
}

void put_pmsg(int32_t sender, int32_t slot, FILE* f) {
  fatalif(sender < 0 || sender >= maxplayers || slot < 0 || slot >= maxpmsgs,
          "put_pmsg: bad slot");
  const pmsg_t& m = pmsg[sender][slot];
  fputbyte(m.precipient, f);
  fputbyte(m.pkind, f);
  fputint((int32_t)m.pamount, f);
  put_chainstring(m.ptext, f);
}

constexpr int8_t pk_item = 2, pk_gems = 10;  // pmsg kinds: an item, the first gem path

// Letter slot slot of sender; refuses a bad recipient, kind or gift item.
int get_pmsg(int32_t sender, int32_t slot, FILE* f) {
  fatalif(sender < 0 || sender >= maxplayers || slot < 0 || slot >= maxpmsgs,
          "get_pmsg: bad slot");
  pmsg_t& m = pmsg[sender][slot];
  m.precipient = gs8(f);
  m.pkind = gs8(f);
  m.pamount = g32(f);
  if (!getstr(m.ptext, sizeof m.ptext, f, 1, "letter text")) return 0;
  if (!done("letter")) return 0;
  if (!inrange(m.precipient, pmsg_allhumans, maxplayers - 1, "letter recipient")) return 0;
  // For an item gift pamount is the item's number, not a quantity, so it is checked against the
  // item table.
  if (m.pkind == pk_item) return itemrow((int32_t)m.pamount, 0, "gift item");
  // Gems and blood slaves go to the kingdom's gem slot pkind - 10.
  if (m.pkind > pk_item) return inrange(m.pkind, pk_gems, pk_gems + 7, "gift kind");
  // Kinds 0 and 1 end up here, and negative ones are refused. Together with the branches above, 3
  // to 9 are refused and 10 to 17 pass; kind 13, for instance, means gem slot 3.
  return inrange(m.pkind, 0, pk_item, "gift kind");
}

// ---- settings ---------------------------------------------------------------

// The game settings with their info entries and mods.
void put_gameinfo(FILE* f) {
  const gameinfo_t& g = gameinfo;
  const uint8_t a[12] = {g.gametype,     g.replays,    g.autohost,   g.indepstr,
                         g.sitefreq,     g.richness,   g.eventrarity, g.hofsize,
                         g.researchdiff, g.wraparound, g.winner,     g.startprov};
  p8s(a, 12, f);
  // ginfocount and modcount are the last index in use, not a number of entries: -1 means none.
  // With ginfocount 2, n is 3, giving 6 pair values, 12 words and 3 texts.
  fatalif(g.ginfocount < -1 || g.ginfocount >= maxinfoentries, "put_gameinfo: bad count");
  fatalif(g.modcount < -1 || g.modcount >= maxgamemods, "put_gameinfo: bad modcount");
  int n = g.ginfocount + 1;
  fputshort(g.ginfocount, f);
  fputshort(g.victorykind, f);
  fputshort(g.victoryvalue, f);
  p16s(g.ginfopairs, 2 * n, f);
  fputint((int32_t)g.gflags, f);
  putmany(g.ginfowords, 4, 4 * n, f);
  for (int i = 0; i < n; i++) put_string(g.ginfotexts[i], f);
  fputshort(g.modcount, f);
  for (int i = 0; i <= g.modcount; i++) {
    fputshort(g.modmajor[i], f);
    fputshort(g.modminor[i], f);
    put_string(g.modnames[i], f);
    fputint((int32_t)g.modcrc[i], f);
    fputint((int32_t)g.modspec[i], f);
  }
}

// The mod list from version 202 on.
int get_gameinfo(FILE* f) {
  gameinfo_t& g = gameinfo;
  g8to(f, {&g.gametype, &g.replays, &g.autohost, &g.indepstr, &g.sitefreq, &g.richness,
            &g.eventrarity, &g.hofsize, &g.researchdiff, &g.wraparound, &g.winner,
            &g.startprov});
  int16_t count;
  g16to(f, {&count, &g.victorykind, &g.victoryvalue});
  // The count steers all the reads that follow, so it must have arrived and be in range before any
  // of them. It enters ginfocount only then.
  if (!done("settings")) return 0;
  if (!inrange(g.hofsize, 0, maxhof, "hall-of-fame size") ||
      !inrange(count, -1, maxinfoentries - 1, "settings entry count"))
    return 0;
  g.ginfocount = count;
  int n = count + 1;
  g16s(g.ginfopairs, 2 * n, f);
  g.gflags = g32(f);
  getmany(g.ginfowords, 4, 4 * n, f);
  for (int i = 0; i < n; i++)
    if (!getstr(g.ginfotexts[i], infotextlen, f, 0, "settings text")) return 0;
  // The winner byte exists in these files too and has been read above to keep the stream in step;
  // only its value is replaced.
  if (fileversion < 187) g.winner = 255;
  // Settings before 202 end here. The -1 empties the mod list, which would otherwise keep the
  // entries of an earlier game.
  if (fileversion < 202) {
    g.modcount = -1;
    return done("settings");
  }
  int16_t mods = g16(f);
  // Both tests come before the loop, since mods is its bound and indexes the fixed mod arrays.
  if (!done("settings") || !inrange(mods, -1, maxgamemods - 1, "mod count")) return 0;
  g.modcount = mods;
  for (int i = 0; i <= mods; i++) {
    g.modmajor[i] = g16(f);
    g.modminor[i] = g16(f);
    if (!getstr(g.modnames[i], modfilelen, f, 0, "mod name")) return 0;
    g.modcrc[i] = g32(f);
    g.modspec[i] = g32(f);
  }
  return done("settings");
}

// ---- statistics -------------------------------------------------------------

// The statistics of the turns played so far.
void put_endstats(FILE* f) {
  // laststatturn is an index, so 9 means ten turns and -1 none. The limits keep the count within
  // the table; at 0 the record is just the count.
  int32_t n = endstats.laststatturn + 1;
  if (n > statturns) n = statturns;
  if (n < 0) n = 0;
  fputint(n, f);
  // Each series is written as one run from its start, which works because all players of a turn
  // lie together: n x maxplayers values are exactly the first n turns.
  for (int s = 0; s < statseries; s++) putmany(&endstats.series[s][0][0], 2, n * maxplayers, f);
}

// Refuses more turns than the table holds.
int get_endstats(FILE* f) {
  int32_t n = fgetint(f);
  if (!done("statistics") || !inrange(n, 0, statturns, "statistics turns")) return 0;
  // An empty record changes nothing, laststatturn included.
  if (n == 0) return 1;
  for (int s = 0; s < statseries; s++) getmany(&endstats.series[s][0][0], 2, n * maxplayers, f);
  endstats.laststatturn = (int16_t)(n - 1);
  return done("statistics");
}

// ---- small blocks ------------------------------------------------------------

void put_ench(int32_t enr, FILE* f) {
  fatalif(enr < 0 || enr >= maxench, "put_ench: bad enr");
  const ench_t& e = ench[enr];
  const int16_t a[7] = {e.espell, e.eextra, e.ecaster, e.eowner, e.eland, e.eturns, e.emight};
  p16s(a, 7, f);
}

// Refuses a bad caster, owner or land.
int get_ench(int32_t enr, FILE* f) {
  fatalif(enr < 0 || enr >= maxench, "get_ench: bad enr");
  ench_t& e = ench[enr];
  g16to(f, {&e.espell, &e.eextra, &e.ecaster, &e.eowner, &e.eland, &e.eturns, &e.emight});
  if (!done("enchantment")) return 0;
  // The caster is limited by the unit table, not the commander table. The owner check gets the
  // whole entry rather than the bare number.
  return inrange(e.ecaster, -1, maxunits - 1, "enchantment caster") && enchowner(e) &&
         inrange(e.eland, -1, maxlands - 1, "enchantment land");
}

// Hall-of-fame entry i; reading refuses a bad commander.
void put_hofentry(int32_t i, FILE* f) {
  fatalif(i < 0 || i >= maxhof, "put_hofentry: bad entry");
  fputshort(hof[i], f);
}

// Entries read in order: one that repeats an earlier commander is refused.
int get_hofentry(int32_t i, FILE* f) {
  fatalif(i < 0 || i >= maxhof, "get_hofentry: bad entry");
  hof[i] = g16(f);
  if (!done("hall of fame")) return 0;
  // i + 1 includes the entry just read: at i = 2 it is compared with entries 0 and 1. Later slots
  // may still hold old values, so they stay out, and entries must be read from 0 upwards.
  return inrange(hof[i], -1, maxcoms - 1, "hall-of-fame commander") &&
         nodouble(hof, i + 1, -1, "hall-of-fame commander");
}

// The unique-item counts.
void put_itemsinplay(FILE* f) { p8s(itemsinplay, maxitemcount, f); }

// Any byte is accepted as a count; the read can fail only by not completing.
int get_itemsinplay(FILE* f) {
  g8s(itemsinplay, maxitemcount, f);
  return done("items in play");
}

// The diplomacy table.
void put_warmatrix(FILE* f) { p8s(&warmatrix[0][0], maxplayers * maxplayers, f); }

// The square table is one unbroken block without a stored size, so changing maxplayers changes the
// record's length and existing files no longer line up.
int get_warmatrix(FILE* f) {
  g8s(&warmatrix[0][0], maxplayers * maxplayers, f);
  return done("diplomacy");
}
