#!/usr/bin/env bash
# Builds the Debian packages from debian/ with dpkg-buildpackage, unsigned,
# for the Debian release this machine runs: the source package, and from
# the same tree the binary package with its debug symbols (<name>-dbgsym),
# all written to OUT_DIR with the build's log (<name>_<version>_<arch>.build).
#
#   tools/debian-package.sh [--uncommitted] OUT_DIR [JOBS]
#
# A build for Debian N gets the version of debian/changelog with ~debN added
# (1.0.0.15-1~deb12), by an entry of its own for that release's codename in
# the build's copy of the changelog: each release needs a build of its own
# (its libraries), and Debian 13's build sorts after Debian 12's, so a desk
# moving to Debian 13 gets it. tools/debian-chroot.sh builds for the other
# release.
#
# The upstream tarball (<name>_<upstream>.orig.tar.xz) holds the files git
# tracks, without debian/, which goes into the source package's own tarball.
# Its bytes depend on those files alone: names sorted, owner root, and every
# date the one of the oldest changelog entry of that upstream version. One
# version must have one tarball, so a tree with uncommitted changes to
# tracked files is refused, as is a changelog whose upstream version is not
# the one in VERSION; --uncommitted builds such a tree as it is (untracked
# files left out), for a test's throwaway build, never one to publish. The
# build runs in OUT_DIR/<name>-<upstream>/, removed once it succeeds;
# nothing is written beside the checkout. Packages of this name left in
# OUT_DIR by an earlier build are removed first, unless that build was of
# the same files for the same release: then they are kept and nothing is
# built, so that the package test, the package check and the upgrade check
# share one build (OUT_DIR/.<name>-package.tree records what it was built
# from). The compilers run through ccache where it is installed.
set -euo pipefail
uncommitted=""
if [ "${1:-}" = "--uncommitted" ]; then uncommitted=yes; shift; fi
[ $# -ge 1 ] || { sed -n '2,31p' "$0" | sed 's/^# \{0,1\}//' >&2; exit 2; }
mkdir -p "$1"
out=$(cd "$1" && pwd)
jobs=${2:-$(nproc)}
cd "$(dirname "$0")/.."

# shellcheck disable=SC1091
. /etc/os-release
if [ "${ID:-}" != debian ] || [ -z "${VERSION_ID:-}" ] || [ -z "${VERSION_CODENAME:-}" ]; then
  echo "debian-package: builds for a Debian release (12, 13...); this is ${PRETTY_NAME:-an unknown system}" >&2
  exit 1
fi

name=$(dpkg-parsechangelog -S Source)
source_version=$(dpkg-parsechangelog -S Version)
upstream=${source_version%-*}
version=$source_version~deb$VERSION_ID
work=$out/$name-$upstream
orig=$out/${name}_$upstream.orig.tar.xz

if [ "$upstream" != "$(cat VERSION)" ]; then
  echo "debian-package: debian/changelog is at $upstream, VERSION at $(cat VERSION): one of them is behind" >&2
  exit 1
fi
# The working tree's tracked files as a commit; none when nothing changed.
tree=$(git stash create)
if [ -n "$tree" ] && [ -z "$uncommitted" ]; then
  echo "debian-package: the tree has uncommitted changes (git status); commit them first:" \
       "one version, ${source_version}, must have one tarball" >&2
  exit 1
fi
tree=${tree:-HEAD}
built_from="$(git rev-parse "$tree^{tree}") $version $(dpkg --print-architecture)"
stamp=$out/.$name-package.tree
if [ "$(cat "$stamp" 2>/dev/null)" = "$built_from" ] && [ -f "$out/${name}_${version}_$(dpkg --print-architecture).deb" ]; then
  echo "debian-package: $out holds $name $version built from these files already; not built again"
  exit 0
fi
rm -f "$stamp"

# The date of the first entry of this upstream version (entries run newest first).
since=$(dpkg-parsechangelog --all --format rfc822 \
        | awk -v up="$upstream" '/^Version: /{v=$2; sub(/-[^-]*$/, "", v)} /^Timestamp: /{if (v == up) t=$2} END{print t}')

rm -rf "$work"
rm -f "$out/${name}"_* "$out/${name}"-dbgsym_*
git archive --format=tar --prefix="$name-$upstream/" "$tree" -- . ':(exclude)debian' | tar -x -C "$out"
tar -C "$out" --sort=name --mtime="@$since" --owner=0 --group=0 --numeric-owner --format=gnu \
    -c "$name-$upstream" | xz -6 -T1 -c > "$orig"
git archive --format=tar "$tree" -- debian | tar -x -C "$work"

# This release's entry, dated a second after the newest one, so that a
# rebuild is the same.
{
  echo "$name ($version) $VERSION_CODENAME; urgency=medium"
  echo
  echo "  * Built for Debian $VERSION_ID \"$VERSION_CODENAME\"."
  echo
  echo " -- $(dpkg-parsechangelog -S Maintainer)  $(date -u -R -d "@$(($(dpkg-parsechangelog -S Timestamp) + 1))")"
  echo
  cat debian/changelog
} > "$work/debian/changelog"

# debhelper gives the build a HOME of its own: the cache is named, so that
# it is the caller's and outlives the build.
if [ -d /usr/lib/ccache ]; then
  PATH=/usr/lib/ccache:$PATH
  CCACHE_DIR=${CCACHE_DIR:-$(ccache -k cache_dir)}
  export CCACHE_DIR
fi
log=$out/${name}_${version}_$(dpkg --print-architecture).build
(cd "$work" && dpkg-buildpackage -us -uc -j"$jobs") 2>&1 | tee "$log"
rm -rf "$work"
echo "$built_from" > "$stamp"
