#!/usr/bin/env bash
# Builds the Debian packages from debian/ with dpkg-buildpackage, unsigned:
# the source package, and from the same tree the binary package with its
# debug symbols (<name>-dbgsym), all written to OUT_DIR with the build's log
# (<name>_<version>_<arch>.build).
#
#   tools/debian-package.sh [--uncommitted] OUT_DIR [JOBS]
#
# The upstream tarball (<name>_<version>.orig.tar.xz) is made with git
# archive from the files git tracks, without debian/, which goes into the
# source package's own tarball. One version must have one tarball, so a
# tree with uncommitted changes to tracked files is refused; --uncommitted
# builds such a tree as it is (untracked files left out), for a test's
# throwaway build, never one to publish. The build runs in
# OUT_DIR/<name>-<version>/, removed once it succeeds; nothing is written
# beside the checkout. Packages of this name left in OUT_DIR by an earlier
# build are removed first.
set -euo pipefail
uncommitted=""
if [ "${1:-}" = "--uncommitted" ]; then uncommitted=yes; shift; fi
[ $# -ge 1 ] || { sed -n '2,17p' "$0" | sed 's/^# \{0,1\}//' >&2; exit 2; }
mkdir -p "$1"
out=$(cd "$1" && pwd)
jobs=${2:-$(nproc)}
cd "$(dirname "$0")/.."

name=$(dpkg-parsechangelog -S Source)
version=$(dpkg-parsechangelog -S Version)
upstream=${version%-*}
work=$out/$name-$upstream
orig=$out/${name}_$upstream.orig.tar.xz

# The working tree's tracked files as a commit; none when nothing changed.
tree=$(git stash create)
if [ -n "$tree" ] && [ -z "$uncommitted" ]; then
  echo "debian-package: the tree has uncommitted changes (git status); commit them first:" \
       "one version, ${version}, must have one tarball" >&2
  exit 1
fi
tree=${tree:-HEAD}

rm -rf "$work"
rm -f "$out/${name}"_* "$out/${name}"-dbgsym_*
git archive --format=tar --prefix="$name-$upstream/" "$tree" -- . ':(exclude)debian' | xz -c > "$orig"
tar -xJf "$orig" -C "$out"
git archive --format=tar "$tree" -- debian | tar -x -C "$work"

log=$out/${name}_${version}_$(dpkg --print-architecture).build
(cd "$work" && dpkg-buildpackage -us -uc -j"$jobs") 2>&1 | tee "$log"
rm -rf "$work"
