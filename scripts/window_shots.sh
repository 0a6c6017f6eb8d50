#!/usr/bin/env bash
# Screenshots of every window of a built program under a virtual display, one fresh program
# per window, reached by its keys as a user reaches it:
#   scripts/window_shots.sh BUILD_DIR OUT_DIR [SCALE]
# Two builds are compared window by window with ImageMagick, e.g.
#   compare -metric AE before/record_view.png after/record_view.png null:
# (needs xvfb, xdotool and imagemagick; the blinking text cursor may differ between runs).
set -euo pipefail
build=$(cd "$1" && pwd)
out=$(mkdir -p "$2" && cd "$2" && pwd)
scale=${3:-1}
sample=$(cd "$(dirname "$0")/.." && pwd)/data/sample.csv

# name | file to open (or "-" for none) | keys, one xdotool key argument each
shots=(
  "main_list|$sample|"
  "main_grid|$sample|ctrl+r"
  "record_view|$sample|ctrl+v"
  "record_edit|$sample|ctrl+e"
  "zoom|$sample|ctrl+v ctrl+Return"
  "line_order|$sample|alt+d t"
  "item_settings|$sample|alt+d g"
  "merge|$sample|alt+d c"
  "quotes|$sample|alt+d k"
  "find|$sample|ctrl+f"
  "jump|$sample|ctrl+j"
  "new_file|-|alt+d n"
  "window_positions|$sample|alt+k f"
  "history_settings|$sample|alt+k h"
  "grid_settings|$sample|alt+k g"
  "options|$sample|alt+k o"
  "help|$sample|F1"
  "empty_start|-|"
)

run_all() {
  for shot in "${shots[@]}"; do
    IFS='|' read -r name file keys <<<"$shot"
    rm -f "$build/celdo.INI"
    args=()
    [ "$file" = "-" ] || args=("$file")
    QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR=$scale "$build/celdo" "${args[@]}" >/dev/null 2>&1 &
    pid=$!
    win=$(xdotool search --sync --onlyvisible --pid "$pid" | head -1)
    sleep 1
    xdotool windowfocus --sync "$win" 2>/dev/null || true
    for k in $keys; do
      xdotool key --clearmodifiers "$k"
      sleep 0.6
    done
    sleep 1
    import -window root "$out/$name.png"
    kill -9 "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  rm -f "$build/celdo.INI"
}

if [ -z "${DISPLAY:-}" ]; then
  size=$((1280 * scale))x$((1024 * scale))x24
  export -f run_all
  exec xvfb-run -a -s "-screen 0 $size" bash -c "$(declare -p shots build out scale); $(declare -f run_all); run_all"
fi
run_all
