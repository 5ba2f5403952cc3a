#!/usr/bin/env bash
# Builds vantrel-archive-keyring, the package that keeps a machine's trust in
# Vantrel's apt repository: the repository's public keys in
# /usr/share/keyrings/vantrel-archive-keyring.gpg, and the apt source
# /etc/apt/sources.list.d/vantrel.sources (a conffile), which names the
# repository for one Debian release and trusts those keys for it alone, and
# /etc/apt/apt.conf.d/51vantrel-unattended-upgrades, which lets
# unattended-upgrades take the repository's updates, this package's too.
# vantrel Depends on it, so that every desk, one installed without
# recommended packages too, gets its updates and the next key: a rotation
# ships the next key in a new version of this package before the repository
# is signed with it.
#
# A source for the repository that an administrator wrote by hand (any file
# of sources.list.d, or lines of sources.list, naming URL) would conflict
# with the package's over Signed-By, and apt would then read no source at
# all: the package takes it over, moving the file to <name>.disabled, which
# apt skips, or commenting out its lines where the file names other
# repositories too. Removing the package disables its source
# (vantrel.sources.disabled), since the keyring it trusts is gone; purging
# removes it; installing it again restores it.
#
#   tools/archive-keyring-package.sh OUT_DIR CODENAME VERSION URL KEY.asc...
#
# CODENAME  the Debian release (bookworm, trixie) whose suite the source names;
#           the package's version gets its ~debN, as vantrel's does
# VERSION   the keyring's own version (make package: the date and time of
#           the newest commit to keys/, so that two on one day differ)
# URL       the repository's address
# KEY.asc   the public keys it carries, armoured
#
# Writes vantrel-archive-keyring_<VERSION>~debN_all.deb and its .changes,
# .buildinfo and build log into OUT_DIR.
set -euo pipefail
[ $# -ge 5 ] || { sed -n '2,33p' "$0" | sed 's/^# \{0,1\}//' >&2; exit 2; }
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
# Vantrel's apt repository, trusting the keys of the package
# vantrel-archive-keyring for it alone. Suites names this machine's Debian
# release: when the machine moves to the next one, change it with the
# system's own sources (or install that release's vantrel-archive-keyring).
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
cat > "$tree/51vantrel-unattended-upgrades" <<'CONF'
// unattended-upgrades takes Debian's origins alone unless told otherwise:
// without this, a desk left to it would never get Vantrel's updates, nor
// the keyring package that brings the repository's next key.
Unattended-Upgrade::Origins-Pattern { "origin=Vantrel,label=Vantrel"; };
CONF
cat > "$tree/debian/install" <<INSTALL
vantrel-archive-keyring.gpg usr/share/keyrings
vantrel.sources etc/apt/sources.list.d
51vantrel-unattended-upgrades etc/apt/apt.conf.d
INSTALL
# The repository's address as a pattern of what follows its scheme
# (https://host/path, file:/path, file:///path all name the same place),
# its dots and other special characters escaped for grep -E and awk.
address=$(printf '%s' "$url" | sed -e 's,^[A-Za-z+]*:/*,,' -e 's,/*$,,' -e 's,[.+?*$^(){}|],\\&,g')
# A source for the repository written by hand would conflict with the
# package's over Signed-By, and apt would then read no source at all, Debian's
# included. The package's own source takes its place: a file that names no
# other repository is moved to <name>.disabled, which apt skips without a
# word; in a file that does, only the entries naming this one are disabled.
# A source this package left disabled when it was removed comes back first,
# so that dpkg finds its conffile as it left it.
sed "s|@ADDRESS@|${address//\\/\\\\}|" > "$tree/debian/preinst" <<'PREINST'
#!/bin/sh
set -e
own=/etc/apt/sources.list.d/vantrel.sources
address='[A-Za-z+]+:/*@ADDRESS@/*([[:space:]]|$)'
names="^[^#]*$address"
export address
say() { echo "vantrel-archive-keyring: $*" >&2; }

# $1: a one-line-style file; disables the lines that name the repository.
disable_lines() {
  if [ "$1" != /etc/apt/sources.list ] && ! grep -Evq "$names|^[[:space:]]*(#|$)" "$1"; then
    mv -f "$1" "$1.disabled"
    say "$1 named this repository too: moved to $1.disabled, which apt does not read; $own takes its place"
  else
    sed -E -i "\\%$names%s%^%# disabled by vantrel-archive-keyring: %" "$1"
    say "$1 named this repository too: those lines are commented out; $own takes their place"
  fi
}
# $1: a deb822 file; disables the stanzas that name the repository.
disable_stanzas() {
  if awk 'BEGIN { RS = ""; other = 0 }
       { body = $0; gsub(/(^|\n)#[^\n]*/, "", body); if (body != "" && body !~ "URIs:[^\n]*" ENVIRON["address"]) other = 1 }
       END { exit !other }' "$1"; then
    awk 'BEGIN { RS = ""; ORS = "\n\n" }
      { if ($0 ~ "URIs:[^\n]*" ENVIRON["address"]) { gsub(/\nEnabled:[^\n]*/, ""); $0 = $0 "\nEnabled: no" } print }' \
      "$1" > "$1.vantrel-new"
    mv -f "$1.vantrel-new" "$1"
    say "$1 named this repository too: that entry is disabled (Enabled: no); $own takes its place"
  else
    mv -f "$1" "$1.disabled"
    say "$1 named this repository too: moved to $1.disabled, which apt does not read; $own takes its place"
  fi
}

case "$1" in
install|upgrade)
  if [ "$1" = install ] && [ -n "$2" ] && [ ! -e "$own" ] && [ -f "$own.disabled" ]; then
    mv "$own.disabled" "$own"
  fi
  for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources; do
    [ -f "$file" ] || continue
    if [ "$file" = "$own" ]; then
      # The package's own from an earlier install stays; on a first install
      # one written by hand in its place (the way before this package) goes.
      if [ "$1" = upgrade ] || [ -n "$2" ]; then continue; fi
      mv -f "$own" "$own.disabled"
      say "$own was written by hand: moved to $own.disabled, which apt does not read; the package's takes its place"
      continue
    fi
    # Another package's file is not the administrator's to take over.
    if dpkg-query -S "$file" >/dev/null 2>&1; then continue; fi
    grep -Eq "$names" "$file" || continue
    case "$file" in
      *.sources) disable_stanzas "$file" ;;
      *) disable_lines "$file" ;;
    esac
  done
  ;;
esac
#DEBHELPER#
PREINST
cat > "$tree/debian/postrm" <<'POSTRM'
#!/bin/sh
set -e
own=/etc/apt/sources.list.d/vantrel.sources
case "$1" in
# The keyring the source trusts is gone: left active, it would make every
# update warn that the keyring cannot be read.
remove)
  if [ -f "$own" ]; then mv -f "$own" "$own.disabled"; fi
  ;;
purge)
  rm -f "$own.disabled"
  ;;
esac
#DEBHELPER#
POSTRM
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
date=$(date -u -R -d "$(echo "$keyring_version" \
         | sed -n 's/^\([0-9]\{4\}\)\([0-9]\{2\}\)\([0-9]\{2\}\)\(\.\([0-9]\{2\}\)\([0-9]\{2\}\)\)\{0,1\}.*/\1-\2-\3 \5:\6 UTC/p' \
         | sed 's/ : UTC$/ 12:00 UTC/')" 2>/dev/null || date -u -R)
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
