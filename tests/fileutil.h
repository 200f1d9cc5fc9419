// Whole-file reads and directory removal for tests and the test tools.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

// Removes d and all it holds (links are removed, not followed); 1 when done.
inline int removetree(const std::string& d) {
  std::error_code e;
  std::filesystem::remove_all(d, e);
  return !e;
}

// The whole file, empty when it cannot be read.
inline std::vector<unsigned char> slurp(const std::string& path) {
  std::vector<unsigned char> v;
  if (FILE* f = fopen(path.c_str(), "rb")) {
    int c;
    while ((c = fgetc(f)) != EOF) v.push_back((unsigned char)c);
    fclose(f);
  }
  return v;
}

inline std::string slurptext(const std::string& path) {
  std::vector<unsigned char> v = slurp(path);
  return std::string(v.begin(), v.end());
}
