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
*)
    fail "unknown mode $mode"
    ;;
esac
rm -f "$images/$name"-*.png
echo "smoke $name: passed"
