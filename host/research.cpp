// The research phase.
#include "host/research.h"

#include <cstring>

#include "core/msg.h"
#include "core/records.h"
#include "core/rules.h"
#include "core/runtime.h"
#include "core/spells.h"
#include "core/tables.h"
#include "host/phases.h"

constexpr int32_t lastcostrow = 11;  // researchcost's highest row

int32_t nextlevelcost(int32_t level) {
  int32_t i = level + 1 + gameinfo.researchdiff;
  if (i > lastcostrow) i = lastcostrow;
  if (i < 0) i = 0;
  return researchcost[i];
}

// Kingdom knr learns every spell of school reaching level level.
static void learnlevel(int32_t knr, int32_t school, int32_t level) {
  for (int32_t s = 0; s < maxspells && strcmp(spell[s].name, "end") != 0; s++)
    if (spell[s].school == school && spell[s].researchlevel == level)
      addtospellbook_byname(spell[s].name, knr);
}

// Each nation's research points go to its schools; every level reached
// teaches its spells and is announced.
void host_research() {
  dbgprint2("host: research\n");
  for (int32_t k = 0; k < maxplayers; k++) {
    normresearch(k, -1);
    research_t& r = research[k];
    for (int32_t s = 0; s < researchedschools; s++) {
      const int32_t rp = researchpts(k, s);
      dbgprint2("  p%d class%d - %d rp\n", k, s, rp);
      if (r.rlevel[s] < researchtop) {
        r.rpoints[s] = static_cast<int16_t>(r.rpoints[s] + rp);
        if (rp > 0) dbgprint("  player %d researching %d pnt in %d\n", k, rp, s);
      }
      int32_t cost = nextlevelcost(r.rlevel[s]);
      while (cost > 0 && r.rpoints[s] >= cost) {
        r.rpoints[s] = static_cast<int16_t>(r.rpoints[s] - cost);
        r.rlevel[s]++;
        cost = nextlevelcost(r.rlevel[s]);
        learnlevel(k, s, r.rlevel[s]);
        t2msg(newmsg(-1, k, msg_plain, 0), "Research in %s is completed", schoolname[s]);
        dbgprint("  new spell level researched");
      }
    }
  }
}
