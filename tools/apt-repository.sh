#!/usr/bin/env bash
# Publishes Debian packages in the vendor's apt repository, made with Debian's
# own apt-ftparchive and signed with the vendor's OpenPGP key or keys:
#
#   tools/apt-repository.sh REPOSITORY KEYS [PACKAGE.deb...]
#
# REPOSITORY  the repository's folder; made when missing. Packages already
#             there stay: each call adds versions, as a vendor publishes them.
#             Without packages the call signs the indices again with fresh
#             dates (a repository must be re-signed before its Valid-Until).
# KEYS        the signing keys, fingerprints in gpg's keyring (GNUPGHOME),
#             separated by spaces or commas, never keys kept in the tree.
#             Each signs every index: while a key is rotated, old and new
#             sign together, and clients that trust either accept them.
#
# A package goes to the suite of the Debian release it was built for, which
# its version names (~deb12: bookworm, ~deb13: trixie; a version without it
# was built for Debian 12, before each release had its own build). Writes
# pool/main/<packages>, and for each suite dists/<codename>/ with
# main/binary-<arch>/Packages(.gz) and their by-hash/ copies, and its Release
# (valid for VALID_DAYS, 10 unless the environment says otherwise) signed as
# InRelease and Release.gpg; dists/stable/ is Debian 12's suite again, for
# the source files that named it before the suites had codenames. Beside
# them: vantrel-archive-keyring.asc (the signing keys' public parts) and
# vantrel-archive-keyring_<codename>.deb, the newest keyring package of each
# release under a name that does not change, which users download first.
# tools/apt-publish.sh copies the folder to the web server.
set -euo pipefail
[ $# -ge 2 ] || { sed -n '2,27p' "$0" | sed 's/^# \{0,1\}//' >&2; exit 2; }
repository=$1
read -r -a keys <<< "${2//,/ }"
shift 2
for tool in apt-ftparchive gpg; do
  command -v "$tool" >/dev/null || { echo "apt-repository: $tool is missing (tools/install-deps.sh repository)" >&2; exit 1; }
done
[ ${#keys[@]} -gt 0 ] || { echo "apt-repository: no signing key" >&2; exit 2; }
for key in "${keys[@]}"; do
  gpg --batch --list-secret-keys "$key" >/dev/null 2>&1 \
    || { echo "apt-repository: no secret key $key in gpg's keyring${GNUPGHOME:+ $GNUPGHOME}" >&2; exit 1; }
done

component=main
# Debian's releases by number, and the suite that an older source file names.
declare -A codenames=([12]=bookworm [13]=trixie)
legacy_suite=stable legacy_release=12

mkdir -p "$repository/pool/$component"
for deb in "$@"; do
  [ -f "$deb" ] || { echo "apt-repository: no package $deb (make package builds them)" >&2; exit 1; }
  release=$(dpkg-deb --field "$deb" Version | sed -n 's/.*~deb\([0-9]\+\).*/\1/p')
  [ -n "${codenames[${release:-$legacy_release}]:-}" ] \
    || { echo "apt-repository: $deb is built for Debian $release, which has no suite here" >&2; exit 1; }
  # Clients that listed a version keep its checksum: the same version with
  # other bytes would fail them with a Hash Sum mismatch.
  published=$repository/pool/$component/$(basename "$deb")
  if [ -f "$published" ] && ! cmp -s "$deb" "$published"; then
    echo "apt-repository: $(basename "$deb") is published already, with other bytes:" \
         "a new build needs a new version (a changelog entry)" >&2
    exit 1
  fi
  cp "$deb" "$repository/pool/$component/"
done
cd "$repository"
debs=(pool/$component/*.deb)
[ -e "${debs[0]}" ] || { echo "apt-repository: no package in $repository/pool/$component" >&2; exit 1; }

architectures=$(for deb in "${debs[@]}"; do dpkg-deb --field "$deb" Architecture; done | { grep -vx all || true; } | sort -u | tr '\n' ' ')
architectures=${architectures% }
[ -n "$architectures" ] || architectures=$(dpkg --print-architecture)

# The stanzas of a Packages index whose version was built for Debian $1.
stanzas_for() {
  awk -v want="$1" -v legacy="$legacy_release" 'BEGIN { RS = ""; ORS = "\n\n" }
    { release = legacy
      if (match($0, /\nVersion: [^\n]*~deb[0-9]+/)) { v = substr($0, RSTART, RLENGTH); sub(/.*~deb/, "", v); release = v }
      if (release == want) print }'
}

# Each suite: its indices, their by-hash copies (apt-ftparchive keeps the last
# few, so that a client holding an older Release still finds the files it
# names), its Release, signed.
signers=()
for key in "${keys[@]}"; do signers+=(--local-user "$key"); done
suites=()
for release in "${!codenames[@]}"; do
  suites+=("${codenames[$release]}:$release:${codenames[$release]}")
done
suites+=("$legacy_suite:$legacy_release:${codenames[$legacy_release]}")
for entry in "${suites[@]}"; do
  IFS=: read -r suite release codename <<< "$entry"
  listed=0
  for arch in $architectures; do
    folder=dists/$suite/$component/binary-$arch
    mkdir -p "$folder"
    apt-ftparchive --arch "$arch" packages "pool/$component" 2>/dev/null | stanzas_for "$release" > "$folder/Packages.new"
    mv "$folder/Packages.new" "$folder/Packages"
    gzip -9nkf "$folder/Packages"
    listed=$((listed + $(grep -c '^Package: ' "$folder/Packages" || true)))
  done
  # The last signed files go first: apt-ftparchive would list them in the new Release.
  rm -f "dists/$suite/Release" "dists/$suite/InRelease" "dists/$suite/Release.gpg"
  if [ "$listed" -eq 0 ]; then rm -rf "dists/$suite"; continue; fi
  apt-ftparchive \
    -o APT::FTPArchive::DoByHash=true \
    -o APT::FTPArchive::MD5=false -o APT::FTPArchive::SHA1=false \
    -o APT::FTPArchive::Release::ValidTime=$(( ${VALID_DAYS:-10} * 86400 )) \
    -o APT::FTPArchive::Release::Origin=Vantrel \
    -o APT::FTPArchive::Release::Label=Vantrel \
    -o "APT::FTPArchive::Release::Suite=$suite" \
    -o "APT::FTPArchive::Release::Codename=$codename" \
    -o "APT::FTPArchive::Release::Architectures=$architectures" \
    -o APT::FTPArchive::Release::Components=$component \
    -o "APT::FTPArchive::Release::Description=Vantrel for Debian $release, from Vantrel Inc." \
    release "dists/$suite" > Release.new
  mv Release.new "dists/$suite/Release"
  gpg --batch --yes "${signers[@]}" --digest-algo SHA512 --clearsign \
      --output "dists/$suite/InRelease.new" "dists/$suite/Release"
  gpg --batch --yes "${signers[@]}" --digest-algo SHA512 --armor --detach-sign \
      --output "dists/$suite/Release.gpg" "dists/$suite/Release"
  mv "dists/$suite/InRelease.new" "dists/$suite/InRelease"
  echo "apt-repository: dists/$suite: $listed packages for Debian $release"
done

# The keys' public parts, and each release's newest keyring package.
gpg --batch --armor --export "${keys[@]}" > vantrel-archive-keyring.asc
for release in "${!codenames[@]}"; do
  newest="" newest_version=""
  for deb in pool/$component/vantrel-archive-keyring_*~deb"${release}"_all.deb; do
    [ -e "$deb" ] || continue
    version=$(dpkg-deb --field "$deb" Version)
    if [ -z "$newest" ] || dpkg --compare-versions "$version" gt "$newest_version"; then
      newest=$deb newest_version=$version
    fi
  done
  [ -z "$newest" ] || cp "$newest" "vantrel-archive-keyring_${codenames[$release]}.deb"
done
echo "apt-repository: $(ls pool/$component | wc -l) packages in $(pwd), signed by ${keys[*]}"
