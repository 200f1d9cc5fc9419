#!/usr/bin/env bash
# Mutation check of the test suite: in a scratch copy of the tree, makes one
# small change at a time to the rule sources (core/*.cpp, battle/*.cpp), builds
# it and runs the whole suite (ctest, which holds the CLI tests too). A mutant
# is caught when the suite fails; one that does not build is skipped and
# another picked. Prints each mutant with caught or SURVIVED and ends with
# "caught K of N".
#
# Usage: tests/mutate.sh [-n N] [-s SEED] [--patch FILE] [-k]
#   -n N          number of mutants that build (default 20)
#   -s SEED       seed of the random choice (default: a new one, printed)
#   --patch FILE  check one given patch (-p1, from the top of the tree)
#                 instead of random mutants
#   -k            keep the scratch copy (its path is printed)
# Mutants: comparison flips (< <=, > >=, == !=), integer constants one up or
# down, and one operand of && or || dropped; preprocessor lines, data rows,
# array sizes and fatalif index checks are left alone.
# Exit status: 0 when every mutant was caught, 1 when one survived, 2 when
# the check could not be made.
set -u
n=20
seed=""
patchfile=""
keep=0
usage() { sed -n '9,/^set -u/p' "$0" | grep '^#' | sed 's/^# \{0,1\}//' >&2; exit 2; }
while [ $# -gt 0 ]; do
  case $1 in
    -n) [ $# -ge 2 ] || usage; n=$2; shift 2 ;;
    -s) [ $# -ge 2 ] || usage; seed=$2; shift 2 ;;
    --patch) [ $# -ge 2 ] || usage; patchfile=$(realpath "$2") || exit 2; shift 2 ;;
    -k) keep=1; shift ;;
    *) usage ;;
  esac
done
case $n in '' | *[!0-9]*) usage ;; esac
[ -z "$seed" ] && seed=$(( $(date +%s) % 100000 ))
case $seed in *[!0-9]*) usage ;; esac
command -v python3 > /dev/null || { echo "mutate: needs python3" >&2; exit 2; }

root=$(git -C "$(dirname "$0")" rev-parse --show-toplevel) || exit 2
scratch=$(mktemp -d "${TMPDIR:-/tmp}/vyr2mutate.XXXXXX") || exit 2
if [ $keep -eq 1 ]; then
  trap 'echo "mutate: scratch copy kept in $scratch"' EXIT
else
  trap 'rm -rf "$scratch"' EXIT
fi
tree=$scratch/tree
mkdir -p "$tree" "$scratch/tmp"
# Test processes make their scratch directories here, not in the system's.
export TMPDIR=$scratch/tmp
jobs=$(nproc)

# The tracked files and the new ones not ignored, as they are on disk.
(cd "$root" && git ls-files -z -co --exclude-standard |
  while IFS= read -r -d '' f; do [ -f "$f" ] && printf '%s\0' "$f"; done |
  tar --null -T - -cf -) | tar -xf - -C "$tree" || { echo "mutate: copy failed" >&2; exit 2; }

cat > "$scratch/mut.py" << 'EOF'
# Mutation sites in the rule sources and the edits that make them.
import glob, json, os, random, re, sys

SKIPFILE = re.compile(r"(_gen|_data|tables_gen)\.cpp$")  # generated or table data
FLIP = {"<": "<=", "<=": "<", ">": ">=", ">=": ">", "==": "!=", "!=": "=="}
CMP = re.compile(r"(?<=\s)(<=|>=|==|!=|<|>)(?=\s)")
NUM = re.compile(r"(?<![\w.'])(\d+)(?![\w.'])")
LOGIC = re.compile(r" (&&|\|\|) ")
DECL = re.compile(r"^\s*(?:(?:static|const|constexpr|inline)\s+)*[\w:<>]+\s+\w+\[")

def code_only(line, inblock):
    """The line with comments, strings and characters blanked; block-comment state."""
    out, i = [], 0
    while i < len(line):
        if inblock:
            j = line.find("*/", i)
            if j < 0:
                out.append(" " * (len(line) - i)); i = len(line); break
            out.append(" " * (j + 2 - i)); i = j + 2; inblock = False
        elif line.startswith("//", i):
            out.append(" " * (len(line) - i)); break
        elif line.startswith("/*", i):
            inblock = True
        elif line[i] in "\"'":
            q, j = line[i], i + 1
            while j < len(line) and line[j] != q:
                j += 2 if line[j] == "\\" else 1
            out.append(q + "_" * (min(j, len(line)) - i - 1) + (q if j < len(line) else ""))
            i = j + 1
        else:
            out.append(line[i]); i += 1
    return "".join(out)[: len(line)], inblock

