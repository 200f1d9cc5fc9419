// The host's phases, in the order the host runs them, and the few calls they
// make across the host. Each phase writes its own log line; the phases
// whose rules are not built yet only write that line.
#pragma once

#include <cstdint>

void host_winners();
void host_buildarmies();
void host_research();
void h_train();
void host_makeitems();
void host_preach();
void host_c();
void host_se();
void host_app();
void host_reb();
void host_b();
void luck();
void host_horrorattacks();
void host_assassin();
void host_move();
void host_ench(int32_t turn);
void host_magicitems();
void host_destealth();
void build();
void host_conscription();
void comstuff();
void h_inc();
void host_starve();
void host_upkeep();
void h_sd();
void host_scales();
void host_vyrlancefx();
void host_hybrids();
void host_featfx();
void host_deadeater();
void host_battles();
void hallelujah();
void hostm(int32_t turn);
void host_heroes();
void host_fortholders();
void host_spy();
void hl();
void host_scorelist();
void updateendstats(int32_t turn);
void host_finalscores();
void host_becomehero();
void host_upditemsinplay();
void host_aftermath(int32_t turn);

// A computer nation's turn.
void ai_turn(int32_t knr);
// 0 when nation knr's pretender is legal in turn turn.
int32_t fg(int32_t knr, int32_t turn);
// 1 when commander cnr may move to land target this turn.
int32_t mapmove(int32_t cnr, int32_t target);
// The game's score page for turn turn.
void writescorepage(const char* gamename, int32_t turn);
