// The map list and the headless map choice.
#include "world/maplist.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/config.h"
#include "core/files.h"
#include "core/memory.h"
#include "core/options.h"
#include "core/runtime.h"
#include "core/services.h"
#include "core/textutil.h"
#include "core/turnfiles.h"
#include "world/mapimage.h"

// Builds the list of maps a game can be started on and takes the choice. The directory's map files
// are loaded into one text block, scanned into entries, and one entry is picked by a preset file
// name, a screen or a text prompt. Entries keep offsets into the block instead of copies, so it
// must stay allocated until the chosen entry has been read. File numbers index mapnames and the
// block's start and len alike.
char mapnames[maxmapnames][mapnamelen];
// The highest file number, not the count: -1 means no maps, so loops run to nmaps inclusive.
int32_t nmaps = -1;
// While this is null, the choice is asked for on standard input.
int32_t (*mapchoicescreen)(const maplist&, const mapblock&, int32_t, int32_t) = nullptr;

int32_t ismapfile(const char* name) {
  // Five characters are the least for one character before the ending, and the test also keeps the
  // pointer inside the name.
  const size_t n = strlen(name);
  return n >= 5 && mystricmp(name + n - 4, ".map") == 0;
}

// The map files of the maps directory, sorted so their numbers are stable.
void findmaps() {
  dbgprint("findmaps\n");
  // Set before the directory is opened, so a failure leaves an empty list and not the previous
  // one.
  nmaps = -1;
  const int32_t dir = myopendir(mappath);
  if (!dir) return;
  char found[maxmapnames][mapnamelen];
  int32_t count = 0;
  while (const char* e = myreaddir(dir)) {
    dbgprint2("findmaps: %s\n", e);
    if (count < maxmapnames && ismapfile(e) && strlen(e) < mapnamelen) mystrncpy(found[count++], e, mapnamelen);
  }
  myclosedir(dir);
  // Numbers are sorted instead of the names, as the names are fixed arrays and are copied once, in
  // their final order.
  int32_t order[maxmapnames];
  for (int32_t i = 0; i < count; i++) order[i] = i;
  std::sort(order, order + count, [&](int32_t a, int32_t b) { return strcmp(found[a], found[b]) < 0; });
  for (int32_t i = 0; i < count; i++) mystrncpy(mapnames[i], found[order[i]], mapnamelen);
  nmaps = count - 1;
}

void loadallmaps(mapblock* b) {
  findmaps();
  char* texts[maxmapnames];
  // Room for each text with its closing zero, plus one last zero. Lengths 10 and 4 give a total of
  // 17, starts 0 and 11, and a loadedsize of 16.
  int32_t total = 1;
  for (int32_t i = 0; i <= nmaps; i++) {
    texts[i] = loadmaptext(mapnames[i], &b->len[i]);
    if (!texts[i]) dbgprint("*** Warning: map %s: %s\n", mapnames[i], maperror);
    total += b->len[i] + 1;
  }
  b->text = static_cast<char*>(mymalloc(total));
  int32_t at = 0;
  for (int32_t i = 0; i <= nmaps; i++) {
    b->start[i] = at;
    // A file that failed to load still gets its place, so the numbers of the files after it do not
    // shift.
    if (texts[i]) {
      memcpy(b->text + at, texts[i], static_cast<size_t>(b->len[i]));
      myfree(texts[i]);
    }
    b->text[at + b->len[i]] = 0;
    dbgprint2("map nr %d name %s len %d\n", i, mapnames[i], b->len[i]);
    at += b->len[i] + 1;
  }
  b->text[at] = 0;
  loadedsize = at;
  dbgprint("LMlength %d\n", at);
}

void freemapblock(mapblock* b) {
  if (b->text) myfree(b->text);
  b->text = nullptr;
}

// ---- scan of the list ------------------------------------------------------------
enum { lk_vyr2title, lk_title, lk_scenario, lk_imagefile, lk_landplayers, lk_seaplayers, lk_computerplayer, lk_count };
static const char* const listkeys[lk_count] = {"vyr2title",   "title",      "scenario",      "imagefile",
                                                "landplayers", "seaplayers", "computerplayer"};

