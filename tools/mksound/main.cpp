// mksound DIR: nothing to write yet.
#include <cstdio>

int main(int argc, char** argv) {
  (void)argv;
  if (argc != 2) {
    fprintf(stderr, "usage: mksound DIR\n");
    return 2;
  }
  return 0;
}
