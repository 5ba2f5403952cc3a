#!/bin/sh
# Every C++ file git tracks in SOURCE_DIR is laid out as .clang-format says.
# The layout is that of clang-format 19, which Debian 12 and 13 both have;
# other versions break a few lines differently. Exits 77 (skipped) without
# clang-format-19, git or a git checkout (a source package's tree).
#
#   check_format.sh SOURCE_DIR
set -eu
binary=$(command -v clang-format-19 || true)
[ -n "$binary" ] || { echo "skipped: no clang-format-19"; exit 77; }
command -v git >/dev/null || { echo "skipped: no git"; exit 77; }
cd "$1"
git rev-parse --is-inside-work-tree >/dev/null 2>&1 || { echo "skipped: not a git checkout"; exit 77; }
git ls-files -z '*.cpp' '*.h' | xargs -0 "$binary" --dry-run -Werror
