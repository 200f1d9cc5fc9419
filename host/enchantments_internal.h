// Shared by the enchantment phase's files only.
#pragma once

#include <cstdint>
#include <cstdio>

#include "core/create.h"
#include "core/records.h"
#include "core/runtime.h"
#include "core/textutil.h"

// The astral path.
constexpr int32_t astralpath = 4;

// 1 when nation knr plays and is not owner: an enemy of a global enchantment.
inline int32_t ench_isenemy(int32_t knr, int32_t owner) {
  return knr != owner && kingdom[knr].controller > ctl_none;
}
// 1 when unit u lives in a province 1..highestland.
inline int32_t ench_inprovince(int32_t u) {
  return unit[u].hp > 0 && unit[u].lnr >= 1 && unit[u].lnr <= highestland;
}

// Stand-ins for the lead to replace with repland, movetoland, searchsites
// and Monsterassassination once those are merged.
inline void ench_repland(int32_t lnr) {
  killand(0);
  land_t& d = land[0];
  const land_t& s = land[lnr];
  char name[namelen + 16];
  snprintf(name, sizeof name, "%s (special)", s.name);
  mystrncpy(d.name, name, namelen);
  landgeo[0].terrain = landgeo[lnr].terrain;
  d.vyrstrength = s.vyrstrength;
  d.vyrowner = s.vyrowner;
  d.owner = s.owner;
  d.fortholder = s.owner;
  for (int32_t i = 0; i < 6; i++) d.scales[i] = s.scales[i];
  d.fort = 0;
  d.defence = 0;
}
inline void ench_movetoland(int32_t cnr, int32_t from, int32_t to, int32_t withsquads) {
  (void)withsquads;
  int32_t u = com[cnr].unr;
  if (u >= 0 && unit[u].hp > 0 && unit[u].lnr == from) unit[u].lnr = static_cast<int16_t>(to);
}
inline int32_t ench_searchsites(int32_t knr, int32_t lnr, int32_t path, int32_t level) {
  (void)knr, (void)lnr, (void)path, (void)level;
  return 0;
}
inline void ench_monsterassassination(int32_t cnr, int32_t mnr, int32_t nbr) {
  (void)cnr, (void)mnr, (void)nbr;
}
