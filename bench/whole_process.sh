#!/bin/sh
# What the user waits for, the whole process with its short waits, under a virtual X display
# (Xvfb, Qt's xcb platform, a window manager when openbox is there):
#  1. the program started on the largest document (10000 lines of 255 bytes) until its list
#     is painted and it has quit, beside the same menus, buttons and list from stock widgets
#     (stock_widget_floor) and an empty Qt Widgets window that paints once and quits,
#     interleaved, RUNS times each, with the medians and their ratios;
#  2. the commands timed from outside (screen_timer: keys and clicks by XTest, the screen
#     watched by XDamage), each in a new process on the largest document, by click, by
#     accelerator and by shortcut, beside the same openings in stock_widget_floor;
#  3. the open, a switch to the grid after a reload and a line order save as the user sees
#     them, the short waits on the program's own clock, in the benchmark program (beside its
#     memchr scan).
#
#   bench/whole_process.sh BUILD_DIR [RUNS]
#
# BUILD_DIR is configured with -DCELDO_BUILD_BENCH=ON (Release) and built. Needs xvfb-run
# (package xvfb), and for part 2 the XTest and Damage libraries (libxtst-dev, libxdamage-dev)
# at the build and openbox at the run. CELDO_PROGRAM=PATH times another build of the program
# with this build's tools (an earlier build beside this one).
# The processes are timed by bench/process_timer.cpp, not hyperfine: hyperfine runs all runs of
# one command before the next, and a shared machine's speed drifts between the two blocks.
set -eu

build=${1:?usage: $0 BUILD_DIR [RUNS]}
runs=${2:-21}
build=$(cd "$build" && pwd)
program=${CELDO_PROGRAM:-$build/celdo}

if [ "${CELDO_WHOLE_PROCESS_X:-}" != 1 ]; then
    command -v xvfb-run >/dev/null || { echo "xvfb-run is missing (apt-get install xvfb)" >&2; exit 1; }
    CELDO_WHOLE_PROCESS_X=1 exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$build" "$runs"
fi
export QT_QPA_PLATFORM=xcb

work=$(mktemp -d)
wm=
trap '[ -z "$wm" ] || kill "$wm" 2>/dev/null; rm -rf "$work"' EXIT
"$build/write_largest_document" "$work/largest.csv"
cp "$work/largest.csv" "$work/other.csv"

echo "== start until the list is painted and the program has quit ($runs interleaved runs each)"
CELDO_QUIT_AFTER_FIRST_PAINT=1 "$build/process_timer" "$runs" 3 \
    celdo -- "$program" "$work/largest.csv" -- \
    stock_widget_floor -- "$build/stock_widget_floor" "$work/largest.csv" -- \
    empty_qt_window -- "$build/empty_qt_window"

echo
if [ -x "$build/screen_timer" ] && command -v openbox >/dev/null; then
    # A copy of the program with a settings file of its own beside it: the questions are
    # asked (終了しますか on Esc), and the runs leave the build's settings alone.
    mkdir "$work/prog"
    cp "$program" "$work/prog/celdo"
    cp "$(dirname "$program")/CELDO.HLP" "$work/prog/" 2>/dev/null || cp "$build/CELDO.HLP" "$work/prog/"
    printf '[CloseDialogDisp]\r\nSet=1\r\n' >"$work/prog/celdo.INI"
    openbox >/dev/null 2>&1 &
    wm=$!
    sleep 1
    celdo="$work/prog/celdo $work/largest.csv"
    floor="$build/stock_widget_floor $work/largest.csv"
    # Where the buttons are, inside their windows: the main window's panel buttons lie 85
    # pixels apart under the menu bar (並順 the fourth, 表示 the seventh); 保存 is the line
    # order window's first button, 追加保存 the quote window's; いいえ the question's second.
    order=298,37 view=553,37
    rounds=$(( runs < 11 ? runs : 11 ))
    echo "== commands from the input to the screen settled, each in a new process ($rounds interleaved rounds)"
    # shellcheck disable=SC2086
    "$build/screen_timer" "$rounds" \
        grid-click "@first_grid_by_click(BtnDispChg)=click:main:$view" $celdo ";;" \
        grid-ctrl "@first_grid_by_Ctrl+R=key:ctrl+r" $celdo ";;" \
        grid-alt "@first_grid_by_Alt+R=key:alt+r" $celdo ";;" \
        order-click "@line_order_open_by_click=click:main:$order @line_order_save_by_click=click:top:50,12" $celdo ";;" \
        order-alt "@line_order_open_by_Alt+T=key:alt+t @line_order_save_by_Alt+S=key:alt+s" $celdo ";;" \
        ask "key:Escape @question_No_by_click=click:top:142,62 key:Escape @question_No_by_Alt+N=key:alt+n" $celdo ";;" \
        help "@help_first_opening_F1=key:F1 key:Escape @help_second_opening_F1=key:F1" $celdo ";;" \
        help-scroll "key:F1 @help_first_PageDown_after_F1=key:Next @help_later_PageDown=key:Next" $celdo ";;" \
        quote-click "key:alt+d @quote_window_open=key:k @quote_add_save_by_click=click:top:300,12" $celdo ";;" \
        quote-alt "key:alt+d key:k @quote_add_save_by_Alt+A=key:alt+a" $celdo ";;" \
        open "@open_dialog_on_10000_lines=key:ctrl+o type:$work/other.csv @open_in_a_new_process=key:Return" $celdo ";;" \
        floor-click "@floor_window_open_by_click=click:main:$order @floor_window_close_by_click=click:top:300,12" $floor ";;" \
        floor-alt "@floor_window_open_by_Alt+T=key:alt+t @floor_window_close_by_Alt+S=key:alt+s" $floor
    kill "$wm" 2>/dev/null || true
    wm=
    echo
else
    echo "(no screen_timer or no openbox: the commands from outside are left out)"
    echo
fi

echo "== commands as the user sees them, short waits included"
"$build/celdo_bench" --benchmark_filter='BM_MemchrScan|BM_WithWaits_' \
    --benchmark_repetitions="$runs" --benchmark_report_aggregates_only=true 2>&1 |
    grep -v 'propagateSizeHints'
