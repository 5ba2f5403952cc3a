#!/usr/bin/env bash
# Installs the Debian packages of one tier when any is missing; quiet when
# everything is there already.
#
#   tools/install-deps.sh run|test|check|bench|package|repository|windows [--print]
#
# run      building and starting the program (make run)
# test     adds what the tests need (make test)
# check    adds the sanitizer and fuzzer builds, the package checks and the
#          cross-platform runs (make check)
# bench    adds Google Benchmark and two peer programs to the test tier (make bench, make perf)
# package  adds what builds the Debian package (make package)
# repository  what publishes the packages in a signed apt repository
#          (make repository), on its own
# windows  the toolkit built for Windows from Debian's source, the program,
#          its installer and zip, signed, and their tests under Wine (make
#          windows, make windows-check), on the test tier
#
# --print lists the tier's packages instead of installing them.
set -euo pipefail

# Each tier's own packages, one array each; a tier also takes those of the
# tier it builds on (below).
tier_run=(
  cmake make g++ pkgconf
  qt6-base-dev libgl-dev          # Qt Widgets; Qt's CMake files look for OpenGL headers
  libfontconfig-dev               # the program configures fontconfig for Qt
  libglib2.0-dev                  # the program hears GTK (Qt's platform theme) tell of a lost display
  qt6-translations-l10n           # the toolkit's own texts (the entry field's menu) in the desktop's language
)
# Without a display the program starts on a virtual one.
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then tier_run+=(xvfb xauth); fi
# dpkg-buildpackage and debhelper build the packages from debian/; the
# program's own build dependencies (debian/control) are those of the run tier.
tier_package=(
  dpkg-dev debhelper build-essential
  git                             # the upstream tarball is made with git archive
  libgtest-dev                    # the package's build runs the engine's tests
  gnupg                           # the keyring package reads the repository's public keys
)
# apt-ftparchive makes the repository's indices, gpg signs them; the
# packages' version is read from debian/changelog.
tier_repository=(
  apt-utils gnupg dpkg-dev
  sqv                             # checks the signatures as Debian 13's apt does, beside gpgv
  debootstrap                     # the Debian of each release its packages are built in (make release-packages)
)
tier_test=(
  libgtest-dev                    # the test programs
  ccache                          # every build folder and the package build compile through it
  xvfb xauth xdotool python3-xlib # the real-window test
  imagemagick                     # screenshots of the real window
  valgrind                        # the real-window memcheck test and make perf
  binutils-mingw-w64-x86-64       # windres: the test that compiles the Windows resources
  desktop-file-utils appstream    # the install test validates the desktop entry and AppStream record
  "${tier_package[@]}"            # the package test builds the packages
  locales                         # a German locale for the tests of regional settings
  openbox                         # a window manager for the test on small and dense screens
  dbus at-spi2-core gir1.2-atspi-2.0 python3-gi  # the accessibility bus: the window driver finds controls on it
  orca                            # a screen reader on that bus
  qt6ct                           # dark and high-contrast desktop themes for Qt programs
  # What Qt's GUI library recommends, so that the tests see what a desktop
  # has: the GTK platform theme (loaded under GNOME and other GTK desktops,
  # it registers a second application on the accessibility bus) and the
  # display plug-ins
  qt6-gtk-platformtheme qt6-qpa-plugins
  clang-format-19                 # the test that the tree is formatted: one version both Debian 12 and 13 have
  xclip                           # a paste of megabytes into the real window
  acl                             # setfacl: a values file shared through an access list
  e2fsprogs                       # chattr: a values file the user may only append to
)
tier_check=(
  clang libclang-rt-dev           # the fuzzers (libFuzzer) and sanitizer runtimes, both of the default clang
  lintian                         # checks the Debian packages
  devscripts blhc                 # hardening-check on the program, blhc on the build's log
  # the engine's suites on other platforms: 64-bit Arm under qemu, 64-bit
  # Windows under Wine, GoogleTest built for each from its sources
  g++-aarch64-linux-gnu qemu-user-static
  g++-mingw-w64-x86-64-posix wine64
  googletest
  weston qt6-wayland              # the real window on a Wayland compositor
  wl-clipboard                    # a column copied there by another program
  "${tier_repository[@]}"         # the upgrade test publishes versions in a repository, in a fresh Debian 12
  e2fsprogs                       # the crash test's ext4 image: made, its journal replayed, its file read
)
tier_windows=(
  # the toolkit: Debian's qt6-base source, cross-compiled with the host tools
  # of the same version (tools/windows-toolkit.sh)
  g++-mingw-w64-x86-64-posix qt6-base-dev-tools cmake ninja-build dpkg-dev perl
  wine64 wine                     # the icon packer at build time, and the tests
  nsis                            # the installer
  osslsigncode openssl            # Authenticode signatures, the stand-in certificate
  zip unzip                       # the portable zip
  xvfb xauth xdotool imagemagick  # the window under Wine, driven by keys and clicks, its pixels
)
tier_bench=(
  libbenchmark-dev
  kcalc                           # another program of the kind, measured beside the program by make perf
)
# SpeedCrunch too, where the release still has it (Debian 13 dropped it).
if apt-cache show --no-all-versions speedcrunch >/dev/null 2>&1; then tier_bench+=(speedcrunch); fi
declare -A builds_on=([run]="" [package]=run [repository]="" [test]=run [check]=test [bench]=test [windows]=test)

tier=${1:-}
if [ -z "$tier" ] || [ -z "${builds_on[$tier]+set}" ]; then
  sed -n '2,19p' "$0" | sed 's/^# \{0,1\}//' >&2
  exit 2
fi

packages=()
t=$tier
while [ -n "$t" ]; do
  declare -n own="tier_$t"
  packages=("${own[@]}" "${packages[@]}")
  unset -n own
  t=${builds_on[$t]}
done
if [ "${2:-}" = "--print" ]; then printf '%s\n' "${packages[@]}" | awk '!seen[$0]++'; exit 0; fi

# The tests run the program under a German locale (decimal comma) too; only
# the super-user can generate it, and the program itself does not need it.
german_locale() {
  case "$tier" in test|check|bench) ;; *) return 0;; esac
  locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$' && return 0
  if [ "$(id -u)" -eq 0 ]; then
    localedef -i de_DE -c -f UTF-8 de_DE.UTF-8
  else
    echo "note: no German locale; the tests of regional settings run without it" \
         "(as root, or with sudo: localedef -i de_DE -c -f UTF-8 de_DE.UTF-8)" >&2
  fi
}

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  if [ "$status" != "install ok installed" ] && [[ " ${missing[*]} " != *" $p "* ]]; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -eq 0 ]; then german_locale; exit 0; fi

if [ "$(id -u)" -ne 0 ]; then
  echo "These Debian packages of the '$tier' tier are missing: ${missing[*]}" >&2
  echo "Install them as root, or with sudo:" >&2
  echo "  apt-get update && apt-get install -y --no-install-recommends ${missing[*]}" >&2
  exit 1
fi
echo "Installing the '$tier' tier: ${missing[*]}"
apt-get update -qq
DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
german_locale
