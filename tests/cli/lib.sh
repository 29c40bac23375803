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
