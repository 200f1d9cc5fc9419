// vyr2tool subcommands on mod files. argv[0] is the command's name.
#pragma once

// mod check FILE... [--changes]: applies the files as the enabled list and
// reports every problem (and the changed values).
int tool_mod(int argc, char** argv);
