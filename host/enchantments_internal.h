// Shared by the enchantment phase's files only.
#pragma once

#include <cstdint>
#include <cstdio>

#include "core/create.h"
#include "core/records.h"
#include "core/runtime.h"
#include "core/textutil.h"
#include "host/heroes.h"
#include "host/horrors.h"
#include "host/sites.h"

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

