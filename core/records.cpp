// The world's record tables and the helpers that free one record.
#include "core/squads.h"
#include "core/records.h"

#include <cstring>

#include "core/runtime.h"

unit_t unit[maxunits];
com_t com[maxcoms];
land_t land[maxlands];
landgeo_t landgeo[maxlands];
kingdom_t kingdom[maxkingdoms];
vyr_t vyr[maxvyr];
int16_t spellbook[maxkingdoms][spellbooklen];
research_t research[maxkingdoms];
int8_t warmatrix[maxplayers][maxplayers];
ench_t ench[maxench];
msg_t msg[maxmsgs];
pmsg_t pmsg[maxplayers][maxpmsgs];
merc_t merc[maxmercs];
uint8_t mercsused[mercbands];
gameinfo_t gameinfo;
char passwords[maxkingdoms][passlen];
char masterpass[passlen];
char filemasterpass[passlen];
char typedpass[maxplayers][passlen];
endstats_t endstats;
int16_t hof[maxhof];
int16_t usedheroes[maxusedheroes];
int32_t highestusedhero = -1;
uint8_t itemsinplay[maxitemcount];

int32_t highestunit = -1, highestcom = -1, highestland = -1, highestench = -1, highestmsg = -1;
int32_t highestbattlespr = -1;
int32_t highestlandname[6];

// The unit record zeroed with no land, squad, home, commander or owner.
void clearunit(int32_t unr) {
  fatalif(unr < 0 || unr >= maxunits, "clearunit: bad unr");
  unit_t& u = unit[unr];
  std::memset(&u, 0, sizeof u);
  u.lnr = -1;
  setsnr(unr, -1);
  u.home = -1;
  u.cnr = -1;
  u.owner = -1;
}

// The commander slot freed, its name, squads and squad settings cleared.
void clearcom(int32_t cnr) {
  fatalif(cnr < 0 || cnr >= maxcoms, "clearcom: bad cnr");
  com_t& c = com[cnr];
  c.unr = -1;
  c.name[0] = 0;
  c.spellpos = 0;
  for (int i = 0; i < 5; i++) {
    c.squads[i] = -1;
    c.sqx[i] = 0;
    c.sqy[i] = 0;
    c.sqord[i] = 0;
    c.sqtarg[i] = 0;
  }
}
