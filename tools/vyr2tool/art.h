// vyr2tool sprites: a contact sheet of a sprite file.
#pragma once

// vyr2tool sprites FILE.trs OUT.tga [COLUMNS]: every sprite of the file on
// a grid of cells (each as large as the largest sprite, on a grey
// checkerboard so clear pixels show), as a 32-bit TGA. 0 written, 1 the
// file is refused or the image cannot be written, 2 bad arguments.
int tool_sprites(int argc, char** argv);
