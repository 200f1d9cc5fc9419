// Byte images on scratch files: what a writer puts into one, and what a
// reader makes of given bytes.
#pragma once

#include <cstdio>
#include <functional>
#include <vector>

using bytes = std::vector<unsigned char>;

// Everything written to an open scratch file so far.
inline bytes contents(FILE* f) {
  fflush(f);
  long n = ftell(f);
  bytes v(n);
  rewind(f);
  if (n > 0 && fread(v.data(), 1, n, f) != (size_t)n) v.clear();
  return v;
}

// The bytes put writes.
inline bytes written(const std::function<void(FILE*)>& put) {
  FILE* f = tmpfile();
  put(f);
  bytes v = contents(f);
  fclose(f);
  return v;
}

// get's result on a scratch file holding v, read from the start.
inline int readfrom(const bytes& v, const std::function<int(FILE*)>& get) {
  FILE* f = tmpfile();
  if (!v.empty()) fwrite(v.data(), 1, v.size(), f);
  rewind(f);
  int r = get(f);
  fclose(f);
  return r;
}
