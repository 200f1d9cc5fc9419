// tablegen: text helpers, error reporting and file output.
#include "tools/tablegen/tablegen.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

int nerrors = 0;

// Returns to the caller, so one run can report many broken rules; main tests nerrors before it
// writes any output. The 50th error ends the process from inside this call.
void err(const std::string& where, const std::string& what) {
  std::fprintf(stderr, "%s: %s\n", where.c_str(), what.c_str());
  if (++nerrors >= 50) {
    std::fprintf(stderr, "tablegen: too many errors\n");
    std::exit(1);
  }
}

std::string at(const std::string& file, int line) { return file + ":" + std::to_string(line); }

std::string trim(const std::string& s) {
  // The carriage return counts as blank because main reads its files in binary, where a CRLF line
  // keeps its \r.
  size_t a = s.find_first_not_of(" \t\r");
  if (a == std::string::npos) return "";
  size_t b = s.find_last_not_of(" \t\r");
  return s.substr(a, b - a + 1);
}

std::string fold(const std::string& s) {
  std::string r = s;
  for (char& c : r)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return r;
}

// Empty parts are kept, so positions stay meaningful: "a,,b" gives three parts, a trailing
// separator adds an empty last one, and an empty string gives one empty part.
std::vector<std::string> split(const std::string& s, char sep) {
  std::vector<std::string> out;
  std::string cur;
  for (char c : s) {
    if (c == sep) {
      out.push_back(trim(cur));
      cur.clear();
    } else {
      cur += c;
    }
  }
  out.push_back(trim(cur));
  return out;
}

std::vector<std::string> words(const std::string& s) {
  std::vector<std::string> out;
  std::istringstream in(s);
  std::string w;
  while (in >> w) out.push_back(w);
  return out;
}

// v is overwritten even when the result is false, so callers must test the result first. Base 0
// makes "010" mean 8 and "0x10" mean 16.
bool parseint(const std::string& s, long long& v) {
  if (s.empty()) return false;
  char* end = nullptr;
  // strtoll sets errno on overflow but never clears it, so an old error would otherwise reject a
  // good number.
  errno = 0;
  v = std::strtoll(s.c_str(), &end, 0);
  return errno == 0 && end && *end == 0;
}

std::string cstr(const std::string& s) {
  std::string o = "\"";
  for (size_t i = 0; i < s.size(); ++i) {
    char c = s[i];
    // The two characters backslash and n pass through as one escape; any other backslash is
    // doubled below.
    if (c == '\\' && i + 1 < s.size() && s[i + 1] == 'n') {
      o += "\\n";
      ++i;
    } else if (c == '"' || c == '\\') {
      o += '\\';
      o += c;
    } else if (c == '?') {
      o += "\\?";  // no trigraphs
    } else {
      o += c;
    }
  }
  return o + "\"";
}

// Puts path's text in place unless it is already there (keeping its time stamp).
void put(const std::string& path, const std::string& text) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream old;
  old << in.rdbuf();
  if (in && old.str() == text) return;  // keep the time stamp
  std::ofstream out(path, std::ios::binary);
  out << text;
  if (!out) {
    std::fprintf(stderr, "tablegen: cannot write %s\n", path.c_str());
    std::exit(1);
  }
}
