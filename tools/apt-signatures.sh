# Sourced by tools/apt-repository.sh and tools/apt-publish.sh: whether a
# suite's signed files would be taken by the desks, judged as apt judges
# them, against the keys the desks hold: those of the newest keyring package
# the suite itself lists, not those of the machine that signs.

# suite_keyring REPOSITORY SUITE OUT: writes to OUT the binary keyring inside
# the newest vantrel-archive-keyring the suite's indices list; fails, saying
# why, when they list none.
suite_keyring() {
  local repository=$1 suite=$2 out=$3 newest
  newest=$(cat "$repository/dists/$suite"/main/binary-*/Packages 2>/dev/null | awk '
    BEGIN { RS = "" } /(^|\n)Package: vantrel-archive-keyring\n/ {
      match($0, /\nVersion: [^\n]*/); version = substr($0, RSTART + 10, RLENGTH - 10)
      match($0, /\nFilename: [^\n]*/); print version, substr($0, RSTART + 11, RLENGTH - 11) }' \
    | while read -r version file; do
        if [ -z "${best:-}" ] || dpkg --compare-versions "$version" gt "$best"; then best=$version; echo "$file"; fi
      done | tail -n 1)
  if [ -z "$newest" ] || [ ! -f "$repository/$newest" ]; then
    echo "dists/$suite lists no vantrel-archive-keyring: no desk could tell whom to trust" >&2
    return 1
  fi
  dpkg-deb --fsys-tarfile "$repository/$newest" | tar -xO ./usr/share/keyrings/vantrel-archive-keyring.gpg > "$out"
  echo "$newest"
}

# verify_signed KEYRING INRELEASE RELEASE RELEASE_GPG: both signatures must
# carry at least one good signature by a key of KEYRING, none bad (gpgv, and
# sqv on the detached one where it is installed, as Debian 13's apt uses it).
verify_signed() {
  local keyring=$1 inrelease=$2 release=$3 detached=$4 status said
  for signed in "$inrelease" "$detached"; do
    if [ "$signed" = "$inrelease" ]; then
      status=$(gpgv --status-fd 1 --keyring "$keyring" "$signed" 2>/dev/null || true)
    else
      status=$(gpgv --status-fd 1 --keyring "$keyring" "$signed" "$release" 2>/dev/null || true)
    fi
    # apt takes a file with one good signature by a key it trusts, and none
    # bad; an expired or revoked key's signature (EXPKEYSIG, REVKEYSIG) is no GOODSIG.
    if ! grep -q '^\[GNUPG:\] GOODSIG ' <<< "$status" || grep -q '^\[GNUPG:\] BADSIG ' <<< "$status"; then
      said=$(sed -n 's/^\[GNUPG:\] \(NO_PUBKEY\|EXPKEYSIG\|REVKEYSIG\|BADSIG\|ERRSIG\) \([0-9A-F]*\).*/\1 \2/p' <<< "$status" | sort -u | tr '\n' ' ')
      echo "$(basename "$signed") carries no good signature by a key the desks trust (${said:-no signature})" >&2
      return 1
    fi
  done
  if command -v sqv >/dev/null && ! sqv --keyring "$keyring" "$detached" "$release" >/dev/null 2>&1; then
    echo "sqv rejects $(basename "$detached") with the keys the desks trust" >&2
    return 1
  fi
}

# valid_seconds INRELEASE: the seconds left before the signed Valid-Until.
valid_seconds() {
  local until
  until=$(sed -n 's/^Valid-Until: //p' "$1" | head -n 1)
  [ -n "$until" ] || { echo 0; return; }
  echo $(($(date -u -d "$until" +%s) - $(date -u +%s)))
}
