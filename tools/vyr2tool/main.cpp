// vyr2tool: the project's command-line tool for fixtures, file dumps,
// battles and content reports. Each subcommand is one row of the table.
#include <cstdio>
#include <cstring>

#include "tools/vyr2tool/ai.h"
#include "tools/vyr2tool/art.h"
#include "tools/vyr2tool/battle.h"
#include "tools/vyr2tool/content.h"
#include "tools/vyr2tool/gamefiles.h"
#include "tools/vyr2tool/gametools.h"
#include "tools/vyr2tool/host.h"
#include "tools/vyr2tool/sound.h"
#include "tools/vyr2tool/maps.h"
#include "tools/vyr2tool/newgame.h"
#include "tools/vyr2tool/mods.h"
#include "tools/vyr2tool/replays.h"
#include "tools/vyr2tool/scorepage.h"
#include "tools/vyr2tool/wish.h"

// One row ties a command word to its help texts and its handler. The first four fields are all
// plain strings, and the rows below fill them by position, so swapping two fields here, or two
// strings in a row, still compiles and only shows up as wrong help or a command that is not found.
struct toolcommand {
  // Compared whole and case-sensitively with the first argument, so "Map" does not find "map". A
  // null name marks the end of the table. A command named "--help" or "-h" could not be reached,
  // because main tests for those words before it searches the rows.
  const char* name;
  // Printed after the padded name on one line; listcommands adds the line end, so this text
  // carries none.
  const char* summary;  // its line in the command list
  // Follows "usage: vyr2tool NAME " on the same line. Where it runs over several lines, the later
  // ones start with seven spaces, the width of "usage: ". Handlers such as tool_map print a usage
  // line of their own on bad arguments, so a changed option has to be changed in both places.
  const char* args;     // the usage line of "vyr2tool NAME --help"
  // Printed last and exactly as stored: nothing wraps it or adds a line end, so each text breaks
  // its own lines and closes with a newline. It goes through a %s, so a percent sign in it would
  // print as it stands.
  const char* about;    // the rest of it: what it does, its exit status
  // What it returns becomes the exit status of the process. By the help texts, 0 is success, 1 a
  // refusal or a failed check and 2 bad arguments; scripts can tell a mistyped call from a bad
  // file by that, so a new handler should keep the split.
  int (*run)(int argc, char** argv);  // argv[0] is the command's name
};

