#!/usr/bin/env bash
# Publishes Debian packages in the vendor's apt repository, made with Debian's
# own apt-ftparchive and signed with the vendor's OpenPGP key:
#
#   tools/apt-repository.sh REPOSITORY KEY URL PACKAGE.deb...
#
# REPOSITORY  the repository's folder; made when missing. Packages already
#             there stay: each call adds versions, as a vendor publishes them.
# KEY         the signing key: its fingerprint or id in gpg's keyring
#             (GNUPGHOME), never a key kept in the tree.
# URL         where users will reach the folder (https://..., or file:/...),
#             written into the .sources file users install.
#
# Writes pool/main/<packages>, dists/stable/main/binary-<arch>/Packages(.gz),
# dists/stable/Release signed as InRelease and Release.gpg, and beside them
# vantrel.sources (deb822, with the public key in Signed-By) and
# vantrel-archive-keyring.asc (the public key alone).
set -euo pipefail
[ $# -ge 4 ] || { sed -n '2,18p' "$0" | sed 's/^# \{0,1\}//' >&2; exit 2; }
repository=$1 key=$2 url=$3
shift 3
for tool in apt-ftparchive gpg; do
  command -v "$tool" >/dev/null || { echo "apt-repository: $tool is missing (tools/install-deps.sh repository)" >&2; exit 1; }
done
gpg --batch --list-secret-keys "$key" >/dev/null 2>&1 \
  || { echo "apt-repository: no secret key $key in gpg's keyring${GNUPGHOME:+ $GNUPGHOME}" >&2; exit 1; }

suite=stable component=main
mkdir -p "$repository/pool/$component"
for deb in "$@"; do
  [ -f "$deb" ] || { echo "apt-repository: no package $deb (make package builds them)" >&2; exit 1; }
  cp "$deb" "$repository/pool/$component/"
done
cd "$repository"

architectures=$(for deb in pool/$component/*.deb; do dpkg-deb --field "$deb" Architecture; done | sort -u | tr '\n' ' ')
rm -rf "dists/$suite"
for arch in $architectures; do
  folder=dists/$suite/$component/binary-$arch
  mkdir -p "$folder"
  apt-ftparchive --arch "$arch" packages "pool/$component" > "$folder/Packages"
  gzip -9nkf "$folder/Packages"
done
apt-ftparchive \
  -o APT::FTPArchive::Release::Origin=Vantrel \
  -o APT::FTPArchive::Release::Label=Vantrel \
  -o APT::FTPArchive::Release::Suite=$suite \
  -o APT::FTPArchive::Release::Codename=$suite \
  -o "APT::FTPArchive::Release::Architectures=${architectures% }" \
  -o APT::FTPArchive::Release::Components=$component \
  -o "APT::FTPArchive::Release::Description=Vantrel, from Vantrel Inc." \
  release "dists/$suite" > Release.new
mv Release.new "dists/$suite/Release"
gpg --batch --yes --local-user "$key" --digest-algo SHA512 --clearsign \
    --output "dists/$suite/InRelease" "dists/$suite/Release"
gpg --batch --yes --local-user "$key" --digest-algo SHA512 --armor --detach-sign \
    --output "dists/$suite/Release.gpg" "dists/$suite/Release"

# The public key alone, and inside the .sources file (deb822 wants each line
# of a field's continuation indented, an empty one as " .").
gpg --batch --armor --export "$key" > vantrel-archive-keyring.asc
{
  echo "Types: deb"
  echo "URIs: $url"
  echo "Suites: $suite"
  echo "Components: $component"
  echo "Signed-By:"
  sed -e 's/^$/./' -e 's/^/ /' vantrel-archive-keyring.asc
} > vantrel.sources
echo "apt-repository: $(ls pool/$component | wc -l) packages in $(pwd), signed by $key"
