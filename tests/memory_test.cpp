/*
 * Checks the guarded allocator: the bytes it keeps around a block, the faults found when freeing
 * or sweeping the live blocks, and the wording of its fatal stops. Tests damage a guard byte on
 * purpose, run the failing call through stopof, then put the byte back so that the block can be
 * freed. The fixture turns fatal catching on around each test, because stopof needs the stop to
 * arrive as an exception.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "core/memory.h"
#include "core/runtime.h"

namespace {

struct Stop {
  std::string message, out;  // the fatal message and what went to standard output
};

// The placeholder message stays when f returns normally, so a missing stop shows up as a plain
// mismatch.
Stop stopof(const std::function<void()>& f) {
  Stop s{"(no fatal stop)", ""};
  testing::internal::CaptureStdout();
  try {
    f();
  } catch (const fatal_stop& e) {
    s.message = e.what();
  }
  s.out = testing::internal::GetCapturedStdout();
  return s;
}

class Memory : public ::testing::Test {
 protected:
  void SetUp() override { setfatalcatch(1); }
  void TearDown() override { setfatalcatch(0); }
};

}  // namespace

TEST_F(Memory, BlockLayout) {
  unsigned char* p = static_cast<unsigned char*>(mymalloc(300));
  ASSERT_NE(p, nullptr);
  // The size is stored low byte first: 300 is 0x12c, hence 2c 01 00 00. The literal is split
  // because \0 followed directly by 1 would be read as one octal escape.
  EXPECT_EQ(std::string(reinterpret_cast<char*>(p - 8), 8), std::string("\x2c\x01\0\0" "1111", 8));
  EXPECT_EQ(std::string(reinterpret_cast<char*>(p + 300), 4), "1111");
  EXPECT_EQ(mymemcheck(p), 300);
  myfree(p);
  void* z = mymalloc(0);
  EXPECT_EQ(mymemcheck(z), 0);
  myfree(z);
}

// With 16 data bytes the high guard is at offsets 16 to 19 and the low one at -4 to -1. A failed
// free leaves the block live, so the sweep must report it too.
TEST_F(Memory, GuardFaults) {
  struct Case {
    int offset;  // byte written, relative to the data
    const char* message;
  } cases[] = {{16, "myfree: corrupted mem block (high)"},
               {19, "myfree: corrupted mem block (high)"},
               {-1, "myfree: corrupted mem block (low)"},
               {-3, "myfree: corrupted mem block (low)"}};
  for (const Case& c : cases) {
    char* p = static_cast<char*>(mymalloc(16));
    char saved = p[c.offset];
    p[c.offset] = 'x';
    Stop atfree = stopof([&] { myfree(p); });
    EXPECT_EQ(atfree.message, c.message) << c.offset;
    EXPECT_EQ(atfree.out, "mymemcheck, size 16\n");
    Stop atcheck = stopof([] { mymemcheckall(); });  // the block is still tracked
    EXPECT_EQ(atcheck.message, c.message) << c.offset;
    p[c.offset] = saved;
    EXPECT_NO_THROW(mymemcheckall());
    myfree(p);
  }
}

TEST_F(Memory, DoubleFreeAndNull) {
  char* p = static_cast<char*>(mymalloc(40));
  myfree(p);
  Stop s = stopof([&] { myfree(p); });
  EXPECT_EQ(s.message, "myfree: freeing already freed memory");
  EXPECT_EQ(s.out, "mymemcheck, size 40\n");
  EXPECT_EQ(stopof([] { myfree(nullptr); }).message, "myfree: adr==0");
  EXPECT_EQ(stopof([] { mymemcheck(nullptr); }).message, "mymemcheck: adr==0");
  EXPECT_EQ(stopof([] { mymalloc(-1); }).message, "out of memory!");
  EXPECT_NO_THROW(mymemcheckall());  // a freed block is no longer checked
}

// Block i has i + 1 bytes, so index 4 of block 3 and index 141 of block 140 are each the first
// guard byte.
TEST_F(Memory, ManyLiveBlocks) {
  std::vector<char*> blocks;
  for (int i = 0; i < 150; i++) {
    blocks.push_back(static_cast<char*>(vyrmalloc(i + 1)));
    memset(blocks.back(), 'a', static_cast<size_t>(i + 1));
  }
  EXPECT_NO_THROW(mymemcheckall());
  blocks[3][4] = 'x';  // one past the end of a tracked block
  EXPECT_EQ(stopof([] { mymemcheckall(); }).message, "myfree: corrupted mem block (high)");
  blocks[3][4] = '1';
  blocks[140][141] = 'x';  // beyond the tracked ones: still caught when freed
  EXPECT_EQ(stopof([&] { myfree(blocks[140]); }).message, "myfree: corrupted mem block (high)");
  blocks[140][141] = '1';
  for (char* b : blocks) vyrfree(b);
  EXPECT_NO_THROW(mymemcheckall());
}
