// Recruitment of armies from the lands' queues and the hybrids bred in nation
// 13's coastal forts. host_buildarmies and host_hybrids, the
// phases, are declared in host/phases.h.
#pragma once

#include <cstdint>

// The three Hybrid types: 967 + rnd(3).
int32_t randhybrid();

