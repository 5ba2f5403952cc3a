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
# them: vantrel-archive-keyring.asc (the public keys of the newest keyring
# package, made from keys/) and vantrel-archive-keyring_<codename>.deb, the
# newest keyring package of each release under a name that does not change,
# which users download first. Debug symbols (-dbgsym) are left out: the
# desks have no use for them. tools/apt-publish.sh copies the folder to the
# web server.
#
# A suite is signed into new names, and its signatures must verify against
# the keys of the newest keyring package it lists, as the desks hold them,
# before they replace the last ones: a key the desks do not trust, or a
# signing run that fails (a locked key, an expired one), leaves the last good
# signature in place and ends with an error.
set -euo pipefail
[ $# -ge 2 ] || { sed -n '2,35p' "$0" | sed 's/^# \{0,1\}//' >&2; exit 2; }
repository=$1
read -r -a keys <<< "${2//,/ }"
shift 2
for tool in apt-ftparchive gpg gpgv; do
  command -v "$tool" >/dev/null || { echo "apt-repository: $tool is missing (tools/install-deps.sh repository)" >&2; exit 1; }
done
[ ${#keys[@]} -gt 0 ] || { echo "apt-repository: no signing key" >&2; exit 2; }
for key in "${keys[@]}"; do
  gpg --batch --list-secret-keys "$key" >/dev/null 2>&1 \
    || { echo "apt-repository: no secret key $key in gpg's keyring${GNUPGHOME:+ $GNUPGHOME}" >&2; exit 1; }
done

# shellcheck source=tools/apt-signatures.sh
. "$(dirname "$0")/apt-signatures.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

component=main
# Debian's releases by number, and the suite that an older source file names.
declare -A codenames=([12]=bookworm [13]=trixie)
legacy_suite=stable legacy_release=12

mkdir -p "$repository/pool/$component"
for deb in "$@"; do
  [ -f "$deb" ] || { echo "apt-repository: no package $deb (make package builds them)" >&2; exit 1; }
  case "$(basename "$deb")" in *-dbgsym_*) echo "apt-repository: $(basename "$deb") left out (debug symbols)"; continue;; esac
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
    /^Package: [^\n]*-dbgsym\n/ { next }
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
  if [ "$listed" -eq 0 ]; then rm -rf "dists/$suite"; continue; fi
  # apt-ftparchive lists a Release it finds in the suite: the last one waits
  # outside meanwhile, and is back before anything is signed.
  dir=dists/$suite
  rm -f "$dir"/*.new
  if [ -f "$dir/Release" ]; then mv "$dir/Release" "$work/Release.last"; fi
  made=0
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
    release "$dir" > "$work/Release.new" || made=$?
  if [ -f "$work/Release.last" ]; then mv "$work/Release.last" "$dir/Release"; fi
  [ "$made" -eq 0 ] || { echo "apt-repository: apt-ftparchive failed on $dir" >&2; exit 1; }
  mv "$work/Release.new" "$dir/Release.new"
  if ! gpg --batch --yes "${signers[@]}" --digest-algo SHA512 --clearsign \
         --output "$dir/InRelease.new" "$dir/Release.new" \
     || ! gpg --batch --yes "${signers[@]}" --digest-algo SHA512 --armor --detach-sign \
         --output "$dir/Release.gpg.new" "$dir/Release.new"; then
    rm -f "$dir"/*.new
    echo "apt-repository: signing $dir failed; its last signed Release stays (a key that needs a passphrase" \
         "needs it without a terminal: docs/packaging.md)" >&2
    exit 1
  fi
  if ! keyring_deb=$(suite_keyring . "$suite" "$work/keyring.gpg") \
     || ! verify_signed "$work/keyring.gpg" "$dir/InRelease.new" "$dir/Release.new" "$dir/Release.gpg.new"; then
    rm -f "$dir"/*.new
    echo "apt-repository: $dir is not signed by a key of its newest keyring package ${keyring_deb:-}" \
         "(signed by ${keys[*]}): desks would refuse it; its last signed Release stays" >&2
    exit 1
  fi
  # InRelease, which apt asks for first, is replaced last.
  mv "$dir/Release.new" "$dir/Release"
  mv "$dir/Release.gpg.new" "$dir/Release.gpg"
  mv "$dir/InRelease.new" "$dir/InRelease"
  echo "apt-repository: dists/$suite: $listed packages for Debian $release"
done

# Each release's newest keyring package, and the public keys it carries,
# those the desks trust.
newest_keys=""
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
  if [ -n "$newest" ] && { [ -z "$newest_keys" ] || dpkg --compare-versions "${newest_version%~deb*}" gt "${newest_keys_version%~deb*}"; }; then
    newest_keys=$newest newest_keys_version=$newest_version
  fi
done
if [ -n "$newest_keys" ]; then
  dpkg-deb --fsys-tarfile "$newest_keys" | tar -xO ./usr/share/keyrings/vantrel-archive-keyring.gpg > "$work/newest.gpg"
  mkdir -m 700 "$work/gnupg"
  gpg --batch --homedir "$work/gnupg" --no-default-keyring --keyring "$work/newest.gpg" --armor --export \
    > vantrel-archive-keyring.asc.new
  mv vantrel-archive-keyring.asc.new vantrel-archive-keyring.asc
fi
echo "apt-repository: $(ls pool/$component | wc -l) packages in $(pwd), signed by ${keys[*]}"
