// Recruitment of armies from the lands' queues, the hybrids bred in nation
// 13's coastal forts, and the per-land unit index the economy phases walk
// instead of the whole unit table. host_buildarmies and host_hybrids, the
// phases, are declared in host/phases.h.
#pragma once

#include <cstdint>
#include <vector>

// The three Hybrid types: 967 + rnd(3).
int32_t randhybrid();

// The units standing in each land 0..highestland when it was built, in
// table order: living ones only, or every one with withdead. A unit that
// dies or moves afterwards stays listed; walkers check its fields again.
struct landunits {
  std::vector<int32_t> start;  // land l's units are list[start[l]] .. list[start[l + 1] - 1]
  std::vector<int32_t> list;
  void build(bool withdead = false);
  // Land lnr's units; none for a land outside the index.
  const int32_t* begin(int32_t lnr) const { return list.data() + (has(lnr) ? start[lnr] : 0); }
  const int32_t* end(int32_t lnr) const { return list.data() + (has(lnr) ? start[lnr + 1] : 0); }
  bool has(int32_t lnr) const { return lnr >= 0 && lnr + 1 < static_cast<int32_t>(start.size()); }
};
