#!/usr/bin/env bash
# Prints the Debian archive this machine's apt uses (the first in its
# sources, one-line or deb822), or Debian's own where none is named: the
# archive the systems made with debootstrap and the toolkit's source come from.
set -euo pipefail
mirror=$( (grep -rhsoE '^(URIs:|deb) +[^ ]+/debian/?( |$)' /etc/apt/sources.list /etc/apt/sources.list.d/ || true) \
         | head -n1 | awk '{print $2}')
echo "${mirror:-http://deb.debian.org/debian}"
