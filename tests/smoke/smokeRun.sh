#!/usr/bin/env bash
# Smoke run of a GUI program under Xvfb, watched by screenGrab; the program is ended by
# its process id. A step that fails keeps its screen as a PNG in IMAGEDIR.
#   smokeRun.sh MODE PROGRAM SCREENGRAB IMAGEDIR
# MODE: window         the program starts and draws its window
#       console        (tarvik) the console is drawn: a black area with green prompt and
#                      gray banner text; its screen is kept as IMAGEDIR/tarvik-console.png
#       typedBox       (tarvik) a typed messagebox("Привет", 2) shows a box that closes itself
#       programRunBox  (tarvik) the same statement run as a program file (more than 1000
#                      arguments) shows the box, which closes itself, and the program ends
#       stringShow     (morvane) a typed stringshow("x") opens a sub-window
#       editCommand    (tarvik) a typed edit command a.prg opens the code editor on the file
#       sizeKept       (tarvik) over three starts the console's window keeps one size (each
#                      start saves it when a box takes the focus)
#       typedWhileBusy (tarvik) a line typed while a long command runs is dropped when it
#                      ends (never run, so never in the history); a line typed after runs
set -u
mode=$1 program=$2 grab=$3 images=$4
if [ -z "${SMOKE_UNDER_XVFB:-}" ]; then
    exec xvfb-run -a -s "-screen 0 1024x768x24" env SMOKE_UNDER_XVFB=1 bash "$0" "$@"
fi
export QT_QPA_PLATFORM=xcb
name=$(basename "$program")-$mode
work=$(mktemp -d)
export XDG_RUNTIME_DIR=$work
mkdir -p "$images"
pid=

finish() {
    [ -n "$pid" ] && kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
    rm -rf "$work"
}
trap finish EXIT

fail() {
    echo "smoke $name: $1"
    echo "--- program output:"
    cat "$work/out.txt" 2>/dev/null
    exit 1
}

# see GRABMODE STEP [BASESTEP]: waits (20 s at most) for the screen that the step expects.
see() {
    local base=
    [ $# -ge 3 ] && base="$images/$name-$3.png"
    "$grab" "$1" "$images/$name-$2.png" 20 $base || fail "step $2 not seen; screen kept in $images/$name-$2.png"
}

# The programs start in a folder of their own, which holds tarvik's history file (without
# it tarvik first says that the file is missing).
start() {
    : >"$work/console_history.log"
    (cd "$work" && exec "$program" "$@") >"$work/out.txt" 2>&1 &
    pid=$!
}

# waitFor FILE WHAT: waits (20 s at most) until the file exists.
waitFor() {
    for _ in $(seq 200); do [ -e "$1" ] && return 0; sleep 0.1; done
    fail "$2"
}

# stop: ends the program started last.
stop() {
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    pid=
}

typeLine() {
    command -v xdotool >/dev/null || fail "xdotool is missing (tools/dev installs it)"
    xdotool type --delay 150 "$1"
    see drawn typed
    xdotool key Return
}

case "$mode" in
window)
    start
    see drawn window
    ;;
console)
    start
    "$grab" console "$images/$name.png" 20 || fail "the console was not seen; screen kept in $images/$name.png"
    ;;
typedBox)
    start
    see drawn window
    typeLine 'messagebox("Привет", 2)'
    see window boxShown typed
    see changed boxClosed boxShown
    ;;
programRunBox)
    printf 'messagebox("Привет", 2);\n' >"$work/box.prg"
    start "$work/box.prg" $(printf 'x %.0s' $(seq 1000))
    see drawn boxShown
    for _ in $(seq 200); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -0 "$pid" 2>/dev/null && { "$grab" drawn "$images/$name-stillOpen.png" 1; fail "the box did not close itself; screen kept in $images/$name-stillOpen.png"; }
    wait "$pid"
    code=$?
    pid=
    [ "$code" -eq 0 ] || fail "exit code $code"
    ;;
stringShow)
    start
    see drawn window
    typeLine 'stringshow("x")'
    see window subWindow typed
    ;;
editCommand)
    printf 'процедура Пуск()\n  сообщить("x"); // remark\nконецпроцедуры\n' >"$work/a.prg"
    start
    see drawn window
    typeLine 'edit command a.prg'
    see window editorShown typed
    ;;
sizeKept)
    sizes=
    for n in 1 2 3; do
        start
        see drawn "start$n"
        eval "$(xdotool search --sync --onlyvisible --name '^console\(\)$' getwindowgeometry --shell | grep -E '^(WIDTH|HEIGHT)=')"
        sizes="$sizes ${WIDTH}x${HEIGHT}"
        rm -f "$work/localConsole.ini" # read at the start; written again when the box takes the focus
        typeLine 'messagebox("x", 1)'
        waitFor "$work/localConsole.ini" "start $n: localConsole.ini was not written"
        stop
    done
    set -- $sizes
    [ "$1" = "$2" ] && [ "$2" = "$3" ] || fail "the window's size changed over three starts:$sizes"
    ;;
typedWhileBusy)
    printf 'STRINGAPPENDTOFILE("s", "started.txt"); WHILE NOT FILEEXIST("go.txt") DO i = 1; ENDDO; STRINGAPPENDTOFILE("d", "done.txt");\n' >"$work/long.prg"
    start
    see drawn window
    typeLine 'do long.prg'
    waitFor "$work/started.txt" "the long command did not start"
    xdotool type --delay 50 'x1 = 5'
    xdotool key Return
    : >"$work/go.txt"
    waitFor "$work/done.txt" "the long command did not end"
    xdotool type --delay 50 'x2 = 6'
    xdotool key Return
    for _ in $(seq 200); do grep -qx 'x2 = 6' "$work/console_history.log" && break; sleep 0.1; done
    grep -qx 'x2 = 6' "$work/console_history.log" || fail "a line typed after the command did not run"
    grep -q 'x1' "$work/console_history.log" && fail "the line typed while the command ran was run after it"
    ;;
*)
    fail "unknown mode $mode"
    ;;
esac
rm -f "$images/$name"-*.png
echo "smoke $name: passed"
