/*
 * Checks that a fatal stop arrives as a catchable exception.
 */
#include <gtest/gtest.h>

#include "core/runtime.h"

TEST(Runtime, FatalIsCatchableInTests) {
  setfatalcatch(1);
  EXPECT_THROW(fatal("boom"), fatal_stop);
  EXPECT_NO_THROW(fatalif(0, "never"));
  // The setting would outlast this test.
  setfatalcatch(0);
}
