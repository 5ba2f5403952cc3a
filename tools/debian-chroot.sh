#!/usr/bin/env bash
# Runs a command in a Debian release of its own, on this machine: a minimal
# system made once with debootstrap from the Debian archive of apt's sources
# (with make, git and ca-certificates), kept under
# ${VANTREL_CHROOT_CACHE:-/var/tmp/vantrel-chroot}/<codename>-base, where the
# packages the command installs stay for the next call. The committed HEAD
# of this checkout is cloned afresh to /src/vantrel inside, and COMMAND runs
# there as root, without a display.
#
#   tools/debian-chroot.sh [--out DIR] CODENAME COMMAND...
#
# --out DIR  this machine's folder DIR, seen inside as /out (made when missing)
#
# Example: tools/debian-chroot.sh --out build/releases/trixie trixie make package BUILD=/out
# Needs root and debootstrap. Calls for one release wait for each other.
set -euo pipefail
out=""
if [ "${1:-}" = "--out" ]; then out=$2; shift 2; fi
[ $# -ge 2 ] || { sed -n '2,15p' "$0" | sed 's/^# \{0,1\}//' >&2; exit 2; }
codename=$1
shift
[ "$(id -u)" -eq 0 ] || { echo "debian-chroot: needs root (a chroot)" >&2; exit 2; }
command -v debootstrap >/dev/null || { echo "debian-chroot: debootstrap is missing (tools/install-deps.sh check)" >&2; exit 1; }
checkout=$(cd "$(dirname "$0")/.." && pwd)
cache=${VANTREL_CHROOT_CACHE:-/var/tmp/vantrel-chroot}
root=$cache/$codename-base
mkdir -p "$cache"
exec 9> "$cache/$codename-base.lock"
flock 9

if [ ! -f "$root/.complete" ]; then
  mirror=$("$checkout/tools/debian-mirror.sh")
  rm -rf "$root"
  echo "debian-chroot: making Debian $codename in $root (from $mirror)"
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
for m in proc sys dev dev/pts out; do mkdir -p "$root/$m"; done
mount -t proc proc "$root/proc" && mounted+=("$root/proc")
mount --rbind /sys "$root/sys" && mounted+=("$root/sys")
mount --bind /dev "$root/dev" && mounted+=("$root/dev")
mount --bind /dev/pts "$root/dev/pts" && mounted+=("$root/dev/pts")
if [ -n "$out" ]; then
  mkdir -p "$out"
  mount --bind "$out" "$root/out" && mounted+=("$root/out")
fi
chroot "$root" env -i HOME=/root PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
  LANG=C.UTF-8 TERM=dumb DEBIAN_FRONTEND=noninteractive sh -c 'cd /src/vantrel && exec "$@"' debian-chroot "$@"
