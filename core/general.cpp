// The general game constants and the enabled mod list.
#include "core/general.h"

#include <cstring>

#include "core/runtime.h"

int poppergold, resourcemult, supplymult, unresthalfinc, unresthalfres;
int eventisrare, turmoilincome, turmoilevents, deathincome, deathsupply;
int deathdeath, slothincome, slothresources, coldincome, coldsupply;
int misfortune, luckevents;

// Every general constant back to its default.
void resetgeneral() {
  poppergold = 200;
  resourcemult = 100;
  supplymult = 100;
  unresthalfinc = 50;
  unresthalfres = 100;
  eventisrare = 15;
  turmoilincome = 7;
  turmoilevents = 5;
  deathincome = 2;
  deathsupply = 20;
  deathdeath = 2;
  slothincome = 2;
  slothresources = 10;
  coldincome = 5;
  coldsupply = 10;
  misfortune = 10;
  luckevents = 5;
}

char enabledmods[maxenabledmods][modnamelen];
int hem = -1;

// Adds a mod file name to the enabled list: 1, or 0 when it is too long,
// already enabled or the list is full.
int enablemod(const char* name) {
  if (strlen(name) >= (size_t)modnamelen) return 0;
  for (int i = 0; i <= hem; i++) {
    if (strcmp(enabledmods[i], name) == 0) return 0;
  }
  if (hem + 1 >= maxenabledmods) return 0;
  hem++;
  strcpy(enabledmods[hem], name);
  dbgprint(" Enabledmod %s (%d) hem %d", name, hem + 1, hem);
  return 1;
}
