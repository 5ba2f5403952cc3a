#!/usr/bin/env bash
# Builds the committed HEAD and runs `make fast-test` in another Debian
# release than this machine's (13 "trixie", or 12 "bookworm" on a Debian 13
# machine, unless a codename is given), in the chroot of
# tools/debian-chroot.sh, which keeps the test tier's packages and a
# compiler cache, so that a later run installs and compiles only what
# changed.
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
# The compiler cache stays in the base, under the same path each time: the
# clone is always /src/vantrel.
exec "$(dirname "$0")/debian-chroot.sh" "$codename" env CCACHE_DIR=/var/cache/vantrel-ccache JOBS="$jobs" sh -c '
  set -e
  command -v ccache >/dev/null || { apt-get update -qq && apt-get install -y -qq --no-install-recommends ccache >/dev/null; }
  . /etc/os-release
  echo "make fast-test on $PRETTY_NAME"
  make fast-test JOBS=$JOBS CMAKE_FLAGS="-DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache"'
