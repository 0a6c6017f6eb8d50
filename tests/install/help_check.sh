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

# Ctrl+F opens the find bar: the first Esc closes the bar, the window stays; the next Esc
# closes the window.
shown() { xdotool search --onlyvisible --name 'Celdo ﾍﾙﾌﾟ' >/dev/null 2>&1; }
xdotool windowfocus --sync "$help"
xdotool key --delay 300 ctrl+f Escape
sleep 1
shown || { echo "Esc in the help window's find bar closed the window"; exit 1; }
xdotool windowfocus --sync "$help"
xdotool key Escape
for _ in $(seq 1 40); do shown || break; sleep 0.25; done
if shown; then echo "Esc with the find bar closed left the help window open"; exit 1; fi
echo "help window: find bar opened by Ctrl+F and closed by Esc"
