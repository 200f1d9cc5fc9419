#!/usr/bin/env bash
# The library graph's include checker: the tree passes; a scratch copy with
# includes planted upward and sideways fails, naming each file and line,
# while allowed, commented and system includes pass.
# Usage: includes.sh VYR2 VYR2TOOL (neither is used)
set -u
src=$(cd "$(dirname "$0")/../.." && pwd)
check=$src/tools/checkincludes.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

"$check" "$src" > "$work/tree.out" 2>&1 || fail "the tree breaks the graph: $(cat "$work/tree.out")"
[ -s "$work/tree.out" ] && fail "the tree's check printed: $(cat "$work/tree.out")"

# A copy of the tree with a display header planted in the runtime.
c=$work/copy
mkdir -p "$c"
for lib in data core battle mods host world gfx gui net app; do
  [ -d "$src/$lib" ] && cp -r "$src/$lib" "$c/"
done
echo '#include "gui/display.h"' >> "$c/core/runtime.cpp"
line=$(wc -l < "$c/core/runtime.cpp")
"$check" "$c" > "$work/copy.out" 2>&1 && fail "a planted gui include in core passed"
[ "$(cat "$work/copy.out")" = "core/runtime.cpp:$line: core may not include gui/display.h" ] \
  || fail "planted include in the copy reported as: $(cat "$work/copy.out")"

# A scratch tree: one small file per library.
s=$work/src
for lib in data core battle mods host world gfx gui net app; do
  mkdir -p "$s/$lib"
  printf '#pragma once\n' > "$s/$lib/$lib.h"
  printf '#include "%s/%s.h"\n#include "core/core.h"\n#include <cstdio>\n' "$lib" "$lib" > "$s/$lib/$lib.cpp"
done
printf '#include "host/host.h"\n#include "battle/battle.h"\n#include "mods/mods.h"\n' >> "$s/world/world.cpp"
printf '#include "world/world.h"\n#include "net/net.h"\n#include "gfx/gfx.h"\n' >> "$s/app/app.cpp"
printf '// #include "gui/gui.h"\n#include "tablerows.h"\n#include <SDL.h>\n' >> "$s/core/core.cpp"
"$check" "$s" > "$work/clean.out" 2>&1 || fail "allowed includes refused: $(cat "$work/clean.out")"

# Planted: a display header in core, a higher library in battle, a sibling
# in mods, the top in net, and a header that includes upward.
printf '#include "gfx/gfx.h"\n' >> "$s/core/core.cpp"          # line 7
printf '#include  "host/host.h"\n' >> "$s/battle/battle.cpp"   # line 4
printf '#include "battle/battle.h"\n' >> "$s/mods/mods.cpp"    # line 4
printf '  # include "app/app.h"\n' >> "$s/net/net.cpp"         # line 4
printf '#include "world/world.h"\n' >> "$s/data/data.h"        # line 2
"$check" "$s" > "$work/bad.out" 2>&1
rc=$?
[ $rc -eq 1 ] || fail "planted includes: exit $rc"
cat > "$work/want" <<'WANT'
data/data.h:2: data may not include world/world.h
core/core.cpp:7: core may not include gfx/gfx.h
battle/battle.cpp:4: battle may not include host/host.h
mods/mods.cpp:4: mods may not include battle/battle.h
net/net.cpp:4: net may not include app/app.h
WANT
diff "$work/want" "$work/bad.out" > "$work/diff" || fail "planted includes reported as: $(cat "$work/diff")"
echo "includes: ok"