// One file's entries; nothing is appended when the file is refused.
int32_t scanmapfile(const char* text, int32_t len, int32_t file, maplist* list) {
  // Entries are gathered here and joined to the list only once the whole file has passed, since a
  // refusal can come after several good titles.
  maplist add;
  add.count = 0;
  int32_t inside = 0;
  char line[restoflinesize];
  for (int32_t i = 0; i < len; i++) {
    if (text[i] != '#') continue;
    const char* at = text + i + 1;
    const int32_t k = matchkeyword(at, len - i - 1, listkeys, lk_count);
    // Keywords after lk_title in the enum describe an entry, so they are skipped until a
    // #vyr2title has opened one. Without this the code below would index entry -1. The enum's
    // order therefore matters.
    if (k < 0 || (k > lk_title && !inside)) continue;
    const char* args = at + strlen(listkeys[k]);
    if (k == lk_title) {
      restofline(args, line);
      return maprefuse("map %s is from Duzovodoz I", line);
    }
    if (k == lk_vyr2title) {
      if (list->count + add.count >= maxmapentries) return maprefuse("too many map titles");
      mapentry& e = add.entry[add.count++];
      e = mapentry{};
      e.file = file;
      // Offsets count from the start of this file's text, so readers must add the file's start in
      // the block.
      e.title = static_cast<int32_t>(args - text);
      e.image = -1;
      e.landplayers = e.seaplayers = -1;
      inside = 1;
      continue;
    }
    mapentry& e = add.entry[add.count - 1];
    int32_t v[2];
    switch (k) {
      case lk_scenario: e.scenario = 1; break;
      case lk_imagefile:
        restofline(args, line);
        if (!safemapname(line)) return maprefuse("image name %s is not a plain file name", line);
        e.image = static_cast<int32_t>(args - text);
        break;
      case lk_landplayers:
        // A line without a readable number is ignored, while a number out of range refuses the
        // whole file.
        if (lineints(args, v, 1) == 1) {
          if (v[0] < 0 || v[0] > maxlandplayers) return maprefuse("bad #landplayers");
          e.landplayers = v[0];
        }
        break;
      case lk_seaplayers:
        if (lineints(args, v, 1) == 1) {
          if (v[0] < 0 || v[0] > maxseaplayers) return maprefuse("bad #seaplayers");
          e.seaplayers = v[0];
        }
        break;
      case lk_computerplayer:
        // Unlike the player counts, a bad player or level here is dropped without refusing the
        // file.
        if (lineints(args, v, 2) == 2 && v[0] >= 0 && v[0] < maxplayers && v[1] >= 1 && v[1] <= 4)
          e.computer[v[0]] = static_cast<int8_t>(v[1]);
        break;
    }
  }
  if (add.count == 0) return maprefuse("no #vyr2title");
  // One entry without an image refuses the whole file, its complete entries included.
  for (int32_t j = 0; j < add.count; j++) {
    if (add.entry[j].image < 0) {
      restofline(text + add.entry[j].title, line);
      return maprefuse("map %s has no imagefile", line);
    }
  }
  for (int32_t j = 0; j < add.count; j++) list->entry[list->count++] = add.entry[j];
  return 1;
}

void scanmaplist(const mapblock* b, maplist* list) {
  clearmapheader();
  list->count = 0;
  for (int32_t i = 0; i <= nmaps; i++)
    if (scanmapfile(b->text + b->start[i], b->len[i], i, list) < 0)
      dbgprint("*** Warning: map %s left out: %s\n", mapnames[i], maperror);
}

int32_t maprefusal(const mapentry& e, int32_t landn, int32_t sean) {
  for (int32_t n = 0; n < maxplayers; n++)
    if (e.computer[n] > 0 && kingdom[n].controller == ctl_human) return 1;
  // A negative count on either side means no demand, so it matches anything. An entry for 4 land
  // players is refused with 3 when landn is 5, but allowed when landn is -1.
  if (e.seaplayers >= 0 && sean >= 0 && e.seaplayers != sean) return 2;
  if (e.landplayers >= 0 && landn >= 0 && e.landplayers != landn) return 3;
  return 0;
}