def is_data_row(code):
    s = code.strip()
    return s.startswith("{") or s.startswith('"') or (s.endswith(",") and "(" not in s and "=" not in s)

def operand_right(code, k):
    """End of the operand starting at k, or -1 when it runs on past the line."""
    depth = 0
    for j in range(k, len(code)):
        c = code[j]
        if c in "([{":
            depth += 1
        elif c in ")]}":
            if depth == 0:
                return j
            depth -= 1
        elif depth == 0 and (c in ";,?:" or code.startswith(" &&", j) or code.startswith(" ||", j)):
            return j
    return -1

def operand_left(code, k):
    """Start of the operand ending before k, or -1 unless a bracket or && / || bounds it."""
    depth = 0
    for j in range(k - 1, -1, -1):
        c = code[j]
        if c in ")]}":
            depth += 1
        elif c in "([{":
            if depth == 0:
                return j + 1
            depth -= 1
        elif depth == 0 and (code.startswith("&& ", j) or code.startswith("|| ", j)):
            return j + 3
        elif depth == 0 and c in ";,?:=":
            return -1
    return -1

def sites(root):
    found = {"cmp": [], "const": [], "cond": []}
    files = sorted(glob.glob(os.path.join(root, "core", "*.cpp")) + glob.glob(os.path.join(root, "battle", "*.cpp")))
    for path in files:
        rel = os.path.relpath(path, root)
        if SKIPFILE.search(rel):
            continue
        inblock = False
        for no, line in enumerate(open(path, encoding="utf-8", errors="replace").read().split("\n"), 1):
            code, inblock = code_only(line, inblock)
            s = code.strip()
            if not s or s.startswith("#") or s.startswith("static_assert") or s.startswith("fatalif("):
                continue  # preprocessor, compile-time and index checks
            def add(kind, a, b, new):
                found[kind].append({"file": rel, "line": no, "kind": kind, "before": line,
                                    "after": line[:a] + new + line[b:]})
            for m in CMP.finditer(code):
                add("cmp", m.start(), m.end(), FLIP[m.group(1)])
            if not is_data_row(code):
                for m in NUM.finditer(code):
                    a, v = m.start(), int(m.group(1))
                    if DECL.match(code) and code[a - 1 : a] == "[":
                        continue  # an array's size
                    if code[a - 1 : a] == "-" and re.search(r"(^|[(\[{,=?:<>!&|+*/%]|return)\s*$", code[: a - 1]):
                        a, v = a - 1, -v  # a negative literal
                    for w in (v + 1, v - 1):
                        if w >= 0 or v < 0:
                            add("const", a, m.end(), str(w))
            for m in LOGIC.finditer(code):
                e = operand_right(code, m.end())
                while e > m.end() and code[e - 1] == " ":
                    e -= 1
                if e > m.end():
                    add("cond", m.start(), e, "")  # drops " && right"
                b = operand_left(code, m.start())
                if b >= 0 and b < m.start() and code[b:m.start()].strip():
                    add("cond", b, m.end(), "")  # drops "left && "
    return found

def order(root, seed):
    """Every site once, in a seeded order that mixes the three kinds."""
    rng = random.Random(seed)
    found = sites(root)
    for v in found.values():
        rng.shuffle(v)
    while any(found.values()):
        kind = rng.choice([k for k in sorted(found) if found[k]])
        print(json.dumps(found[kind].pop()))

def apply(root, spec):
    m = json.loads(spec)
    path = os.path.join(root, m["file"])
    lines = open(path, encoding="utf-8", errors="surrogateescape").read().split("\n")
    if lines[m["line"] - 1] != m["before"]:
        sys.exit("mutate: %s:%d is not the line expected" % (m["file"], m["line"]))
    lines[m["line"] - 1] = m["after"]
    open(path, "w", encoding="utf-8", errors="surrogateescape").write("\n".join(lines))

def show(spec):
    m = json.loads(spec)
    print("%s:%d (%s)" % (m["file"], m["line"], m["kind"]))
    print("    - " + m["before"].strip())
    print("    + " + m["after"].strip())

