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
#
# --until STAGE  stops after pool, by-hash or indices: what a copy cut off
#                there leaves behind (the upgrade test serves it to apt)
#
# A server reached by rsync: the same order, one rsync per stage (--include
# of that stage's files), without --delete.
set -euo pipefail
until=""
if [ "${1:-}" = "--until" ]; then until=$2; shift 2; fi
case "$until" in ""|pool|by-hash|indices) ;; *) echo "apt-publish: --until pool, by-hash or indices" >&2; exit 2;; esac
[ $# -eq 2 ] || { sed -n '2,18p' "$0" | sed 's/^# \{0,1\}//' >&2; exit 2; }
repository=$(cd "$1" && pwd)
mkdir -p "$2"
destination=$(cd "$2" && pwd)
[ -d "$repository/dists" ] || { echo "apt-publish: $repository holds no repository (make repository)" >&2; exit 1; }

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
