// Global enchantments: contests, announcements, thrones and dispels.
#include "host/globals.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "host/proclamations.h"
#include "host/rituals.h"
#include "host/scouting.h"

#include "core/msg.h"
#include "core/paths.h"
#include "core/records.h"
#include "core/rnd.h"
#include "core/runtime.h"
#include "core/spells.h"
#include "core/tables.h"

// Nation   throne
const throne_t thrones[nthrones] = {
    {0, "burning throne"},
    {1, "coral throne"},
    {2, "emerald throne"},
    {4, "iron throne"},
    {5, "serpent throne"},
    {7, "mountain throne"},
    {8, "throne of darkness"},
    {9, "throne of justice"},
    {13, "pillar in the void"},
};
static_assert(sizeof(thrones) / sizeof(thrones[0]) == 9, "thrones: nine nations have their own");

// Contest dice of a cast or a dispel, both sides.
constexpr int32_t contestdie = 20;

// The throne text of kingdom knr, in a static buffer.
const char* thronename(int32_t knr) {
  static char buf[32];
  const char* t = "throne";
  for (const throne_t& r : thrones)
    if (r.knr == knr) t = r.name;
  snprintf(buf, sizeof buf, "%s", t);
  return buf;
}

// text with each %s replaced by the text of the next argument kind in args.
static std::string fillin(const char* text, const char* args, int32_t caster, int32_t recipient) {
  int32_t godunr = com[kingdom[caster].king_cnr].unr;
  std::string out;
  const char* a = args;
  for (const char* c = text; *c; c++) {
    if (c[0] != '%' || c[1] != 's' || !*a) {
      out += *c;
      continue;
    }
    c++;
    switch (*a++) {
      case pa_godname: out += kingdom[caster].godname; break;
      case pa_godtitle: out += vyr[caster].godtitle; break;
      case pa_nation: out += nation[caster].name; break;
      case pa_throne: out += thronename(caster); break;
      case pa_rthrone: out += thronename(recipient); break;
      case pa_hisher: out += hisher(godunr); break;
      case pa_heshe: out += heshe(godunr); break;
    }
  }
  return out;
}

// The heading, then the proclamation (and for the others its exhortation) or the generic line.
void GEM(int32_t msg, int32_t recipient, int32_t caster, int32_t n) {
  fatalif(caster < 0 || caster >= maxkingdoms, "GEM: bad ep");
  fatalif(kingdom[caster].king_cnr < 0, "GEM: bad godunr");
  if (recipient == caster)
    t2msg(msg, "A global enchantment for %s.\n\n", kingdom[caster].godname);
  else
    t2msg(msg, "A dire portent.\n\n");
  const proclamation_t* p = findproclamation(n);
  if (!p) {
    t2msg(msg, "%s, %s has cast a global enchantment.", kingdom[caster].godname, vyr[caster].godtitle);
    return;
  }
  std::string s = fillin(p->text, p->args, caster, recipient);
  if (recipient != caster && p->exhort) s += fillin(p->exhort, p->exargs, caster, recipient);
  t2msg(msg, "%s", s.c_str());
}

// The k-th (from 0) global enchantment in force in slot order, -1 none.
static int32_t nthglobal(int32_t k) {
  for (int32_t i = 0; i <= highestench; i++) {
    if (ench[i].espell < 1 || ench[i].eland != -1) continue;
    if (k-- == 0) return i;
  }
  return -1;
}

// Effect 81: a new global enchantment, after winning any contest it meets.
void globalench(ritual& r) {
  const spell_t& sp = spell[r.spellnr];
  int32_t n = sp.damage;
  int32_t level = getpathlevel(r.cnr, sp.path[0]);
  int32_t old = findench(n, -1, -1);
  if (old < 0 && nbrofench(-1, -1, -1) >= maxglobalench) old = nthglobal(rnd(maxglobalench));
  if (old >= 0) {
    int32_t attack = level + openroll(contestdie) + r.extra;
    int32_t defence = openroll(contestdie) + ench[old].emight;
    if (defence < attack) {
      ench[old].espell = 0;
      int32_t m = newmsg(-1, ench[old].eowner, msg_plain, 0);
      t2msg(m, "Your global enchantment was dispelled when another global enchantment was created.");
    } else {
      t2msg(r.msg, "%s has cast %s.\n\n", com[r.cnr].name, sp.name);
      t2msg(r.msg, "Your global enchantment was overpowered by the existing global enchantment and failed to take effect.");
      return;
    }
  }
  int32_t e = newench(n, -1, r.unr, 1000);
  if (e >= 0) {
    ench[e].eextra = r.spellnr;
    ench[e].emight = level + r.extra;
    dbgprint("  created ench %d %s (might %d)\n", e, sp.name, ench[e].emight);
  }
  for (int32_t k = 0; k < maxplayers; k++)
    GEM(k == r.knr ? r.msg : newmsg(-1, k, msg_plain, 0), k, r.knr, n);
}

// Effect 30: dispels the global enchantment in slot r.target when it wins.
void dispelench(ritual& r) {
  int32_t e = r.target;
  if (e < 0 || e > highestench || ench[e].espell == 0 || ench[e].eland != -1) return;
  const spell_t& sp = spell[r.spellnr];
  int32_t attack = getpathlevel(r.cnr, sp.path[0]) + openroll(contestdie) + r.extra;
  int32_t defence = openroll(contestdie) + ench[e].emight;
  if (attack <= defence) {
    t2msg(r.msg, "The dispel was overpowered by the global enchantment. A more powerful dispel will be necessary to remove the global enchantment.");
    return;
  }
  t2msg(newmsg(-1, ench[e].eowner, msg_plain, 0), "Your global enchantment has been dispelled.");
  t2msg(r.msg, "The dispel was successful.");
  ench[e].espell = 0;
  ench[e].emight = 0;
}
