// The game executable: installs the display services, then runs the program.
#include "core/startup.h"

int main(int argc, char** argv) {
  return vyr2_main(argc, argv);
}
