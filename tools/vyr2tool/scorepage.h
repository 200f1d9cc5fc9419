// vyr2tool scorepage: the score page of a game directory.
#pragma once

// scorepage SAVEDIR/GAME: the page for the world file's last recorded
// statistics turn; prints its path.
int tool_scorepage(int argc, char** argv);
