/*
 * Turns the new-game options into the globals that setupworld reads for garrisons, sites and
 * victory points, so it has to run first. Each later victory option overwrites the goal of the
 * earlier ones.
 */
#include "world/settings.h"

#include "core/options.h"
#include "core/records.h"
#include "core/textutil.h"
#include "world/setupworld.h"

// Victory conditions.
constexpr int16_t vk_points = 1, vk_vyrlance = 2, vk_provinces = 3;
constexpr uint8_t gametype_remote = 2;
constexpr uint8_t events_common = 1, events_rare = 2;
constexpr int32_t defaultvp = 5;

// The settings of a new game, the options applied in the order they win.
void optsettings(int32_t gametype) {
  gameinfo.gametype = gametype_remote;
  gameinfo.autohost = gametype == settings_net;
  gameinfo.eventrarity = gametype == settings_net ? events_rare : events_common;
  // Cleared before the options below OR their bits in.
  gameinfo.gflags = 0;
  gameinfo.hofsize = static_cast<uint8_t>(newhofsize);
  gameinfo.researchdiff = static_cast<uint8_t>(newresearch);
  gameinfo.indepstr = static_cast<uint8_t>(newindepstr);
  gameinfo.sitefreq = static_cast<uint8_t>(newmagicsites);
  gameinfo.richness = static_cast<uint8_t>(newrichness);
  gameinfo.startprov = static_cast<uint8_t>(newstartprov);
  if (newrenaming) gameinfo.gflags |= gf_renaming;
  // Zero or less keeps the rarity chosen by game type.
  if (neweventrarity > 0) gameinfo.eventrarity = static_cast<uint8_t>(neweventrarity);

  // Entry i counts the provinces worth i + 1 points, so this asks for five one-point provinces.
  vpcount[0] = defaultvp;
  vpcount[1] = vpcount[2] = 0;
  if (newcapitalvp || newrequiredvp > 0) vpcount[0] = 0;
  if (newtotalvp >= 1) {
    vpcount[0] = newtotalvp;
    vpcount[1] = vpcount[2] = 0;
    gameinfo.victorykind = vk_points;
    // Half the points, rounded up: 5 gives 3, 8 gives 4.
    gameinfo.victoryvalue = static_cast<int16_t>((newtotalvp + 1) / 2);
  }
  if (newcapitalvp) {
    gameinfo.gflags |= gf_capitalvp;
    gameinfo.victorykind = vk_points;
    // A larger goal from newtotalvp stands; a total of 2 gives 1, raised here to 2.
    if (gameinfo.victoryvalue < 2) gameinfo.victoryvalue = 2;
  }
  if (newrequiredvp > 0) {
    gameinfo.victorykind = vk_points;
    gameinfo.victoryvalue = static_cast<int16_t>(newrequiredvp);
  }
  // Replaces a points goal but leaves vpcount, so those provinces are still placed.
  if (newvicprov > 0) {
    gameinfo.victorykind = vk_provinces;
    gameinfo.victoryvalue = static_cast<int16_t>(newvicprov);
  }
  if (newvicvyr > 0) {
    gameinfo.victorykind = vk_vyrlance;
    gameinfo.victoryvalue = static_cast<int16_t>(newvicvyr);
  }
  if (newnonationinfo) gameinfo.gflags |= gf_noinfo;
  if (newnoscoregraphs) gameinfo.gflags |= gf_nographs;
  mystrncpy(masterpass, newmasterpass, passlen);
}