// ---- the choice ------------------------------------------------------------------
// The text-only list: the list number of an allowed entry, or 1 Cancel.
static int32_t asklist(const maplist& list, const mapblock& b, int32_t landn, int32_t sean) {
  char title[restoflinesize];
  printf("--------------\n");
  for (int32_t i = 0; i < list.count; i++) {
    const mapentry& e = list.entry[i];
    // Refused entries are not shown, but the others keep their list position in the number, so the
    // numbers can have gaps.
    if (maprefusal(e, landn, sean)) continue;
    restofline(b.text + b.start[e.file] + e.title, title);
    printf(e.scenario ? "%d * %s\n" : "%d %s\n", choosebase + i, title);
  }
  printf("1 Cancel\n");
  for (;;) {
    printf("Choose map number\n");
    fflush(stdout);
    char answer[12];
    if (!fgets(answer, sizeof answer, stdin)) {
      fatal("Choose map number: end of input");
      return 1;
    }
    // Without a newline the answer was longer than the buffer. The rest is read away so that it is
    // not taken for the next answer.
    if (!strchr(answer, '\n') && !feof(stdin)) {
      int c;
      while ((c = getchar()) != EOF && c != '\n') {}
    }
    int n;
    if (sscanf(answer, "%d", &n) != 1) continue;
    if (n == 1) return 1;
    const int32_t i = n - choosebase;
    // The refusal is tested again because a hidden entry's number can still be typed.
    if (i >= 0 && i < list.count && !maprefusal(list.entry[i], landn, sean)) return n;
  }
}

// The chosen entry's names and header; 1, or 0 with a message.
static int32_t takeentry(const maplist& list, const mapblock& b, int32_t i, char* name, char* image) {
  const mapentry& e = list.entry[i];
  const char* text = b.text + b.start[e.file];
  dbgprint("Map choice %d offs%d maptxt%d\n", i, e.title, b.start[e.file]);
  mystrncpy(name, mapnames[e.file], mapnamelen);
  char line[restoflinesize];
  // The offset is valid because scanmapfile refuses files with an entry that has no image. The
  // line goes through a full-size buffer, as image holds only mappiclen bytes.
  restofline(text + e.image, line);
  mystrncpy(image, line, mappiclen);
  restofline(text + e.title, maptitle);
  // Description and zoom go back to their defaults before the header is read, so that nothing from
  // an earlier choice remains.
  mapdescr[0] = 0;
  defaultmapzoom = 1.0f;
  dbgprint("fileoffs %d mapinfolen %d\n", e.title, b.len[e.file] - e.title);
  // Reading begins at this entry's title, so the entries before it in the same file are not read.
  if (scanmapheader(text + e.title, b.len[e.file] - e.title) < 0) {
    msgbox("map %s: %s", name, maperror);
    return 0;
  }
  return 1;
}

int32_t choosemap(int32_t landn, int32_t sean, char* name, char* image) {
  static mapblock b;
  static maplist list;
  loadallmaps(&b);
  scanmaplist(&b, &list);
  int32_t chosen = -1;
  if (newmapfile[0]) {
    // The first entry of the named file is taken; the name must match exactly, including case.
    for (int32_t i = 0; i < list.count && chosen < 0; i++)
      if (strcmp(mapnames[list.entry[i].file], newmapfile) == 0) chosen = i;
    dbgprint("Map preselction '%s' %d\n", newmapfile, chosen);
    // The file exists but gave no entry. It is scanned again into a scratch list only to bring its
    // own reason back into maperror, which later files may have overwritten.
    for (int32_t i = 0; i <= nmaps && chosen < 0; i++) {
      if (strcmp(mapnames[i], newmapfile) != 0) continue;
      static maplist scratch;
      scratch.count = 0;
      if (scanmapfile(b.text + b.start[i], b.len[i], i, &scratch) > 0) maprefuse("%s", "the file could not be read");
      msgbox("map %s: %s", newmapfile, maperror);
      freemapblock(&b);
      return 0;
    }
    if (chosen < 0) {
      freemapblock(&b);
      fatal("Map specified by --mapfile was not found");
      return 0;
    }
  } else {
    const int32_t id = mapchoicescreen ? mapchoicescreen(list, b, landn, sean) : asklist(list, b, landn, sean);
    if (id <= 1) {
      freemapblock(&b);
      return 0;
    }
    chosen = id - choosebase;
  }
  int32_t ok = 0;
  // The range test also covers a number returned by mapchoicescreen. The block is freed only
  // afterwards, as takeentry still reads from it.
  if (chosen >= 0 && chosen < list.count) ok = takeentry(list, b, chosen, name, image);
  freemapblock(&b);
  return ok;
}
