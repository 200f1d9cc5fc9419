// The score page: the turn's statistics as a static HTML page in the
// game's directory, written anew each time and never read back.
#include "host/scorepage.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <string>

#include "core/config.h"
#include "core/files.h"
#include "core/records.h"
#include "core/runtime.h"
#include "core/tables.h"
#include "host/phases.h"

namespace {

// The series' names, in their stored order.
const char* const seriesnames[statseries] = {"Provinces", "Forts",    "Income",    "Gem Income",
                                             "Research",  "Vyrlance", "Army Size", "Victory Points"};

void addf(std::string& s, const char* format, ...) __attribute__((format(printf, 2, 3)));
// text appended to s like fprintf.
void addf(std::string& s, const char* format, ...) {
  char buf[600];
  va_list a;
  va_start(a, format);
  vsnprintf(buf, sizeof buf, format, a);
  va_end(a);
  s += buf;
}

// One series' table: a row per nation in the game with its value.
void scoretable(std::string& s, const char* title, const uint16_t* row) {
  s += "<table cellpadding=\"0\" cellspacing=\"0\" border=\"2\" bgcolor=\"#E9E9E9\">\n";
  addf(s, "<tr>\n<td>Nation</td>\n<td>%s</td>\n</tr>\n", title);
  for (int32_t k = 0; k < maxplayers; k++)
    if (kingdom[k].controller != ctl_none)
      addf(s, "<tr>\n<td>%s</td>\n<td>%d</td>\n</tr>\n", nation[k].name, static_cast<int16_t>(row[k]));
  s += "</table>\n";
}

}  // namespace

// The page built whole, then written through a temporary name.
int32_t putscorepage(const char* gamename, int32_t turn) {
  const int32_t t = std::clamp(turn, 0, statturns - 1);
  char path[pathlen + 300];
  snprintf(path, sizeof path, "%s/%s/scores.html", savepath, gamename);
  std::string s =
      "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\" "
      "\"http://www.w3.org/TR/html4/loose.dtd\">\n<html>\n<head>\n";
  addf(s, "<title>Zazeroved UZ Scores, %s turn %d</title>\n", gamename, t + 1);
  s += "</head>\n<body>\n\n";
  addf(s, "<h3>Zazeroved UZ Scores, %s turn %d</h3>\n\n", gamename, t + 1);
  for (int32_t i = 0; i < statseries; i++) {
    addf(s, "<h4>%s</h4>\n", seriesnames[i]);
    scoretable(s, seriesnames[i], endstats.series[i][t]);
    s += "\n";
  }
  s += "<br><br>\n\n";
  FILE* f = openforkeeps(path);
  if (f && fwrite(s.data(), 1, s.size(), f) != s.size()) {
    abandonkeeps(f);
    f = nullptr;
  } else if (f && !commitkeeps(f)) {
    f = nullptr;
  }
  if (!f) {
    dbgprint("Failed to create %s\n", path);
    return 0;
  }
  return 1;
}

// The score page of the turn, when the host writes one.
void writescorepage(const char* gamename, int32_t turn) { putscorepage(gamename, turn); }
