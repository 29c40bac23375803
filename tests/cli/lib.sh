# Shared by the shell tests, which CTest runs as
#   bash TEST.sh QUARNEL-CLI SOURCE-FOLDER FIXTURES-FOLDER
# and which source this file first. It gives them the three folders, a
# scratch folder removed at the end, and small helpers.
set -u
cli="$1"
src="${2:-}"
fixtures="${3:-}"
images="$src/tests/data/images"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

fail() {
  echo "FAIL: $*"
  exit 1
}

# Little-endian 32-bit words.
le32() {
  local v
  for v in "$@"; do
    v=$((v & 0xFFFFFFFF))
    printf '%b' "$(printf '\\x%02x\\x%02x\\x%02x\\x%02x' $((v & 255)) $(((v >> 8) & 255)) $(((v >> 16) & 255)) $(((v >> 24) & 255)))"
  done
}
# COUNT bytes of FILE at OFFSET, in hexadecimal: hexat FILE OFFSET COUNT.
hexat() { od -An -tx1 -j "$2" -N "$3" "$1" | tr -d ' \n'; }
# The unsigned 32-bit word of FILE at OFFSET: u32at FILE OFFSET.
u32at() { od -An -tu4 -j "$2" -N 4 "$1" | tr -d ' '; }
# A hues file of GROUPS groups of 8 hues: header, then 32 colour words, start,
# end and a 20-byte name ("hue" GROUP HUE) each; every colour word is 0x0421
# (grey level 8), start 1, end 2: hues_file FILE GROUPS.
hues_file() {
  local group hue
  for ((group = 0; group < $2; ++group)); do
    printf '\x07\x00\x00\x00'
    for hue in 0 1 2 3 4 5 6 7; do
      for _ in $(seq 32); do printf '\x21\x04'; done
      printf '\x01\x00\x02\x00'
      printf '%-20s' "hue$group$hue" | tr ' ' '\0'
    done
  done > "$1"
}
