#!/bin/sh
# What the user waits for, the whole process with its short waits, under a virtual X display
# (Xvfb, Qt's xcb platform):
#  1. the program started on the largest document (10000 lines of 255 bytes) until its list
#     is painted and it has quit, beside an empty Qt Widgets window that paints once and quits,
#     interleaved, RUNS times each, with both medians and their ratio;
#  2. the open, the first switch to the grid and a line order save as the user sees them, the
#     short waits on the program's own clock, in the benchmark program (beside its memchr scan).
#
#   bench/whole_process.sh BUILD_DIR [RUNS]
#
# BUILD_DIR is configured with -DCELDO_BUILD_BENCH=ON and built. Needs xvfb-run (package xvfb).
# The processes are timed by bench/process_timer.cpp, not hyperfine: hyperfine runs all runs of
# one command before the next, and a shared machine's speed drifts between the two blocks.
set -eu

build=${1:?usage: $0 BUILD_DIR [RUNS]}
runs=${2:-21}
build=$(cd "$build" && pwd)

if [ "${CELDO_WHOLE_PROCESS_X:-}" != 1 ]; then
    command -v xvfb-run >/dev/null || { echo "xvfb-run is missing (apt-get install xvfb)" >&2; exit 1; }
    CELDO_WHOLE_PROCESS_X=1 exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$build" "$runs"
fi
export QT_QPA_PLATFORM=xcb

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/write_largest_document" "$work/largest.csv"

echo "== start until the list is painted and the program has quit ($runs interleaved runs each)"
CELDO_QUIT_AFTER_FIRST_PAINT=1 "$build/process_timer" "$runs" 3 \
    celdo -- "$build/celdo" "$work/largest.csv" -- \
    empty_qt_window -- "$build/empty_qt_window"

echo
echo "== commands as the user sees them, short waits included"
"$build/celdo_bench" --benchmark_filter='BM_MemchrScan|BM_WithWaits_' \
    --benchmark_repetitions="$runs" --benchmark_report_aggregates_only=true 2>&1 |
    grep -v 'propagateSizeHints'
