// The phases whose rules are not built yet: each writes its log line and
// leaves the world as it is. The phases move out of here as they are built.
#include "host/pathfind.h"
#include "host/phases.h"
#include "host/powers.h"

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
void host_conscription() { dbgprint2("host: conscription\n"); }
void host_heroes() { dbgprint2("host: heroes\n"); }
void hl() { dbgprint2("host: loosers\n"); }
void host_scorelist() { dbgprint2("host: scorelist\n"); }
void host_becomehero() { dbgprint2("host: becomehero\n"); }
void host_upditemsinplay() { dbgprint2("host: upditemsinplay\n"); }
void host_ench(int32_t turn) {
  (void)turn;
  dbgprint2("host: enchar\n");
}
void hostm(int32_t turn) {
  (void)turn;
  dbgprint2("host: mercs\n");
}
void updateendstats(int32_t turn) { dbgprint2("host: updateendstats (turn %d)\n", turn); }
void host_finalscores() {}

void ai_turn(int32_t knr) { (void)knr; }
int32_t fg(int32_t knr, int32_t turn) {
  (void)knr;
  (void)turn;
  return 0;
}
void writescorepage(const char* gamename, int32_t turn) {
  (void)gamename;
  (void)turn;
}

// Every commander is free until the computer players hand out their tasks.
int32_t ai_comfree(int32_t cnr) {
  (void)cnr;
  return 1;
}

// Rituals are not cast yet.
int32_t castlabspell(int32_t cnr, int32_t spellnr, int32_t target) {
  (void)cnr;
  (void)spellnr;
  (void)target;
  return 0;
}
