#!/usr/bin/env bash
# Checks the level order of src/ (see src/README.md): a folder of the core
# includes only itself and the folders before it, the core includes no front
# end, and neither the core nor the command line includes Qt or the desktop
# program.
#   scripts/check_levels.sh
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root/src"
grep -rnE '^#include [<"]' --include='*.h' --include='*.cpp' . | sed 's#^\./##' | awk '
BEGIN {
  n = split("base imaging model blocks gamefiles items project edit compile", core, " ")
  for (i = 1; i <= n; ++i) level[core[i]] = i
  level["app"] = n + 1; level["ui"] = n + 1; level["cli"] = n + 1
  bad = 0
}
{
  split($0, part, ":")
  file = part[1]; line = part[2]
  own = file; sub(/\/.*/, "", own)
  if (!(own in level)) next
  text = substr($0, length(file) + length(line) + 3)
  if (text ~ /^#include <Q/) {
    if (own != "app" && own != "ui") { print "src/" file ":" line ": " own "/ includes Qt" > "/dev/stderr"; bad = 1 }
    next
  }
  if (text !~ /^#include "[^\/"]+\//) next
  used = text; sub(/^#include "/, "", used); sub(/\/.*/, "", used)
  if (used == own || !(used in level)) next
  if (level[own] <= n && level[used] >= level[own]) {
    print "src/" file ":" line ": " own "/ includes " used "/, which is not below it" > "/dev/stderr"; bad = 1
  } else if (own == "cli" && (used == "ui" || used == "app")) {
    print "src/" file ":" line ": cli/ includes " used "/ of the desktop program" > "/dev/stderr"; bad = 1
  }
}
END {
  if (bad) { print "the level order of src/ does not hold (see src/README.md)" > "/dev/stderr"; exit 1 }
}'
