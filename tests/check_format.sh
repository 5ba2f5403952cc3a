#!/bin/sh
# Every C++ file git tracks in SOURCE_DIR is laid out as .clang-format says.
# Exits 77 (skipped) without clang-format, git or a git checkout (a source
# package's tree).
#
#   check_format.sh SOURCE_DIR
set -eu
binary=$(command -v clang-format-14 || command -v clang-format || true)
[ -n "$binary" ] || { echo "skipped: no clang-format"; exit 77; }
command -v git >/dev/null || { echo "skipped: no git"; exit 77; }
cd "$1"
git rev-parse --is-inside-work-tree >/dev/null 2>&1 || { echo "skipped: not a git checkout"; exit 77; }
git ls-files -z '*.cpp' '*.h' | xargs -0 "$binary" --dry-run -Werror
