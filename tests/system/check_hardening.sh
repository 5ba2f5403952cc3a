#!/bin/sh
# Debian's hardening of the packaged program, checked with Debian's tools.
#
#   tests/system/check_hardening.sh PACKAGE.deb BUILD_LOG
#
# blhc: every compile and link line of dpkg-buildpackage's log carries the
# flags of hardening=+all (stack protector, _FORTIFY_SOURCE, format checks,
# RELRO, BIND_NOW). hardening-check, on the program as the package installs
# it: position-independent, stack protector, read-only relocations bound at
# start; stack clash protection may read "unknown" (no frame large enough
# to need probes); fortified functions. One line is not asked of it:
# control-flow protection, which no program linked on Debian 12 can carry,
# its C start-up files lacking the marking.
set -eu
[ $# -eq 2 ] || { sed -n '2,14p' "$0" | sed 's/^# \{0,1\}//' >&2; exit 2; }
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb --extract "$1" "$root"
echo "blhc $2"
blhc --debian --all "$2"
hardening-check --nocfprotection "$root/usr/bin/vantrel"
