#include "core/startup.h"

#include "core/runtime.h"

int vyr2_main(int argc, char** argv) {
  (void)argc;
  (void)argv;
  dbglevel = 0;
  clearlog();
  fatal("");
  return 0;
}
