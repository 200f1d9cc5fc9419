// The dispatch of a ritual to its family.
#include "host/rituals.h"
#include "host/wish.h"
#include "host/ritualstrikes.h"

namespace {

// 1 when a family aimed at a distant province may go on: the target is on
// the map and its domes let the ritual through.
bool reaches(const ritual& r) {
  return ritualtarget(r.target) && passdome(r.cnr, r.target, r.msg, r.spellnr);
}

}  // namespace

// Effect family e of r's spell; the families of later rituals only report.
int32_t ritualfamily(ritual& r, int32_t e) {
  switch (e) {
    case fam_summon: summonunits(r); break;
    case fam_summoncom: summoncommander(r); break;
    case fam_crossbreed: crossbreed(r); break;
    case fam_animals: summonanimals(r); break;
    case fam_tartarian: tartariangate(r); break;
    case fam_uniquelord: uniquelord(r); break;
    case fam_uniquemonster: uniquemonster(r); break;
    case fam_fararmy:
      if (reaches(r)) fararmy(r);
      break;
    case fam_sendhorrors:
      if (reaches(r)) sendhorrors(r);
      break;
    case fam_convert:
      if (reaches(r)) convertland(r);
      break;
    case fam_wish: fulfilwish(r.cnr, r.msg); break;
    case fam_dispel: dispelench(r); break;
    case fam_globalench: globalench(r); break;
    case fam_ownench:
    case fam_ownench1:
    case fam_ownench900: {
      // These lie only on the caster's own province, whatever the order says.
      ritual own = r;
      own.target = r.lnr;
      landench(own, e);
      break;
    }
    case fam_landench:
    case fam_landench + 1:
    case fam_landench900: landench(r, e); break;
    case fam_teleport:
    case fam_cloudtrapeze:
      if (reaches(r)) teleportcaster(r);
      break;
    case fam_astraltravel:
    case fam_stygianwalk:
    case fam_faerytrod:
    case fam_gateway:
      if (reaches(r)) armytravel(r);
      break;
    case fam_realmofdeath:
      if (reaches(r)) realmofdeath(r);
      break;
    case fam_blessing: return blesscaster(r);
    case fam_transform: transformcaster(r); break;
    case fam_gift: giftofreason(r); break;
    case fam_blindoedipus: fateofoedipus(r); break;
    case fam_divination:
      if (ritualtarget(r.target)) sitedivination(r);
      break;
    case fam_ravenfeast:
      if (ritualtarget(r.target)) ravenfeast(r);
      break;
    case fam_fortress:
      if (ritualtarget(r.target)) raisefortress(r);
      break;
    case fam_rebirth: raisehero(r); break;
    case fam_arrow:
    case fam_storm:
    case fam_curse:
    case fam_plague:
    case fam_shatter:
    case fam_bolts:
    case fam_forestlure:
    case fam_monsterattack:
    case fam_nightmare:
    case fam_vengeance:
    case fam_mindhunt:
    case fam_manifest:
      if (reaches(r)) strikefamily(r, e);
      break;
    case fam_snatch:
      if (r.target != r.lnr && reaches(r)) whirlwind(r);
      break;
    default: break;  // no family of its own: the cast report only
  }
  return 1;
}
