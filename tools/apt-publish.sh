#!/usr/bin/env bash
# Copies the apt repository that tools/apt-repository.sh keeps to the folder
# the web server serves, in an order that keeps it whole for a client that
# updates meanwhile: the packages first, then the indices' by-hash copies,
# then the indices under their own names, and the signed Release files last,
# InRelease the very last. Until then clients see the previous Release,
# whose indices they fetch by hash and find unchanged; each file appears
# whole, by a rename. Nothing is removed at DESTINATION: older packages and
# by-hash copies stay for clients that have not updated yet.
#
#   tools/apt-publish.sh [--until STAGE] REPOSITORY DESTINATION
#   tools/apt-publish.sh --check DESTINATION
#
# --until STAGE  stops after pool, by-hash or indices: what a copy cut off
#                there leaves behind (the upgrade test serves it to apt)
# --check        copies nothing: checks the published suites as below, and
#                fails when any Valid-Until is less than a week away (a daily
#                cron job, whose mail is the warning)
#
# Nothing is copied unless every suite's InRelease carries a good signature
# by a key of the newest keyring package that suite lists, and its
# Valid-Until is at least three days away (MIN_VALID_DAYS): a desk would
# refuse the first, and the second would stop every desk's apt-get update
# with an error within days. A suite whose Valid-Until is less than a week
# away is published with a warning.
#
# A server reached by rsync: the same order, one rsync per stage (--include
# of that stage's files), without --delete.
set -euo pipefail
usage() { sed -n '2,31p' "$0" | sed 's/^# \{0,1\}//' >&2; exit 2; }
until="" check=""
if [ "${1:-}" = "--until" ]; then until=$2; shift 2; fi
if [ "${1:-}" = "--check" ]; then check=1; shift; [ $# -eq 1 ] || usage; fi
case "$until" in ""|pool|by-hash|indices) ;; *) echo "apt-publish: --until pool, by-hash or indices" >&2; exit 2;; esac
[ -n "$check" ] || [ $# -eq 2 ] || usage
command -v gpgv >/dev/null || { echo "apt-publish: gpgv is missing (tools/install-deps.sh repository)" >&2; exit 1; }
# shellcheck source=tools/apt-signatures.sh
. "$(dirname "$0")/apt-signatures.sh"
repository=$(cd "$1" && pwd)
[ -d "$repository/dists" ] || { echo "apt-publish: $repository holds no repository (make repository)" >&2; exit 1; }

# Each suite as the desks will judge it; the number of suites that fall short.
judge() {
  local folder=$1 suite dir left days failed=0 work
  work=$(mktemp -d)
  for dir in "$folder"/dists/*/; do
    dir=${dir%/} suite=$(basename "$dir")
    [ -f "$dir/Release" ] || continue
    if [ ! -f "$dir/InRelease" ] || [ ! -f "$dir/Release.gpg" ]; then
      echo "apt-publish: dists/$suite has no InRelease or Release.gpg (make repository-refresh signs it)" >&2
      failed=$((failed + 1)); continue
    fi
    if ! suite_keyring "$folder" "$suite" "$work/keyring.gpg" >/dev/null \
       || ! verify_signed "$work/keyring.gpg" "$dir/InRelease" "$dir/Release" "$dir/Release.gpg"; then
      echo "apt-publish: dists/$suite: the desks would refuse its signature" >&2
      failed=$((failed + 1)); continue
    fi
    left=$(valid_seconds "$dir/InRelease")
    days=$(awk -v s="$left" 'BEGIN { printf "%.1f", s / 86400 }')
    if [ "$left" -lt $(( ${MIN_VALID_DAYS:-3} * 86400 )) ]; then
      echo "apt-publish: dists/$suite is valid for $days more days, less than ${MIN_VALID_DAYS:-3}:" \
           "make repository-refresh signs it again" >&2
      failed=$((failed + 1))
    elif [ "$left" -lt $((7 * 86400)) ]; then
      echo "apt-publish: warning: dists/$suite is valid for $days more days only: re-sign it" \
           "(make repository-refresh, make publish) before every desk's apt-get update fails" >&2
      [ -z "$check" ] || failed=$((failed + 1))
    fi
  done
  rm -rf "$work"
  return "$failed"
}

if [ -n "$check" ]; then
  judge "$repository" || exit 1
  echo "apt-publish: $repository: every suite signed by a key the desks trust, valid for a week or more"
  exit 0
fi
judge "$repository" || { echo "apt-publish: nothing copied" >&2; exit 1; }
mkdir -p "$2"
destination=$(cd "$2" && pwd)

# Copies the files the find expression selects, each under a temporary name
# renamed into place; a file already there with the same bytes is left alone.
copy() {
  (cd "$repository" && find . -type f "$@" -print0) | while IFS= read -r -d '' file; do
    target=$destination/${file#./}
    if [ -f "$target" ] && cmp -s "$repository/$file" "$target"; then continue; fi
    mkdir -p "$(dirname "$target")"
    cp -p "$repository/$file" "$target.publishing"
    mv -f "$target.publishing" "$target"
  done
}
stage() {
  echo "apt-publish: $1"
  [ "$until" != "$1" ] || exit 0
}

copy -path './pool/*'
stage pool
copy -path './dists/*' -path '*/by-hash/*'
stage by-hash
copy -not -path './pool/*' -not -path '*/by-hash/*' -not -name Release -not -name Release.gpg -not -name InRelease
stage indices
copy -path './dists/*' \( -name Release -o -name Release.gpg \)
copy -path './dists/*' -name InRelease
echo "apt-publish: $repository copied to $destination"
