#!/usr/bin/env bash
# Holds the headers to the library graph: a file of a library may include
# only headers of its own library and of the libraries below it.
#   data, core <- (battle, mods) <- host <- world
#   core <- art <- (mods, world) (the image formats, headless)
#   world <- gfx <- gui <- net <- app
# Prints file:line for every include that goes up or sideways and exits 1
# when there is one. Usage: checkincludes.sh SRCDIR
set -u
src=${1:?usage: checkincludes.sh SRCDIR}
cd "$src" || exit 2

# library: the libraries its files may include
rules='
data   data core
core   core data
art    art core data
battle battle core data
mods   mods art core data
host   host battle mods core data
world  world art host battle mods core data
gfx    gfx world art host battle mods core data
gui    gui gfx world art host battle mods core data
net    net gui gfx world art host battle mods core data
app    app net gui gfx world art host battle mods core data
'

files=()
for lib in $(awk 'NF { print $1 }' <<<"$rules"); do
  [ -d "$lib" ] || continue
  while IFS= read -r f; do files+=("$f"); done < <(find "$lib" -type f \( -name '*.cpp' -o -name '*.h' \) | sort)
done
[ ${#files[@]} -gt 0 ] || exit 0

awk -v rules="$rules" '
  BEGIN {
    n = split(rules, lines, "\n")
    for (i = 1; i <= n; i++) {
      m = split(lines[i], w, " ")
      if (m == 0) continue
      known[w[1]] = 1
      for (j = 2; j <= m; j++) allowed[w[1], w[j]] = 1
    }
  }
  FNR == 1 { lib = FILENAME; sub(/\/.*/, "", lib) }
  /^[ \t]*#[ \t]*include[ \t]*"[a-z0-9_]+\// {
    dep = $0
    sub(/^[^"]*"/, "", dep)
    sub(/\/.*/, "", dep)
    if ((dep in known) && !((lib, dep) in allowed)) {
      inc = $0
      sub(/^[^"]*"/, "", inc)
      sub(/".*/, "", inc)
      printf "%s:%d: %s may not include %s\n", FILENAME, FNR, lib, inc
      bad = 1
    }
  }
  END { exit bad }
' "${files[@]}"
