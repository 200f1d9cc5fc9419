// The guarded allocator.
#include "core/memory.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/runtime.h"

static const int trackcap = 100;
static unsigned char* tracked[trackcap];  // live blocks (block start), null = empty
static int trackhigh = -1;                // highest used entry of tracked

// Freed blocks are released a few frees later, so a second free of the same
// block still finds its '2' mark instead of reading released memory.
static const int quarantinecap = 8;
static unsigned char* quarantine[quarantinecap];
static int quarantinenext = 0;

static const char guard[4] = {'1', '1', '1', '1'};

// The data size stored at the start of a block.
static uint32_t blocksize(const unsigned char* block) {
  return static_cast<uint32_t>(block[0]) | static_cast<uint32_t>(block[1]) << 8 |
         static_cast<uint32_t>(block[2]) << 16 | static_cast<uint32_t>(block[3]) << 24;
}

// A guarded block of n bytes, tracked while a tracking entry is free;
// fatal when it cannot be had.
void* mymalloc(int32_t n) {
  unsigned char* block = n < 0 ? nullptr : static_cast<unsigned char*>(malloc(static_cast<size_t>(n) + 12));
  if (!block) {
    fatal("out of memory!");
    return nullptr;
  }
  uint32_t u = static_cast<uint32_t>(n);
  for (int i = 0; i < 4; i++) block[i] = static_cast<unsigned char>(u >> (8 * i));
  memcpy(block + 4, guard, 4);
  memcpy(block + 8 + n, guard, 4);

  int i = 0;
  while (i <= trackhigh && i < trackcap && tracked[i]) i++;
  if (i < trackcap) {
    tracked[i] = block;
    if (i > trackhigh) trackhigh = i;
  }
  return block + 8;
}

// The block's size when both guards hold and it is not freed; else fatal
// and -1.
int32_t mymemcheck(void* adr) {
  if (!adr) {
    fatal("mymemcheck: adr==0");
    return -1;
  }
  unsigned char* block = static_cast<unsigned char*>(adr) - 8;
  uint32_t size = blocksize(block);
  const char* fault = nullptr;
  if (block[4] == '2')
    fault = "myfree: freeing already freed memory";
  else if (memcmp(block + 4, guard, 4) != 0)
    fault = "myfree: corrupted mem block (low)";
  else if (memcmp(block + 8 + size, guard, 4) != 0)
    fault = "myfree: corrupted mem block (high)";
  if (fault) {
    printf("mymemcheck, size %d\n", static_cast<int>(size));
    fatal(fault);
    return -1;
  }
  return static_cast<int32_t>(size);
}

// Checks the block, marks it freed and hands it to the quarantine, which
// releases the block freed eight frees before.
void myfree(void* adr) {
  if (!adr) {
    fatal("myfree: adr==0");
    return;
  }
  if (mymemcheck(adr) < 0) return;
  unsigned char* block = static_cast<unsigned char*>(adr) - 8;
  block[4] = '2';
  free(quarantine[quarantinenext]);
  quarantine[quarantinenext] = block;
  quarantinenext = (quarantinenext + 1) % quarantinecap;

  for (int i = 0; i <= trackhigh; i++)
    if (tracked[i] == block) {
      tracked[i] = nullptr;
      break;
    }
  while (trackhigh >= 0 && !tracked[trackhigh]) trackhigh--;
}

// Checks every tracked block.
void mymemcheckall() {
  for (int i = 0; i <= trackhigh; i++)
    if (tracked[i]) mymemcheck(tracked[i] + 8);
}

void* vyrmalloc(int32_t n) { return mymalloc(n); }
void vyrfree(void* adr) { myfree(adr); }
