// The parked forces: the file sf writes, and the copy kept beside it that
// lays the same records back without reading the file.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "core/gamefile.h"
#include "core/listio.h"
#include "core/queries.h"
#include "core/recio.h"
#include "core/records.h"
#include "core/replay.h"
#include "core/serial.h"
#include "tests/fixture.h"
#include "tests/scratchfile.h"
#include "tests/testutil.h"

namespace {

constexpr int32_t battleland = 1;

// The tables a lay-back touches.
struct tables {
  std::vector<unit_t> units;
  std::vector<com_t> coms;
  int32_t highunit, highcom;
};

tables taken() { return {std::vector<unit_t>(unit, unit + maxunits), std::vector<com_t>(com, com + maxcoms), highestunit, highestcom}; }

void putback(const tables& t) {
  std::memcpy(unit, t.units.data(), sizeof(unit_t) * maxunits);
  std::memcpy(com, t.coms.data(), sizeof(com_t) * maxcoms);
  highestunit = t.highunit;
  highestcom = t.highcom;
}

// The first slot where the tables differ, "" when none.
std::string difference(const tables& a, const tables& b) {
  if (a.highunit != b.highunit || a.highcom != b.highcom) return "highest counters";
  for (int32_t i = 0; i < maxunits; i++)
    if (std::memcmp(&a.units[i], &b.units[i], sizeof(unit_t)) != 0) return "unit " + std::to_string(i);
  for (int32_t i = 0; i < maxcoms; i++)
    if (std::memcmp(&a.coms[i], &b.coms[i], sizeof(com_t)) != 0) return "commander " + std::to_string(i);
  return "";
}

class ParkedForces : public GameDirTest {
 protected:
  ParkedForces() : GameDirTest("parkedforces") {}

  // Beside the standard world: a dead god away, a commander whose unit is
  // dead, battle state in a parked unit and a stale tail in a name.
  void vary() {
    const int32_t g = com[w.god[2]].unr;
    unit[g].hp = 0;
    unit[g].ben2 |= ben2_god;
    const int32_t c = fx_com("Tam", fx_leader, 3, 2, 5);
    unit[com[c].unr].hp = 0;
    std::memcpy(com[c].name + 4, "stale", 6);
    const int32_t u = fx_unit(fx_soldier, 4, 0);
    unit[u].x = 7;
    unit[u].fatigue = 50;
    unit[u].anim2 = 3;
    unit[u].cnr = 12;
    com[w.god[0]].spellpos = 4;
  }

  // What park does to the tables after writing, then what a battle leaves
  // in the freed slots: a dead unit with battle state, a name's tail.
  void clearandfight(const parkedforces& p) {
    for (int32_t u = 0; u <= highestunit; u++)
      if (unit[u].hp <= 0 || unit[u].lnr != battleland) clearunit(u);
    for (int32_t c = 0; c <= highestcom; c++)
      if (com[c].unr >= 0 && unit[com[c].unr].hp <= 0) clearcom(c);
    ASSERT_FALSE(p.unr.empty());
    unit_t& d = unit[p.unr.front()];
    d.type = fx_soldier;
    d.x = 3;
    d.path = 1;
    std::memcpy(com[p.cnr.front()].name + 20, "battle", 7);
  }

  // The tables after laying back through the file and through the copy,
  // from the same start: each with its result and refusal.
  void bothways(int* fromfile, int* fromcopy, std::string* whyfile, std::string* whycopy, tables* a, tables* b) {
    FILE* f = tmpfile();
    ASSERT_NE(f, nullptr);
    parkedforces p;
    sfcopy(battleland, f, &p);
    clearandfight(p);
    const tables start = taken();
    rewind(f);
    *fromfile = loadfor(f);
    *whyfile = readfail;
    fclose(f);
    *a = taken();
    putback(start);
    *fromcopy = loadforcopy(p);
    *whycopy = readfail;
    *b = taken();
  }
};

// sf's bytes are the generic list writer's, record by record.
TEST_F(ParkedForces, FileHoldsTheListsRecordByRecord) {
  vary();
  const bytes got = written([](FILE* f) { sf(battleland, f); });
  const bytes want = written([](FILE* f) {
    fputint(tmpflmagic, f);
    putlist(f, listlen(highestunit, maxunits), put_unit, [](int32_t i) {
      const unit_t& u = unit[i];
      return u.lnr != battleland && (u.hp > 0 || (u.ben2 & ben2_god) || inhalloffame(u.cnr));
    });
    putlist(f, listlen(highestcom, maxcoms), put_com,
            [](int32_t i) { return com[i].unr >= 0 && unit[com[i].unr].lnr != battleland; });
    fputint(headercheck, f);
  });
  EXPECT_EQ(got, want);
}

// The copy lays back what the file does: the same tables and counters, the
// same refusal for a record the reader refuses.
TEST_F(ParkedForces, CopyLaysBackWhatTheFileDoes) {
  struct damage {
    const char* name;
    std::function<void(const fxworld&)> apply;
    bool refused;
  };
  const damage cases[] = {
      {"sound", [](const fxworld&) {}, false},
      {"living unit without owner", [](const fxworld& w) { unit[com[w.god[1]].unr].owner = -1; }, true},
      {"two commanders on one unit",
       [](const fxworld& w) { com[w.god[2]].unr = com[w.god[1]].unr; }, true},
  };
  for (const damage& d : cases) {
    SCOPED_TRACE(d.name);
    w = fx_build();
    vary();
    d.apply(w);
    highestunit = std::max(highestunit, 100);  // a battle raised the counter
    int fromfile = -1, fromcopy = -1;
    std::string whyfile, whycopy;
    tables a, b;
    bothways(&fromfile, &fromcopy, &whyfile, &whycopy, &a, &b);
    EXPECT_EQ(fromfile, d.refused ? 0 : 1) << whyfile;
    EXPECT_EQ(fromcopy, fromfile);
    EXPECT_EQ(whycopy, whyfile);
    if (!d.refused) {
      EXPECT_EQ(difference(a, b), "");
    }
  }
}

}  // namespace
