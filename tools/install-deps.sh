#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need, when
# any is missing. Quiet when everything is there already.
set -euo pipefail

packages=(
  cmake make g++ pkg-config
  qt6-base-dev libgl-dev          # Qt Widgets; Qt's CMake files look for OpenGL headers
  libgtest-dev libbenchmark-dev   # tests and make bench
  xvfb xauth xdotool python3-xlib # the real-window test
  imagemagick                     # screenshots of the real window
  valgrind                        # the real-window memcheck test and make perf
  binutils-mingw-w64-x86-64       # windres: the test that compiles the Windows resources
  clang libclang-rt-14-dev        # the fuzzers (libFuzzer) and sanitizer runtimes
  desktop-file-utils appstream    # the install test validates the desktop entry and AppStream record
  locales                         # a German locale for the tests of regional settings
)
if [ "${1:-}" = "--print" ]; then printf '%s\n' "${packages[@]}"; exit 0; fi

# The tests run the program under a German locale (decimal comma) too; only
# the super-user can generate it, and the program itself does not need it.
german_locale() {
  locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$' && return 0
  if [ "$(id -u)" -eq 0 ]; then
    localedef -i de_DE -c -f UTF-8 de_DE.UTF-8
  else
    echo "note: no German locale; the tests of regional settings run without it" \
         "(sudo localedef -i de_DE -c -f UTF-8 de_DE.UTF-8)" >&2
  fi
}

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [ "$status" = "install ok installed" ] || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then german_locale; exit 0; fi

if [ "$(id -u)" -ne 0 ]; then
  echo "These Debian packages are missing: ${missing[*]}" >&2
  echo "Install them with:" >&2
  echo "  sudo apt-get update && sudo apt-get install -y ${missing[*]}" >&2
  exit 1
fi
echo "Installing: ${missing[*]}"
apt-get update -qq
DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
german_locale