// The order of the rows is the order of the printed list; the search takes the first row whose
// name matches, so a second row of the same name would never run. A new command needs its handler
// declared by one of the headers above and its row placed before the null row, since the loops
// over the table stop there and have no other bound.
static const toolcommand commands[] = {
    {"fixture", "write a small complete game directory", "SAVEDIR GAME [--scenario NAME]",
     "Writes the world file, three turn files and two orders files of a small\n"
     "playable game (three nations on a ring of six lands, two human, one\n"
     "computer) into SAVEDIR/GAME. --scenario picks a set-up (default:\n"
     "\"default\"); \"rituals\" also prints \"mage NATION CNR LAND\" for each\n"
     "of its two mages.\n"
     "Exit status: 0 written, 1 a bad game name, directory or scenario, 2 bad\n"
     "arguments.\n",
     tool_fixture},
    {"dump", "print a readable summary of a game file", "[--messages] FILE",
     "Prints the header, checksum and list counts of a world, turn or orders\n"
     "file, or the battles of a replay or a temporary forces file. With\n"
     "--messages, a turn file's messages: msg KIND SUBJECT SECOND THIRD \"TEXT\".\n"
     "Exit status: 0 it reads whole, 1 damaged (one line on stderr says why),\n"
     "2 bad arguments.\n",
     tool_dump},
    {"crc", "tell whether a turn or orders file's checksum holds", "FILE",
     "Checks the two-byte checksum at the end of a turn or orders file.\n"
     "Exit status: 0 it holds, 1 it does not or the file cannot be read,\n"
     "2 bad arguments or a kind of file that carries no checksum (the world\n"
     "file ftherlnd, a replay, a temporary forces file).\n",
     tool_crc},
    {"info", "print a game's turn, nations, scores and winner",
     "SAVEDIR/GAME [--lands | --enchantments | --units L | --gems]",
     "Reads the world file of SAVEDIR/GAME and prints \"turn T\", a line per\n"
     "nation with a controller (lands owned, forts held, gold, living units,\n"
     "commanders with a living unit, score: its stored score value 7), then\n"
     "per such nation \"scores N V0..V8\" (its nine stored score values) and\n"
     "\"holdings N labs L temples T enchantments E\" (labs and temples in lands\n"
     "it holds, enchantments in force it cast), \"hof C1 .. Cn\" (the hall of\n"
     "fame, -1 empty) and \"winner W\" or \"winner none\". With --lands, then a line per land 0..the\n"
     "highest: land L owner O holder H fort F walls W temple T lab B pop P\n"
     "unrest U defence D vyrlance V VO scales S0..S5 siege N corpses C1 C2\n"
     "units X (the living units there). With --enchantments, a line per slot\n"
     "in use: ench SLOT number N spell S owner O land L turns T might M caster\n"
     "U. With --units L, a line per living unit in land L: unit U type T owner\n"
     "O hp H squad S com C. With --gems, a line per nation with a controller:\n"
     "gems K and its fire, air, water, earth, astral, death, nature gems and\n"
     "blood slaves.\n"
     "Exit status: 0 printed, 1 the world file does not read, 2 bad arguments.\n",
     tool_info},
    {"orders", "play one nation's turn without screens",
     "SAVEDIR/GAME NATION [--order CNR,CODE[,A1[,A2[,A3]]]]... [--move CNR,LAND]...\n"
     "       [--order CNR,9|60,SPELL,GEMS[,TARGET] [--wish TEXT]]...\n"
     "       [--gift TO,KIND,AMOUNT]... [--letter TO,TEXT]... [--raw]",
     "Reads the nation's turn file (and its orders file of this turn, continuing\n"
     "where it was left), applies the changes in the order given and writes its\n"
     "orders file. --order gives an order through the order rules (menus\n"
     "answer Cancel); a ritual (code 9 once, 60 monthly) with SPELL and GEMS\n"
     "is given as after the spell choice and the gem dialog: the laboratory\n"
     "and caster checks, the casting test, TARGET a province for a ritual at a\n"
     "distance (the caster's own for province enchantments), GEMS taken from\n"
     "the treasury as the dialog would, refused when short; GEMS 0 gives the\n"
     "quiet order, taking nothing. --wish after a Wish order is the text typed\n"
     "into its wish dialog (A3 the wish, A4 its argument; given up leaves A3\n"
     "0, a wish not understood is refused). --move is a click on the map with\n"
     "Ctrl; --gift (KIND 1 gold, 2 item, 10..16 gems, 17 blood slaves) and --letter\n"
     "take a letter slot, a gift also its stock. --raw stores orders (with\n"
     "A1..A3), gifts and letters as given, unchecked and taking nothing. Prints\n"
     "\"com CNR order CODE A1 A2 A3\" for each commander of the nation.\n"
     "Exit status: 0 written, 1 refused (nothing written), 2 bad arguments.\n",
     tool_orders},
    {"battle", "fight a battle hidden from a seed, and replay it",
     "(--scenario S | --game SAVEDIR/GAME --land N) --seed N [--data DIR] [--replay]",
     "Fights a built-in battle scenario, or the battle in land N of a saved\n"
     "game, without a display, and prints the sides at set-up, the winner,\n"
     "the rounds, the survivors and the round checksums. --data is the\n"
     "directory of the battle maps (build/gamedata; default $VYR2_DATA, else\n"
     "the current directory); --replay writes the battle's replay and\n"
     "fights it again from the file, printing \"replay ok\" or the first round\n"
     "that differed.\n"
     "Exit status: 0 fought, 1 refused or an inconsistent replay, 2 bad\n"
     "arguments.\n",
     tool_battle},
    {"content", "report on the compiled-in armies", "--placeholders | --report",
     "--placeholders lists every placeholder row a rule or a list can reach;\n"
     "--report prints each nation's recruitables (costs, strength) and what it\n"
     "lacks.\n"
     "Exit status: 0 done, 1 a placeholder is reachable, 2 bad arguments.\n",
     tool_content},
    {"host", "host turns of a saved game headless",
     "SAVEDIR/GAME [--turns N] [--seed S] [-d|-dd] [--statfile] [--scoredump] [--comptrn]"
     " [--check] [--data DIR]",
     "Hosts N turns (default 1) of the game as the super host does, and prints\n"
     "\"turn T ms M battles B\" per turn (T the new turn). --seed seeds the game's\n"
     "generator from S and the turn, and fixes the clock it reads, so a run\n"
     "repeats exactly; -d and -dd write the log (log.txt); --check runs the\n"
     "world check after the order intake and every phase, stopping at the first\n"
     "that breaks it; the data directory defaults to the built one.\n"
     "Exit status: 0 hosted (or \"game over\"), 1 a fatal stop (its message on\n"
     "stderr), 2 bad arguments.\n",
     tool_host},
    {"ai", "plan one computer nation's turn on a saved world",
     "SAVEDIR/GAME --nation K [--seed S] [--write]",
     "Reads the world file and runs the computer player's turn for nation K as\n"
     "the host does, then prints the log lines of levels 1 and 2 in order and\n"
     "\"ai K ms M orders O\" (O commanders whose order changed). --seed seeds the\n"
     "game's generator; --write writes the world file back.\n"
     "Exit status: 0 planned, 1 a nation outside 0..16 or not a computer player,\n"
     "a world file that does not read or a fatal stop (the reason on stderr),\n"
     "2 bad arguments.\n",
     tool_ai},
    {"scorepage", "write a game's score page", "SAVEDIR/GAME",
     "Reads the world file of SAVEDIR/GAME and writes SAVEDIR/GAME/scores.html,\n"
     "the score page of its last recorded statistics turn, as the host does\n"
     "with --scoredump; prints the page's path.\n"
     "Exit status: 0 written, 1 no or a damaged world file or a page that\n"
     "cannot be written (the reason on stderr), 2 bad arguments.\n",
     tool_scorepage},
    {"sound", "write a sample of the sound table as a WAV file", "N OUT.wav [--data DIR]",
     "Writes sample N (0..88) as the mixer plays it, mono 16-bit at 22050 Hz,\n"
     "into the WAV file OUT, to listen to. --data is the directory of the\n"
     "samples (build/gamedata; default $VYR2_DATA, else the current directory).\n"
     "Exit status: 0 written, 1 the sample's file missing or refused or OUT not\n"
     "written, 2 bad arguments.\n",
     tool_sound},
    {"sprites", "write a contact sheet of a sprite file", "FILE.trs OUT.tga [COLUMNS]",
     "Draws every sprite of the file on a grid (16 columns unless given), on a\n"
     "grey checkerboard, and writes it as a 32-bit TGA image.\n"
     "Exit status: 0 written, 1 a refused file or sprite, or the image cannot\n"
     "be written, 2 bad arguments.\n",
     tool_sprites},
    {"mapgen", "write a generated world map and its image", "--provinces N --seed S OUTDIR/NAME",
     "Writes OUTDIR/NAME.tga, one white pixel per province centre and red\n"
     "borders, and OUTDIR/NAME.map with each province's terrain, its neighbours\n"
     "and start provinces; N is 1..498, the same N and S give the same bytes.\n"
     "Exit status: 0 written, 1 refused (nothing written), 2 bad arguments.\n",
     tool_mapgen},
    {"map", "check a map file and its image", "check FILE.map",
     "Reads the map file and its image (beside it) as a new game does and\n"
     "prints \"title T\", \"image NAME W H\", \"provinces N\", a line per province\n"
     "\"land L x X y Y terrain T nbrs A B ...\" and \"starts A B ...\".\n"
     "Exit status: 0 it reads, 1 refused (\"map FILE: REASON\" on stderr), 2 bad\n"
     "arguments.\n",
     tool_map},
    {"replays", "fight every replay of a turn or replay file again", "FILE",
     "Fights each replay of FILE (a turn file: those after its body) as a\n"
     "player's replay does and prints \"replay N land L seed S ok\" or\n"
     "\"replay N land L seed S inconsistent R\" (R the first round that\n"
     "differed). The battle maps are the built ones (or $VYR2_DATA).\n"
     "Exit status: 0 every replay ok, 1 an inconsistent replay, a damaged\n"
     "file or neither a turn file nor a replay, 2 bad arguments.\n",
     tool_replays},
    {"newgame", "create a new game from a map without screens",
     "SAVEDIR GAME --map FILE.map --nations LIST|all --ai LEVEL --seed S\n"
     "       [--human LIST] [--comptrn] [--enablemod NAME]... [setting=value...]",
     "Creates SAVEDIR/GAME as the text-only game creation does: the map is\n"
     "FILE.map (its image beside it), LIST is nation numbers 0..16 with commas\n"
     "(or all), played by the computer at LEVEL 1..4; --human nations read\n"
     "their gods from SAVEDIR/newlords. The settings are the new-game option\n"
     "names without \"--\" (totalvp=9, capitalvp=1, masterpass=x). --enablemod\n"
     "enables a mod file of the mods directory for the game (repeatable). The\n"
     "same seed gives the same files. Prints \"newgame GAME provinces P nations N\".\n"
     "Exit status: 0 written, 1 refused (an existing game, a bad setting, map\n"
     "or god file: the reason on stderr, nothing written), 2 bad arguments.\n",
     tool_newgame},
    {"god", "write a random god as a nation's god file", "SAVEDIR NATION --seed S [--password P]",
     "Designs a random god of 500 points for NATION (0..16) and writes it as\n"
     "SAVEDIR/newlords/STEM.2h, with the password when given.\n"
     "Exit status: 0 written, 1 refused, 2 bad arguments.\n",
     tool_god},
    {"mod", "check mod files as a game applies them", "check FILE... [--changes]",
     "Applies the mod files in order as a game's enabled mods (their directory\n"
     "is the mods directory), then restores the tables. Prints each file's\n"
     "\"NAME, version V\", then every problem by line as \"FILE:LINE: error: TEXT\"\n"
     "(the game refuses the mods) or \"FILE:LINE: warning: TEXT\" (it ignores or\n"
     "bends the command), then \"errors E warnings W\". With --changes and no\n"
     "error, one line \"TABLE ROW FIELD VALUE\" per changed value.\n"
     "Exit status: 0 no error, 1 an error, 2 bad arguments.\n",
     tool_mod},
    {"wish", "tell which wish a typed text makes", "[--seed S] TEXT",
     "Runs the wish dialog's steps on TEXT (cut to the dialog's 42 characters)\n"
     "for a scratch commander whose order arguments are 0: the leading words\n"
     "dropped, the word rules, the retry with or without \"the \". --seed seeds\n"
     "the game's generator for the rules that draw. Prints \"wish CODE ARG\"\n"
     "(the ritual order's A3 and A4), or \"wish given up\" or \"I cannot give\n"
     "you that\".\n"
     "Exit status: 0 understood, 1 given up or not understood, 2 bad arguments.\n",
     tool_wish},
    {nullptr, nullptr, nullptr, nullptr, nullptr},  // end of the table
};

