#!/usr/bin/env bash
# Builds vantrel-archive-keyring, the package that keeps a machine's trust in
# Vantrel's apt repository: the repository's public keys in
# /usr/share/keyrings/vantrel-archive-keyring.gpg, and the apt source
# /etc/apt/sources.list.d/vantrel.sources (a conffile), which names the
# repository for one Debian release and trusts those keys for it alone.
# vantrel Recommends it, so that a package installed from a downloaded .deb
# brings its updates with it. A rotation ships the next key in a new
# version of this package before the repository is signed with it.
#
#   tools/archive-keyring-package.sh OUT_DIR CODENAME VERSION URL KEY.asc...
#
# CODENAME  the Debian release (bookworm, trixie) whose suite the source names;
#           the package's version gets its ~debN, as vantrel's does
# VERSION   the keyring's own version (make package: the date of the newest
#           commit to keys/)
# URL       the repository's address
# KEY.asc   the public keys it carries, armoured
#
# Writes vantrel-archive-keyring_<VERSION>~debN_all.deb and its .changes,
# .buildinfo and build log into OUT_DIR.
set -euo pipefail
[ $# -ge 5 ] || { sed -n '2,21p' "$0" | sed 's/^# \{0,1\}//' >&2; exit 2; }
mkdir -p "$1"
out=$(cd "$1" && pwd)
codename=$2 keyring_version=$3 url=$4
shift 4
declare -A releases=([bookworm]=12 [trixie]=13)
release=${releases[$codename]:-}
[ -n "$release" ] || { echo "archive-keyring-package: no Debian release is called $codename" >&2; exit 2; }
for key in "$@"; do
  [ -f "$key" ] || { echo "archive-keyring-package: no key $key" >&2; exit 1; }
done
source_tree=$(cd "$(dirname "$0")/.." && pwd)
name=vantrel-archive-keyring
version=$keyring_version~deb$release
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# gpg only reads the keys here: a keyring of its own, the user's left alone.
export GNUPGHOME=$work/gnupg
mkdir -m 700 "$GNUPGHOME"
tree=$work/$name-$keyring_version
mkdir -p "$tree/debian/source"

# The keyring apt reads: the keys' binary form, one after another.
for key in "$@"; do
  gpg --batch --dearmor < "$key"
done > "$tree/vantrel-archive-keyring.gpg"
cat > "$tree/vantrel.sources" <<SOURCES
# Vantrel's apt repository, for Debian $release "$codename", trusting the keys
# of the package vantrel-archive-keyring for it alone. When the machine
# moves to the next Debian release, change Suites with the system's own
# sources (or install that release's vantrel-archive-keyring).
Types: deb
URIs: $url
Suites: $codename
Components: main
Signed-By: /usr/share/keyrings/vantrel-archive-keyring.gpg
SOURCES

maintainer=$(cd "$source_tree" && dpkg-parsechangelog -S Maintainer)
standards=$(sed -n 's/^Standards-Version: //p' "$source_tree/debian/control")
cat > "$tree/debian/control" <<CONTROL
Source: $name
Section: misc
Priority: optional
Maintainer: $maintainer
Build-Depends: debhelper-compat (= 13)
Standards-Version: $standards
Homepage: https://vantrel.com/
Rules-Requires-Root: no

Package: $name
Architecture: all
Multi-Arch: foreign
Depends: \${misc:Depends}
Description: keys and apt source of Vantrel's repository
 The OpenPGP keys that sign Vantrel Inc.'s apt repository, and the apt
 source file that names that repository for this Debian release and trusts
 those keys for it alone. A new signing key comes with a new version of
 this package before the repository is signed with it, so that a machine
 that keeps its packages up to date keeps receiving Vantrel's updates.
CONTROL
printf '#!/usr/bin/make -f\n%%:\n\tdh $@\n' > "$tree/debian/rules"
chmod +x "$tree/debian/rules"
echo "3.0 (native)" > "$tree/debian/source/format"
cat > "$tree/debian/install" <<INSTALL
vantrel-archive-keyring.gpg usr/share/keyrings
vantrel.sources etc/apt/sources.list.d
INSTALL
# Before this package the source file was put in place by hand, with the key
# inside it; the package's own takes its place, and the old one is kept
# beside it under a name apt does not read.
cat > "$tree/debian/preinst" <<'PREINST'
#!/bin/sh
set -e
old=/etc/apt/sources.list.d/vantrel.sources
if [ "$1" = install ] && [ -f "$old" ] && ! dpkg-query -S "$old" >/dev/null 2>&1; then
  mv "$old" "$old.by-hand"
fi
#DEBHELPER#
PREINST
cat > "$tree/debian/lintian-overrides" <<'OVERRIDES'
# The administrator installs this package to choose Vantrel's repository;
# the source file is a conffile, which stays as they change it.
package-installs-apt-sources [etc/apt/sources.list.d/vantrel.sources]
# Debian 12's apt reads a keyring that Signed-By names by its extension:
# .gpg (binary) or .asc, not yet .pgp.
openpgp-file-has-implementation-specific-extension [usr/share/keyrings/vantrel-archive-keyring.gpg]
OVERRIDES
cat > "$tree/debian/copyright" <<COPYRIGHT
Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: vantrel-archive-keyring
Upstream-Contact: $maintainer
Source: https://vantrel.com/

Files: *
Copyright: 2026 Vantrel Inc.
License: proprietary
 All rights reserved by Vantrel Inc.
COPYRIGHT
# Dated as the keys' version, so that a rebuild gives the same package.
date=$(date -u -R -d "$(echo "$keyring_version" | sed -n 's/^\([0-9]\{4\}\)\([0-9]\{2\}\)\([0-9]\{2\}\).*/\1-\2-\3/p') 12:00" 2>/dev/null \
       || date -u -R)
fingerprints=$(for key in "$@"; do gpg --batch --with-colons --show-keys "$key" | awk -F: '$1 == "fpr" {print $10; exit}'; done)
{
  echo "$name ($version) $codename; urgency=medium"
  echo
  for fingerprint in $fingerprints; do echo "  * Carries the key $fingerprint."; done
  echo
  echo " -- $maintainer  $date"
} > "$tree/debian/changelog"

rm -f "$out/${name}_${version}"_*
(cd "$tree" && dpkg-buildpackage -us -uc -b) > "$out/${name}_${version}_all.build" 2>&1 \
  || { tail -n 30 "$out/${name}_${version}_all.build" >&2; exit 1; }
mv "$work/${name}_${version}"_* "$out/"
echo "archive-keyring-package: $out/${name}_${version}_all.deb, keys $(echo $fingerprints)"
