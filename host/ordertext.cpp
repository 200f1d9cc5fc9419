// The text that describes a commander's order.
#include <cstdio>
#include <cstring>

#include "core/records.h"
#include "core/runtime.h"
#include "core/tables.h"
#include "host/infolevel.h"
#include "host/orders.h"

static constexpr const char* unknownorder = "Unknown order";
static constexpr const char* siegetext = "Siege";
static constexpr const char* hidetext = "Hide";
// A ritual's target is shown when it is a land number.
static constexpr int32_t firsttarget = 1, lasttarget = maxlands - 1;

// The row's name of spell sp, nullptr when sp is no spell row.
static const char* spellname(int32_t sp) {
  if (sp < 0 || sp >= maxspells || !spell[sp].name || std::strcmp(spell[sp].name, "end") == 0) return nullptr;
  return spell[sp].name;
}

// The row's name of item inr, nullptr when inr is no item row.
static const char* itemname(int32_t inr) {
  if (inr < 1 || inr >= maxitems || !item[inr].name || item[inr].constlevel >= itemendlevel) return nullptr;
  return item[inr].name;
}

// "Siege" when the commander's nation owns its land while another holds the
// fort, else "Defend".
static const char* defendtext(const com_t& c, const char* defend) {
  if (c.unr < 0 || c.unr >= maxunits) return defend;
  const unit_t& u = unit[c.unr];
  if (u.lnr < 0 || u.lnr >= maxlands) return defend;
  const land_t& l = land[u.lnr];
  return l.owner == u.owner && l.fortholder != u.owner ? siegetext : defend;
}

// "Sneak" toward a target other than the commander's land, else "Hide".
static const char* sneaktext(const com_t& c, const char* sneak) {
  const int32_t here = c.unr >= 0 && c.unr < maxunits ? unit[c.unr].lnr : -1;
  return c.hosta1 > 0 && c.hosta1 != here ? sneak : hidetext;
}

// A ritual's text: its own format with the spell's name, or with a target
// land "Cast %s at %s" when the owner may know the land's name, else its
// number.
static void casttext(const com_t& c, const char* format, char* buf, int32_t size) {
  const char* name = spellname(c.hosta1);
  if (!name) {
    std::snprintf(buf, size, "%s", unknownorder);
    return;
  }
  const int32_t t = c.hosta3;
  if (t < firsttarget || t > lasttarget) {
    std::snprintf(buf, size, format, name);
    return;
  }
  const int32_t owner = c.unr >= 0 && c.unr < maxunits ? unit[c.unr].owner : -1;
  if (infolevel(t, owner, 0) & il_name)
    std::snprintf(buf, size, "Cast %s at %s", name, land[t].name);
  else
    std::snprintf(buf, size, "Cast %s at %d", name, t);
}

// The table's text, with the land, target or row name the code needs; a
// code outside the table, or a spell or item that is no row, is unknown.
char* hostordertext(int32_t cnr, char* buf, int32_t size) {
  fatalif(cnr < 0 || cnr > highestcom || cnr >= maxcoms, "hostordertext: bad cnr");
  if (size < 1) return buf;
  const com_t& c = com[cnr];
  const ordercode_t* o = findordercode(c.ordercode);
  if (!o) {
    std::snprintf(buf, size, "%s", unknownorder);
    return buf;
  }
  switch (o->code) {
    case oc_defend: std::snprintf(buf, size, "%s", defendtext(c, o->text)); break;
    case oc_sneak: std::snprintf(buf, size, "%s", sneaktext(c, o->text)); break;
    case oc_cast:
    case oc_castmonthly: casttext(c, o->text, buf, size); break;
    case oc_forge:
      if (const char* name = itemname(c.hosta1))
        std::snprintf(buf, size, o->text, name);
      else
        std::snprintf(buf, size, "%s", unknownorder);
      break;
    default: std::snprintf(buf, size, "%s", o->text); break;
  }
  return buf;
}
