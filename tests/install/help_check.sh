#!/usr/bin/env bash
# Runs under xvfb-run: starts the installed program on the sample and opens its help.
set -euo pipefail
p=$1
export QT_QPA_PLATFORM=xcb
"$p/bin/celdo" "$p/share/celdo/sample.csv" &
pid=$!
trap 'kill $pid 2>/dev/null || true' EXIT

main=$(timeout 30 xdotool search --sync --onlyvisible --name 'sample\.csv' | head -n 1)
[ -n "$main" ] || { echo "no main window naming the sample"; exit 1; }
xdotool windowfocus --sync "$main"
# ﾍﾙﾌﾟ(&H), then ﾍﾙﾌﾟ表示(&C)
xdotool key --delay 200 alt+h c
help=$(timeout 30 xdotool search --sync --onlyvisible --name 'Celdo ﾍﾙﾌﾟ' | head -n 1) || true
if [ -z "$help" ]; then
  echo "the help window did not open; windows shown:"
  for w in $(xdotool search --onlyvisible --name '.' 2>/dev/null); do xdotool getwindowname "$w"; done
  exit 1
fi
echo "help window: $(xdotool getwindowname "$help")"