def showpatch(path):
    """file:line and the changed lines of each change in a unified diff."""
    name, new, inchange = "?", 0, False
    for line in open(path, encoding="utf-8", errors="replace"):
        line = line.rstrip("\n")
        if line.startswith("+++ "):
            name = re.sub(r"^[ab]/", "", line[4:].split("\t")[0])
        elif line.startswith("--- "):
            pass
        elif line.startswith("@@"):
            new = int(re.match(r"@@ -\d+(?:,\d+)? \+(\d+)", line).group(1))
            inchange = False
        elif line[:1] in ("-", "+"):
            if not inchange:
                print("%s:%d" % (name, new))
                inchange = True
            print("    %s %s" % (line[0], line[1:].strip()))
            if line[0] == "+":
                new += 1
        else:
            inchange = False
            new += 1

if __name__ == "__main__":
    cmd = sys.argv[1]
    if cmd == "order":
        order(sys.argv[2], int(sys.argv[3]))
    elif cmd == "apply":
        apply(sys.argv[2], sys.argv[3])
    elif cmd == "show":
        show(sys.argv[2])
    elif cmd == "showpatch":
        showpatch(sys.argv[2])
EOF
mut() { python3 "$scratch/mut.py" "$@"; }

build() { timeout 900 cmake --build "$tree/build" -j "$jobs" < /dev/null > "$scratch/build.log" 2>&1; }
# The whole suite; 0 when it passes. A hung mutant fails on the timeout.
suite() {
  (cd "$tree/build" && timeout 1200 ctest -j "$jobs" --timeout 120) < /dev/null > "$scratch/ctest.log" 2>&1
}
# The names of the first few tests the last suite run failed.
failed() {
  sed -n '/The following tests FAILED/,$p' "$scratch/ctest.log" | grep -Eo '[0-9]+ - [^ ]+' |
    sed 's/^[0-9]* - //' | head -n 3 | paste -sd, - | sed 's/,/, /g'
}

if [ -n "$patchfile" ] && ! patch -s -p1 --dry-run -d "$tree" < "$patchfile"; then
  echo "mutate: the patch does not apply" >&2
  exit 2
fi
echo "mutate: scratch copy in $tree; building it"
if ! cmake -S "$tree" -B "$tree/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo > "$scratch/build.log" 2>&1 ||
   ! build; then
  tail -n 30 "$scratch/build.log"
  echo "mutate: the unmutated tree does not build" >&2
  exit 2
fi
if ! suite; then
  tail -n 30 "$scratch/ctest.log"
  echo "mutate: the suite fails on the unmutated tree" >&2
  exit 2
fi

caught=0 total=0 unbuilt=0
# Runs the suite on the tree as built now and prints caught or SURVIVED
# below the mutant's description.
judge() {
  total=$((total + 1))
  if suite; then
    echo "  SURVIVED"
  else
    caught=$((caught + 1))
    echo "  caught ($(failed))"
  fi
}

if [ -n "$patchfile" ]; then
  mut showpatch "$patchfile"
  if ! patch -s -p1 -d "$tree" < "$patchfile"; then
    echo "mutate: the patch does not apply" >&2
    exit 2
  fi
  if ! build; then
    grep -m 5 -E 'error' "$scratch/build.log"
    echo "mutate: the patched tree does not build" >&2
    exit 2
  fi
  judge
else
  echo "mutate: seed $seed, $n mutants"
  mut order "$tree" "$seed" > "$scratch/order" || exit 2
  while IFS= read -r spec; do
    [ $total -ge "$n" ] && break
    f=$(python3 -c 'import json,sys; print(json.loads(sys.argv[1])["file"])' "$spec")
    cp -p "$tree/$f" "$scratch/orig"
    mut apply "$tree" "$spec" || exit 2
    if build; then
      echo "[$((total + 1))/$n] $(mut show "$spec")"
      judge
    else
      unbuilt=$((unbuilt + 1))
    fi
    # Put the file back as it was, with a new time so it is rebuilt.
    cp "$scratch/orig" "$tree/$f"
    touch "$tree/$f"
  done < "$scratch/order"
  [ $unbuilt -gt 0 ] && echo "($unbuilt mutants did not build and were skipped)"
fi
echo "caught $caught of $total"
[ $caught -eq $total ] || exit 1
exit 0
