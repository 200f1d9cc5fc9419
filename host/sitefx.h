// The effects of Vyrlance themes and magic sites on provinces: the land
// effect routine dofeat and the forest creatures. The phases
// host_vyrlancefx (unrest, corpses, the Death scale and the ruling god's
// theme) and host_featfx (every land's sites) are declared in host/phases.h.
#pragma once

#include <cstdint>

// Land effect kinds of themes and sites that dofeat carries out.
constexpr int32_t lf_morale = 19, lf_disease = 21, lf_horrormark = 24;
constexpr int32_t lf_decscale = 31, lf_incscale = 32, lf_deathtoll = 35;
constexpr int32_t lf_ghostlegion = 36, lf_spectres = 38, lf_swampfever = 59;
constexpr int32_t lf_undeadkill = 67, lf_holyfire = 68, lf_forest = 69;
constexpr int32_t lf_healing = 70, lf_curse = 71;

// Monsters the spawns make.
constexpr int32_t mon_knightofsepulchre = 184, mon_longdeadvelite = 186;
constexpr int32_t mon_longdeadlegionnaire = 187, mon_moundking188 = 188;
constexpr int32_t mon_longdeadhorseman = 189, mon_moundking190 = 190, mon_longdead = 191;
constexpr int32_t mon_soulless = 197, mon_ghoul = 198, mon_censor = 260;
constexpr int32_t mon_wailinglady = 255, mon_manikin = 313, mon_mandragora = 314;
constexpr int32_t mon_shadebeast = 442, mon_ghost = 566;
constexpr int32_t mon_spectralvelite = 672, mon_spectrallegionnaire = 673;
constexpr int32_t mon_dispossessedspirit = 674, mon_shadow = 675, mon_shade = 676;
constexpr int32_t mon_apparition = 677, mon_shadowtribune = 681, mon_spectralstandard = 682;
constexpr int32_t mon_satyrmanikin = 712, mon_harpymanikin = 713;
constexpr int32_t mon_carrionbeast715 = 715, mon_carrionbeast716 = 716;
constexpr int32_t mon_carrionbeast717 = 717, mon_carrionbeast718 = 718;
constexpr int32_t mon_minotaurmanikin = 1005, mon_carrionbeast1006 = 1006;
constexpr int32_t mon_sagittariancarcass = 1093;

// Applies one land effect of kind with value to land lnr: knr is the
// kingdom whose theme it is, -1 for a magic site (the kinds that need a
// theme's god then do nothing). Fatal "dofeat: bad lnr" outside 0..499.
void dofeat(int32_t knr, int32_t lnr, int32_t kind, int32_t value);

// A random forest creature: with chance percent one of the greater five,
// else one of the lesser six. knr and lnr are not used.
int32_t forestmonster(int32_t knr, int32_t lnr, int32_t chance);
