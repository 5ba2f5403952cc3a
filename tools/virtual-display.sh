#!/usr/bin/env bash
# Runs a program on an invisible virtual display of its own (Xvfb, 1280 x
# 1024 at 96 dpi), for `make run` where there is no display:
#
#   tools/virtual-display.sh PROGRAM [ARGUMENT]...
#
# Unlike xvfb-run, it starts Xvfb in a session of its own, so that Ctrl+C in
# the terminal reaches the program alone: the program ends as its close box
# ends it, saving its prices, and only then does the display go. Only the
# user who started it may connect to the display (an X authority cookie).
set -euo pipefail
[ $# -ge 1 ] || { sed -n '2,10p' "$0" | sed 's/^# \{0,1\}//' >&2; exit 2; }
work=$(mktemp -d)
xvfb=
trap '[ -z "$xvfb" ] || kill "$xvfb" 2>/dev/null; rm -rf "$work"' EXIT
export XAUTHORITY=$work/Xauthority
touch "$XAUTHORITY"
cookie=$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')
# The server takes every cookie of its authority file, whatever the display
# number; the client looks its display's up once the number is known.
xauth -q add :0 . "$cookie"
setsid Xvfb -displayfd 3 -screen 0 1280x1024x24 -dpi 96 -nolisten tcp -auth "$XAUTHORITY" \
  3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
until [ -s "$work/display" ]; do
  kill -0 "$xvfb" 2>/dev/null || { cat "$work/xvfb.log" >&2; exit 1; }
  sleep 0.1
done
display=:$(head -n 1 "$work/display")
xauth -q add "$display" . "$cookie"
DISPLAY=$display "$@"
