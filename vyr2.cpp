// The game executable: a thin main over the program's top (app/).
#include "app/startup.h"

int main(int argc, char** argv) { return vyr2_main(argc, argv); }
