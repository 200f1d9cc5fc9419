// The independents' spell lists: every name resolves, lists keep their order.
#include <gtest/gtest.h>

#include "core/records.h"
#include "core/runtime.h"
#include "core/spells.h"
#include "core/tables.h"
#include "tests/unitrules.h"

using IndepBook = UnitRules;

TEST_F(IndepBook, EveryCasterTypesListResolves) {
  // One caster whose type runs through every row: a misspelt or missing
  // spell name in any list stops the game.
  const int32_t mage = mkcom(1, 6, indepknr);
  com[mage].paths[0] = 1;
  for (int32_t t = 0; t < nbrofmonsters(); t++) {
    cu(mage).type = static_cast<int16_t>(t);
    EXPECT_NO_THROW(cispellbook(indepknr, 6)) << "monster " << t << " " << monster[t].name;
  }
}

TEST_F(IndepBook, OwnListThenSharedTail) {
  const int32_t mage = mkcom(97, 6, indepknr);
  com[mage].paths[2] = 2;
  cispellbook(indepknr, 6);
  int32_t last = -1;
  for (const char* n : {"Cold Resistance", "Breath of Winter", "Desiccation", "Resist Fire", "Quickness",
                        "Cold Blast", "Communion Master", "Communion Slave"}) {
    const int32_t at = spellbookindex(indepknr, name2spell(n));
    EXPECT_GT(at, last) << n;
    last = at;
  }
  // A caster of a type without a list fights with the default book alone.
  defspellbook(indepknr);
  int32_t plain = 0;
  while (spellbook[indepknr][plain] != -1) plain++;
  cu(mage).type = 1;
  cispellbook(indepknr, 6);
  EXPECT_EQ(spellbook[indepknr][plain], -1);
}
