// vyr2tool subcommands on world maps. argv[0] is the command's name.
#pragma once

// mapgen --provinces N --seed S OUTDIR/NAME: writes NAME.tga and NAME.map.
int tool_mapgen(int argc, char** argv);

// map check FILE.map: reads the map as a new game does and prints its
// provinces, or refuses it.
int tool_map(int argc, char** argv);
