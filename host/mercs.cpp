// The mercenary phase: contracts running out, the auction, the pool, and
// new bands.
#include "host/mercs.h"

#include "battle/damage.h"
#include "core/capacity.h"
#include "core/create.h"
#include "core/msg.h"
#include "core/ordercodes.h"
#include "core/records.h"
#include "core/rnd.h"
#include "core/runtime.h"
#include "core/squads.h"
#include "core/tables.h"
#include "host/phases.h"

constexpr int32_t tiechance = 40;        // percent: an equal later bid takes the lead
constexpr int32_t pangaeapercent = 125;  // Pangaea's bids are worth 100 / 125
constexpr int32_t breakupchance = 50;    // percent: a small band breaks up
// The new band's class: 2 from the first roll, 1 from the second.
constexpr int32_t eliteroll = 36, veteranroll = 13;

int32_t nbrplayers() {
  int32_t n = 0;
  for (int32_t k = 0; k < maxplayers; k++)
    if (kingdom[k].controller == ctl_human || kingdom[k].controller == ctl_computer) n++;
  return n;
}

// Kingdom k's bid on band m goes back into its gold.
static void refundbid(int32_t k, int32_t m) {
  kingdom_t& kd = kingdom[k];
  kd.gold += kd.mercbid[m];
  kd.mercbid[m] = 0;
  kd.mercbidland[m] = -1;
}

void dissolvemerc(int32_t m) {
  fatalif(m < 0 || m >= maxmercs, "dissolvemerc: bad m");
  for (int32_t k = 0; k < maxkingdoms; k++)
    if (kingdom[k].mercbid[m] > 0) refundbid(k, m);
  merc[m].mcnr = -1;
}

int32_t bidvalue(int32_t m, int32_t c) {
  fatalif(m < 0 || m >= maxmercs, "bidvalue: bad m");
  fatalif(c < 0 || c >= maxplayers, "bidvalue: bad c");
  const merc_t& b = merc[m];
  const int32_t l = kingdom[c].mercbidland[m];
  if (l < 1 || l >= maxlands || land[l].owner != c) return -1;
  int32_t v = kingdom[c].mercbid[m];
  if (c == b.mowner) v *= 2;
  if (c == b.mfavkingdom) v = v * 100 / (b.mfavpercent == 0 ? 1 : b.mfavpercent);
  if (c == knr_pangaea) v = v * 100 / pangaeapercent;
  return v;
}

// Band commander c and the living units of its first squad go to land lnr
// and side owner.
static void moveband(int32_t c, int32_t lnr, int32_t owner) {
  auto move = [&](int32_t u) {
    unit[u].lnr = static_cast<int16_t>(lnr);
    unit[u].owner = static_cast<int8_t>(owner);
  };
  const int32_t snr = com[c].squads[0];
  if (snr >= 0)
    eachsquadunit(snr, [&](int32_t u) {
      if (unit[u].hp >= 1) move(u);
      return 0;
    });
  move(com[c].unr);
}

// The commander of band m, fatal bad when it is outside the table or has no unit.
static int32_t bandcom(int32_t m, const char* bad) {
  const int32_t c = merc[m].mcnr;
  fatalif(c < 0 || c >= maxcoms || com[c].unr < 0 || com[c].unr >= maxunits, bad);
  return c;
}

// Band m found no buyer: it goes back to the pool at a lower price, and a
// band that has shrunk below its break-up size may break up.
static void topool(int32_t m) {
  merc_t& b = merc[m];
  if (b.mowner >= 0 && b.mowner < maxplayers)
    t2msg(newmsg(-1, b.mowner, msg_plain, 0),
          "%s have left us and are seeking employment in other nations.", b.mname);
  b.mowner = -1;
  b.mprice = static_cast<int16_t>(b.mprice - b.mprice / 10);
  b.mturns = 0;
  const int32_t c = bandcom(m, "hostm: bad c2");
  com[c].ordercode = oc_defend;
  moveband(c, mercpool, specialknr);
  const int32_t n = totcomunits(c);
  if (n >= b.mbreakup || (n > 0 && rnd(100) >= breakupchance)) return;
  const int32_t snr = com[c].squads[0];
  if (snr >= 0)
    eachsquadunit(snr, [&](int32_t u) {
      if (unit[u].hp >= 1) killunit(u);
      return 0;
    });
  killunit(com[c].unr);
  dissolvemerc(m);
}

