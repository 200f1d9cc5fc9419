// The phases whose rules are not built yet: each writes its log line and
// leaves the world as it is. The phases move out of here as they are built.
#include "host/phases.h"

#include "core/records.h"
#include "core/runtime.h"

void host_winners() { dbgprint2("host: winners\n"); }
void hl() { dbgprint2("host: loosers\n"); }
void host_scorelist() { dbgprint2("host: scorelist\n"); }
void host_becomehero() { dbgprint2("host: becomehero\n"); }
void host_finalscores() {}

void writescorepage(const char* gamename, int32_t turn) {
  (void)gamename;
  (void)turn;
}