// The command list, one line each.
static void listcommands(FILE* out) {
  // The stream is the caller's choice: stdout when the list was asked for, stderr when it
  // accompanies an error, so that a script capturing the output of a failed call does not take the
  // list for results.
  fprintf(out, "usage: vyr2tool COMMAND [ARGS]   (vyr2tool COMMAND --help for its usage)\n");
  fprintf(out, "commands:\n");
  // Walks up to the row with the null name, which is not printed. The name is padded to eight
  // columns; a longer one such as "scorepage", with nine letters, is not cut but pushes its
  // summary one column to the right.
  for (const toolcommand* c = commands; c->name; c++)
    fprintf(out, "  %-8s %s\n", c->name, c->summary);
}

// 1 for a word that asks for help.
static int ishelp(const char* w) { return strcmp(w, "--help") == 0 || strcmp(w, "-h") == 0; }

// Runs the named command with its arguments. "--help" or "-h" prints the
// command list (or, after a command, its usage) and exits 0; no command at
// all prints the list on stderr and exits 2, an unknown one also 2.
int main(int argc, char** argv) {
  // This test has to come first: with no arguments argv[1] is a null pointer, and the strcmp calls
  // below may not be given one.
  if (argc < 2) {
    listcommands(stderr);
    return 2;
  }
  // Looked at before the table, so asking for help is a success with status 0 and the list on
  // stdout, unlike the same list after a missing or unknown command.
  if (ishelp(argv[1])) {
    listcommands(stdout);
    return 0;
  }
  // A plain linear search; each turn either moves on to the next row or returns from main, so the
  // code after the loop is reached only when no name matched.
  for (const toolcommand* c = commands; c->name; c++) {
    if (strcmp(c->name, argv[1]) != 0) continue;
    // Only the word directly after the command counts as a request for help. In "host --help" it
    // is caught here and the handler does not run; in "host saves/g1 --help" the word is passed on
    // and the handler has to deal with it. It also means that a command's first argument cannot
    // itself be "-h" or "--help", for instance as the text of wish.
    if (argc >= 3 && ishelp(argv[2])) {
      // Puts the three texts of the row together: "map --help" gives "usage: vyr2tool map check
      // FILE.map" and then the description. It returns before the handler is called, so help
      // touches no game files.
      printf("usage: vyr2tool %s %s\n%s", c->name, c->args, c->about);
      return 0;
    }
    // Drops the program name, so the handler sees its own command as argv[0] and its arguments
    // from 1 on. For "vyr2tool map check a.map" argc is 4 here and 3 in tool_map, with "check" in
    // argv[1] and "a.map" in argv[2]. The strings are still those of main and last until the
    // program ends, so a handler may keep pointers to them. One handler runs per process, so the
    // globals it sets, such as mappath, are not seen by another command.
    return c->run(argc - 1, argv + 1);
  }
  // The unknown word is named first, then the list follows on the same stream, and the status is 2
  // as for other bad arguments.
  fprintf(stderr, "vyr2tool: unknown command: %s\n", argv[1]);
  listcommands(stderr);
  return 2;
}
