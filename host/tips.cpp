// Tips shown on the waiting screen while a turn is hosted. The texts are the
// rows of data/tips.txt; tablegen writes them into tips_gen.inc.
#include "host/tips.h"

#include "tips_gen.inc"

static_assert(gen_nkeyboardtips == nkeyboardtips, "data/tips.txt: keyboard tips");
static_assert(gen_nplaytips == nplaytips, "data/tips.txt: play tips");
