#!/usr/bin/env bash
# Builds the committed HEAD and runs `make fast-test` in another Debian
# release than this machine's (13 "trixie", or 12 "bookworm" on a Debian 13
# machine, unless a codename is given), in a chroot: a minimal system made
# once with debootstrap from the Debian archive of apt's sources, kept under
# ${VANTREL_CHROOT_CACHE:-/var/tmp/vantrel-chroot}/<codename>-base with the
# test tier's packages and a compiler cache, so that a later run installs
# and compiles only what changed.
#
#   tools/release-fast-test.sh [CODENAME] [JOBS]
#
# Needs root and debootstrap; without root it says so and exits 0, as the
# upgrade check does.
set -euo pipefail
codename=${1:-}
if [ -z "$codename" ]; then
  codename=trixie
  if [ "$(. /etc/os-release && echo "${VERSION_CODENAME:-}")" = trixie ]; then codename=bookworm; fi
fi
jobs=${2:-$(nproc)}
if [ "$(id -u)" -ne 0 ]; then
  echo "SKIPPED: make fast-test on Debian $codename runs in a chroot and needs root"
  exit 0
fi
command -v debootstrap >/dev/null || { echo "release-fast-test: debootstrap is missing (tools/install-deps.sh check)" >&2; exit 1; }
checkout=$(cd "$(dirname "$0")/.." && pwd)
cache=${VANTREL_CHROOT_CACHE:-/var/tmp/vantrel-chroot}
root=$cache/$codename-base
mkdir -p "$cache"
# One user of the base at a time.
exec 9> "$cache/$codename-base.lock"
flock 9

if [ ! -f "$root/.complete" ]; then
  mirror=$( (grep -rhsoE '^(URIs:|deb) +[^ ]+/debian/?( |$)' /etc/apt/sources.list /etc/apt/sources.list.d/ || true) \
           | head -n1 | awk '{print $2}')
  mirror=${mirror:-http://deb.debian.org/debian}
  rm -rf "$root"
  echo "release-fast-test: making Debian $codename in $root (from $mirror)"
  debootstrap --variant=minbase "$codename" "$root" "$mirror" > "$cache/$codename-base.log" 2>&1 \
    || { tail -n 20 "$cache/$codename-base.log" >&2; exit 1; }
  cp /etc/resolv.conf "$root/etc/resolv.conf"
  chroot "$root" sh -c 'apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends make git ca-certificates' \
    >> "$cache/$codename-base.log" 2>&1 || { tail -n 20 "$cache/$codename-base.log" >&2; exit 1; }
  touch "$root/.complete"
fi
cp /etc/resolv.conf "$root/etc/resolv.conf"
rm -rf "$root/src/vantrel"
mkdir -p "$root/src"
git clone -q "$checkout" "$root/src/vantrel"

mounted=()
cleanup() {
  local i
  for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do umount -l "${mounted[$i]}" 2>/dev/null || true; done
}
trap cleanup EXIT
for m in proc sys dev dev/pts; do mkdir -p "$root/$m"; done
mount -t proc proc "$root/proc" && mounted+=("$root/proc")
mount --rbind /sys "$root/sys" && mounted+=("$root/sys")
mount --bind /dev "$root/dev" && mounted+=("$root/dev")
mount --bind /dev/pts "$root/dev/pts" && mounted+=("$root/dev/pts")

# The compiler cache stays in the base, under the same path each time: the
# clone is always /src/vantrel.
chroot "$root" env -i HOME=/root PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
  LANG=C.UTF-8 TERM=dumb DEBIAN_FRONTEND=noninteractive CCACHE_DIR=/var/cache/vantrel-ccache JOBS="$jobs" sh -c '
  set -e
  command -v ccache >/dev/null || { apt-get update -qq && apt-get install -y -qq --no-install-recommends ccache >/dev/null; }
  cd /src/vantrel
  . /etc/os-release
  echo "make fast-test on $PRETTY_NAME"
  make fast-test JOBS=$JOBS CMAKE_FLAGS="-DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache"'
