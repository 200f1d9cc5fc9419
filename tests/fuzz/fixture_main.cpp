// fuzz_fixture SAVEDIR GAME: the fixture game directory for the seed corpus.
#include "tools/vyr2tool/gamefiles.h"

int main(int argc, char** argv) { return tool_fixture(argc, argv); }