// Band m goes to the winner w, who pays bid and has it brought to land lnr.
static void sellband(int32_t m, int32_t w, int32_t bid, int32_t lnr) {
  merc_t& b = merc[m];
  kingdom[w].gold -= bid;
  b.mturns = mercmonths;
  if (b.mowner == w) return;
  if (b.mowner >= 0 && b.mowner < maxplayers)
    t2msg(newmsg(-1, b.mowner, msg_plain, 0), "%s have left us and joined %s.", b.mname,
          nation[w].name);
  b.mowner = static_cast<int16_t>(w);
  moveband(bandcom(m, "hostm: bad c1"), lnr, w);
  t2msg(newmsg(-1, w, msg_land, lnr),
        "%s have been bought and will fight for our cause this and two more months.", b.mname);
}

// The auction of band m at its contract's end: every bid is refunded, the
// best one buys the band, or it goes back to the pool.
static void auction(int32_t m) {
  int32_t best = 0, winner = -1, winbid = 0, winland = -1;
  for (int32_t c = 0; c < maxplayers; c++) {
    const kingdom_t& kd = kingdom[c];
    if (kd.controller <= ctl_none || kd.mercbid[m] <= 0) continue;
    const int32_t v = bidvalue(m, c);
    if (v > best || (v == best && rnd(100) < tiechance)) {
      best = v;
      winner = c;
      winbid = kd.mercbid[m];
      winland = kd.mercbidland[m];
    }
    refundbid(c, m);
  }
  const int32_t r = openroll(6);
  if (winner < 0 || best < merc[m].mprice - r + 1) topool(m);
  else sellband(m, winner, winbid, winland);
}

// 1 when band m in use is broken (no name, no commander unit, not a
// mercenary), logged.
static int32_t badband(int32_t m) {
  const merc_t& b = merc[m];
  if (b.mname[0] == 0) {
    dbgprint("***** Warning: no merc name %d", m);
    return 1;
  }
  const int32_t c = b.mcnr;
  if (c >= maxcoms || com[c].unr < 0 || com[c].unr >= maxunits) {
    dbgprint("***** Warning: bad merc unr %d", m);
    return 1;
  }
  if (unit[com[c].unr].home != home_merc) {
    dbgprint("***** Warning: bad merc home %d", m);
    return 1;
  }
  return 0;
}

// The mercenary phase of turn turn.
void hostm(int32_t turn) {
  dbgprint2("host: mercs\n");
  int32_t inuse = 0;
  for (const merc_t& b : merc)
    if (b.mcnr >= 0) inuse++;
  for (int32_t m = 0; m < maxmercs; m++) {
    merc_t& b = merc[m];
    if (b.mcnr < 0) {
      for (int32_t k = 0; k < maxplayers; k++)
        if (kingdom[k].controller > ctl_none) refundbid(k, m);
      continue;
    }
    if (badband(m)) {
      dissolvemerc(m);
      continue;
    }
    dbgprint("Merc %d %s owner %d cnr %d turnsleft %d\n", m, b.mname, b.mowner, b.mcnr, b.mturns);
    if (b.mturns > 0) b.mturns--;
    if (b.mturns == 0) auction(m);
  }
  if (rnd(100) < (nbrplayers() + 4) * 5 && inuse < maxmercs) {
    int32_t cls = 0;
    if (openroll(turn) >= eliteroll) cls = 2;
    else if (openroll(turn) >= veteranroll) cls = 1;
    randommerc(cls);
  }
}
