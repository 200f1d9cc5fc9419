// The phases whose rules are not built yet: each writes its log line and
// leaves the world as it is. The phases move out of here as they are built.
#include "host/pathfind.h"
#include "host/phases.h"

#include "core/records.h"
#include "core/runtime.h"

void host_winners() { dbgprint2("host: winners\n"); }
void host_research() { dbgprint2("host: research\n"); }
void h_train() { dbgprint2("host: train\n"); }
void host_makeitems() { dbgprint2("host: makeitems\n"); }
void host_preach() { dbgprint2("host: preach\n"); }
void host_c() { dbgprint2("host: cast\n"); }
void host_se() { dbgprint2("host: search\n"); }
void host_app() { dbgprint2("host: appoint\n"); }
void host_reb() { dbgprint2("host: rebirth\n"); }
void host_b() { dbgprint2("host: blood\n"); }
void luck() { dbgprint2("host: luck\n"); }
void host_horrorattacks() { dbgprint2("host: horror attacks\n"); }
void host_assassin() { dbgprint2("host: assassin\n"); }
void host_magicitems() { dbgprint2("host: magicitems\n"); }
void host_conscription() { dbgprint2("host: conscription\n"); }
void comstuff() { dbgprint2("host: comstuff\n"); }
void hallelujah() { dbgprint2("host: heal\n"); }
void host_heroes() { dbgprint2("host: heroes\n"); }
void hl() { dbgprint2("host: loosers\n"); }
void host_scorelist() { dbgprint2("host: scorelist\n"); }
void host_becomehero() { dbgprint2("host: becomehero\n"); }
void host_upditemsinplay() { dbgprint2("host: upditemsinplay\n"); }
// Its line has no newline of its own.
void host_deadeater() { dbgprint2("host: deadeater"); }
void hostm(int32_t turn) {
  (void)turn;
  dbgprint2("host: mercs\n");
}
void host_finalscores() {}

void ai_turn(int32_t knr) { (void)knr; }
void writescorepage(const char* gamename, int32_t turn) {
  (void)gamename;
  (void)turn;
}

// Every commander is free until the computer players hand out their tasks.
int32_t ai_comfree(int32_t cnr) {
  (void)cnr;
  return 1;
}
