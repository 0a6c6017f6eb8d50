#!/bin/bash
# The program itself on a real X display, with a journal that cannot be written (its state
# folder is a file): a replacement's refill meets the journal's failure while its wait holds
# the user's input. The warning must come, take Return (first run) and a click on its button
# (second run), and the refill must end (the caption counts the lines again).
# Run by ctest under xvfb-run: journal_failure_box.sh CELDO SAMPLE.csv
set -u
celdo=$1
sample=$2
work=$(mktemp -d)
trap 'kill "$pid" 2>/dev/null; rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=xcb

# Polls until a visible window's name matches, for at most ten seconds; prints its id.
window() {
    timeout 10 xdotool search --sync --onlyvisible --name "$1" 2>/dev/null | head -1
}
# Polls until no visible window's name matches, for at most ten seconds (xdotool can wait
# for a window to come, not for one to go).
gone() {
    for _ in $(seq 100); do
        xdotool search --onlyvisible --name "$1" >/dev/null 2>&1 || return 0
        sleep 0.1
    done
    return 1
}

failures=0
for how in Return click; do
    : >"$work/state"
    cp "$sample" "$work/a.csv"
    XDG_STATE_HOME="$work/state" "$celdo" "$work/a.csv" &
    pid=$!
    main=$(window "全行数")
    if [ -z "$main" ]; then
        echo "$how: the main window did not come"
        exit 2
    fi
    xdotool windowfocus --sync "$main"
    xdotool key ctrl+h
    window "置換" >/dev/null
    xdotool type "1"
    xdotool key Tab
    xdotool type "9"
    xdotool key Return
    box=$(window "^警告$")
    if [ -z "$box" ]; then
        echo "$how: no warning about the journal"
        failures=$((failures + 1))
    else
        xdotool windowfocus --sync "$box"
        if [ "$how" = Return ]; then
            xdotool mousemove --window "$box" 20 20 key Return
        else
            # The box's one button, 中止, sits in its lower right corner.
            eval "$(xdotool getwindowgeometry --shell "$box")"
            xdotool mousemove $((X + WIDTH - 50)) $((Y + HEIGHT - 25)) click 1
        fi
        if gone "^警告$" && window "全行数" >/dev/null; then
            echo "$how: the warning was answered and the refill ended"
        else
            echo "$how: the warning took no input"
            failures=$((failures + 1))
        fi
    fi
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
done
exit $((failures == 0 ? 0 : 1))
