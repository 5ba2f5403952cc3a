#!/usr/bin/env bash
# Builds the committed HEAD and runs `make fast-test` in another Debian
# release than this machine's (13 "trixie", or 12 "bookworm" on a Debian 13
# machine, unless a codename is given), in the chroot of
# tools/debian-chroot.sh, which keeps the test tier's packages and a
# compiler cache, so that a later run installs and compiles only what
# changed.
#
#   tools/release-fast-test.sh [--prepare] [CODENAME] [JOBS]
#
# --prepare  only makes the chroot and installs the test tier there, with
#            nothing built (CI does it while make test compiles)
#
# Needs root and debootstrap; without root it says so and exits 0, as the
# upgrade check does (1 under CI=true, where nothing may be skipped).
set -euo pipefail
prepare=""
if [ "${1:-}" = "--prepare" ]; then prepare=yes; shift; fi
codename=${1:-}
if [ -z "$codename" ]; then
  codename=trixie
  if [ "$(. /etc/os-release && echo "${VERSION_CODENAME:-}")" = trixie ]; then codename=bookworm; fi
fi
jobs=${2:-$(nproc)}
if [ "$(id -u)" -ne 0 ]; then
  if [ "${CI:-}" = true ]; then
    echo "FAILED: make fast-test on Debian $codename runs in a chroot and needs root; CI=true, where nothing may be skipped"
    exit 1
  fi
  echo "SKIPPED: make fast-test on Debian $codename runs in a chroot and needs root"
  exit 0
fi
# The compiler cache stays in the base, under the same path each time: the
# clone is always /src/vantrel.
exec "$(dirname "$0")/debian-chroot.sh" "$codename" env CCACHE_DIR=/var/cache/vantrel-ccache JOBS="$jobs" \
  PREPARE="$prepare" sh -c '
  set -e
  command -v ccache >/dev/null || { apt-get update -qq && apt-get install -y -qq --no-install-recommends ccache >/dev/null; }
  . /etc/os-release
  if [ -n "$PREPARE" ]; then
    tools/install-deps.sh test
    echo "$PRETTY_NAME ready for make fast-test"
    exit 0
  fi
  echo "make fast-test on $PRETTY_NAME"
  make fast-test JOBS=$JOBS CMAKE_FLAGS="-DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache"'
