#!/bin/sh
# Every C++ file git tracks in SOURCE_DIR is laid out as .clang-format says.
# The layout is that of clang-format 19, which Debian 12 and 13 both have;
# other versions break a few lines differently. Exits 77 (skipped) without
# clang-format-19 or git (1 under CI=true), or outside a git checkout (a
# source package's tree).
#
#   check_format.sh SOURCE_DIR
set -eu
# A missing tool is a skip, except under CI=true, where it must not hide.
missing() {
  if [ "${CI:-}" = true ]; then echo "FAILED: no $1; CI=true, where nothing may be skipped"; exit 1; fi
  echo "skipped: no $1"
  exit 77
}
binary=$(command -v clang-format-19 || true)
[ -n "$binary" ] || missing clang-format-19
command -v git >/dev/null || missing git
cd "$1"
git rev-parse --is-inside-work-tree >/dev/null 2>&1 || { echo "skipped: not a git checkout"; exit 77; }
git ls-files -z '*.cpp' '*.h' | xargs -0 "$binary" --dry-run -Werror
