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
#       history        (morvane) copied with prgTest into a folder whose "properties.ini"
#                      gives the geometry and a history: the window is drawn exactly there;
#                      Alt+F and the arrow keys run the TextExec entry, whose stringshow
#                      sub-window and panel line are seen; Ctrl+Q ends it, and the copy's
#                      "properties.ini" holds the entry on top
#       offScreen      (morvane) a "properties.ini" whose geometry lies on no screen and is
#                      far larger (x -999999, y 999999, 32767 x 32767): the window is drawn
#                      wholly on the screen, and the process's peak memory stays below
#                      400 MB (such a window would take gigabytes)
#       editCommand    (tarvik) a typed edit command a.prg opens the code editor on the file
#       sizeKept       (tarvik) over three starts the console's window keeps one size (each
#                      start saves it when a box takes the focus)
#       typedWhileBusy (tarvik) a line typed while a long command runs is dropped when it
#                      ends (never run, so never in the history); a line typed after runs
#       formOpen       (tarvik) a typed formopen("f.xml") opens the form's window; a word
#                      typed into its field and a click on its button, whose statement
#                      writes the field to a file, leave the word in that file
#       formEdit       (tarvik) a typed formedit("f.xml") opens the constructor window at three
#                      quarters of the screen, its designer showing the form; a click on its
#                      page "Модуль" shows the module editor, and a line typed there and
#                      Ctrl+S leave the module in the file; the two screens are kept as
#                      IMAGEDIR/tarvik-formEdit.png and IMAGEDIR/tarvik-formEditModule.png
#       stopRunaway    (tarvik) while a typed do of a program counting x for ever runs, the
#                      window repaints after a resize; Ctrl+Break stops it, and a line typed
#                      then runs with x kept
#       formStop       (tarvik) a form's button whose statement loops for ever is stopped by
#                      Ctrl+Break; the form's field then takes text, which its other button writes
#       closeWhileBusy (tarvik) the window's close asked for (WM_DELETE_WINDOW) while a long
#                      command runs: the question to stop it answers the keyboard (Return: no,
#                      the command goes on; then yes), and the exit question closes the window
#       others         the function smoke_MODE of a sourced file of modes (formModes.sh,
#                      workbenchModes.sh)
set -u
mode=$1 program=$2 grab=$3 images=$4
close=${5:-}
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

# ended WHAT: the program started last ends (20 s at most) after WHAT, with exit code 0.
ended() {
    for _ in $(seq 200); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -0 "$pid" 2>/dev/null && { "$grab" drawn "$images/$name-alive.png" 1; fail "$1 did not end the program; screen kept in $images/$name-alive.png"; }
    wait "$pid"
    code=$?
    pid=
    [ "$code" -eq 0 ] || fail "exit code $code"
}

# stop: ends the program started last.
stop() {
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    pid=
}

# Elements of a settings file in the typed JSON form: a number under its key, a value list.
number() { printf '{"p": "%s","v": {"t": "NUM","vP": "%s","v": "%s"}}' "$1" "$2" "$2"; }
list() { printf '{"t": "OBJ","tN": "VALUELIST","vP": "","v": [%s]}' "$1"; }
# boxFocus TITLE: the box titled TITLE (20 s at most) given the keyboard.
boxFocus() {
    local box=
    for _ in $(seq 200); do
        box=$(xdotool search --onlyvisible --name "^$1\$" | head -1)
        [ -n "$box" ] && break
        sleep 0.1
    done
    [ -n "$box" ] || { "$grab" drawn "$images/$name-noBox.png" 1; fail "no box titled $1; screen kept in $images/$name-noBox.png"; }
    xdotool windowfocus --sync "$box"
}

# answer TITLE KEYS: the box titled TITLE given the keyboard and the keys.
answer() {
    boxFocus "$1"
    xdotool key "$2"
}

typeLine() {
    command -v xdotool >/dev/null || fail "xdotool is missing (tools/dev installs it)"
    xdotool type --delay 150 "$1"
    see drawn typed
    xdotool key Return
}

# formTyped BUILTIN STEP TITLE: a form file f.xml named "smoke" (a field and a button that
# writes it to written.txt) in tarvik's folder, BUILTIN("f.xml") typed, its window seen at
# STEP by its title (the regular expression TITLE); window holds its id.
formTyped() {
    cat >"$work/f.xml" <<'FORM'
<?xml version="1.0" encoding="UTF-8"?>
<FormMd>
 <Form Name="smoke" w="400" h="320">
  <Widgets>
   <Widget WidgetType="Edit" Type="Строка" Len="10" Dec="0" Unlimited="0" Multiline="0" Identifier="WORD" Formula="" x="20" y="50" w="300" h="80"/>
   <Widget WidgetType="Button" Identifier="" Caption="Write" Formula="STRINGAPPENDTOFILE(WORD, 'written.txt')" x="20" y="200" w="300" h="80"/>
  </Widgets>
 </Form>
 <Module>WORD = "";</Module>
</FormMd>
FORM
    start
    see drawn window
    typeLine "$1(\"f.xml\")"
    see window "$2" typed
    window=$(xdotool search --sync --onlyvisible --name "$3" | head -1)
    [ -n "$window" ] || fail "no window for $1"
}

. "$(dirname "$0")/formModes.sh"
. "$(dirname "$0")/workbenchModes.sh"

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
history)
    cp "$program" "$work/" && cp -r "$(dirname "$program")/prgTest" "$work/" || fail "copying the program failed"
    program=$work/$(basename "$program")
    printf '? "smoke line";\nstringshow("x");\n' >"$work/smoke.prg"
    : >"$work/notes.txt"
    entry() { printf '{"p": "%s","v": {"t": "STR","vP": "%s","v": "%s"}}' "$1" "$2" "$2"; }
    geometry=$(list "$(number x 40),$(number y 30),$(number width 700),$(number height 500)")
    history=$(list "$(entry TextEdit "$work/notes.txt"),$(entry TextExec "$work/smoke.prg")")
    list "{\"p\": \"MainWindow\",\"v\": $(list "{\"p\": \"geometry\",\"v\": $geometry},$(number isMaximized 0)")},{\"p\": \"FileHistory\",\"v\": $history}" >"$work/properties.ini"
    command -v xdotool >/dev/null || fail "xdotool is missing (tools/dev installs it)"
    start
    "$grab" mdi "$images/$name-layout.png" 20 40 30 700 500 || fail "the window was not seen at its geometry; screen kept in $images/$name-layout.png"
    # Without a window manager the window gets the keyboard only when given it.
    window=$(xdotool search --name '^morvane$' | head -1)
    [ -n "$window" ] || fail "no window titled morvane"
    xdotool windowfocus --sync "$window"
    # Alt+Ф opens "&Файл" on "&Создать": Open, the two test commands, the TextEdit entry, the
    # TextExec entry.
    xdotool key --delay 300 alt+Cyrillic_ef Down Down Down Down Down Return
    see window subWindow layout
    "$grab" mdiText "$images/$name-panelLine.png" 20 40 30 700 500 || fail "no panel line; screen kept in $images/$name-panelLine.png"
    xdotool key ctrl+q
    ended Ctrl+Q
    first=$(grep -o '"p": "[A-Za-z]*","v": {"t": "STR","vP": "[^"]*"' "$work/properties.ini" | head -1)
    smoke=$work/smoke.prg
    [ "$first" = "\"p\": \"TextExec\",\"v\": {\"t\": \"STR\",\"vP\": \"$smoke\"" ] ||
        fail "the entry is not on top: $(cat "$work/properties.ini")"
    grep -q '"p": "MainWindow"' "$work/properties.ini" || fail "no geometry saved: $(cat "$work/properties.ini")"
    ;;
offScreen)
    geometry=$(list "$(number x -999999),$(number y 999999),$(number width 32767),$(number height 32767)")
    list "{\"p\": \"MainWindow\",\"v\": $(list "{\"p\": \"geometry\",\"v\": $geometry},$(number isMaximized 0)")}" >"$work/properties.ini"
    cp "$program" "$work/" || fail "copying the program failed"
    program=$work/$(basename "$program")
    command -v xdotool >/dev/null || fail "xdotool is missing (tools/dev installs it)"
    start
    see drawn window
    eval "$(xdotool search --name '^morvane$' getwindowgeometry --shell | grep -E '^(X|Y|WIDTH|HEIGHT)=')"
    [ "$X" -ge 0 ] && [ "$Y" -ge 0 ] && [ $((X + WIDTH)) -le 1024 ] && [ $((Y + HEIGHT)) -le 768 ] ||
        fail "the window lies at $X $Y, $WIDTH x $HEIGHT, not on the 1024 x 768 screen"
    peak=$(awk '/^VmHWM:/ {print $2}' "/proc/$pid/status")
    [ -n "$peak" ] && [ "$peak" -lt 409600 ] || fail "peak memory ${peak} kB"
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
        eval "$(xdotool search --sync --onlyvisible --name ' tarvik$' getwindowgeometry --shell | grep -E '^(WIDTH|HEIGHT)=')"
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
    # The command may still be ending when its file appears, and keys typed until it has
    # ended are dropped: the line is typed again until it runs.
    for _ in $(seq 10); do
        xdotool type --delay 50 'x2 = 6'
        xdotool key Return
        for _ in $(seq 30); do grep -qx 'x2 = 6' "$work/console_history.log" && break 2; sleep 0.1; done
    done
    grep -qx 'x2 = 6' "$work/console_history.log" || fail "a line typed after the command did not run"
    grep -q 'x1' "$work/console_history.log" && fail "the line typed while the command ran was run after it"
    ;;
formOpen)
    # The form window's toolbar pushes the form down by some 30 px: the field and the
    # button are tall enough to be hit wherever it ends.
    formTyped formopen formShown 'smoke$'
    xdotool windowfocus --sync "$window"
    xdotool mousemove --sync --window "$window" 150 120 click 1
    xdotool type --delay 50 'smoke'
    xdotool key Return
    xdotool mousemove --sync --window "$window" 150 270 click 1
    for _ in $(seq 200); do grep -qx smoke "$work/written.txt" 2>/dev/null && break; sleep 0.1; done
    grep -qx smoke "$work/written.txt" 2>/dev/null ||
        fail "the button's statement did not write the typed word: $(cat "$work/written.txt" 2>&1)"
    ;;
stopRunaway)
    printf 'x = 1; STRINGAPPENDTOFILE("s", "started.txt"); WHILE TRUE DO x = x + 1; ENDDO;\n' >"$work/spin.prg"
    start
    see drawn window
    typeLine 'do spin.prg'
    waitFor "$work/started.txt" "the runaway program did not start"
    window=$(xdotool search --onlyvisible --name ' tarvik$' | head -1)
    [ -n "$window" ] || fail "no console window"
    "$grab" drawn "$images/$name-running.png" 5
    xdotool windowsize --sync "$window" 1000 740
    see changed resized running
    xdotool windowfocus --sync "$window"
    xdotool key ctrl+Pause
    for _ in $(seq 10); do
        xdotool type --delay 50 'STRINGAPPENDTOFILE(STRING(1+1) + " " + STRING(x > 1) + CHR(10), "sum.txt")'
        xdotool key Return
        for _ in $(seq 50); do [ -s "$work/sum.txt" ] && break; sleep 0.1; done
        [ -s "$work/sum.txt" ] && break
    done
    [ -s "$work/sum.txt" ] || fail "no line ran after Ctrl+Break"
    read -r sum bigger <"$work/sum.txt" # the first line: a retyped line may have run too
    [ "$sum" = 2 ] || fail "1+1 gave $(cat "$work/sum.txt")"
    [ "$bigger" = ИСТИНА ] || fail "x was lost: $(cat "$work/sum.txt")"
    ;;
formStop)
    printf 'STRINGAPPENDTOFILE("s", "started.txt"); WHILE TRUE DO i = 1; ENDDO;\n' >"$work/loop.prg"
    cat >"$work/f.xml" <<'FORM'
<?xml version="1.0" encoding="UTF-8"?>
<FormMd>
 <Form Name="smoke" w="400" h="420">
  <Widgets>
   <Widget WidgetType="Edit" Type="Строка" Len="10" Dec="0" Unlimited="0" Multiline="0" Identifier="WORD" Formula="" x="20" y="50" w="300" h="80"/>
   <Widget WidgetType="Button" Identifier="" Caption="Loop" Formula="DO loop.prg" x="20" y="170" w="300" h="80"/>
   <Widget WidgetType="Button" Identifier="" Caption="Write" Formula="STRINGAPPENDTOFILE(WORD, 'written.txt')" x="20" y="300" w="300" h="80"/>
  </Widgets>
 </Form>
 <Module>WORD = "";</Module>
</FormMd>
FORM
    start
    see drawn window
    typeLine 'formopen("f.xml")'
    see window formShown typed
    window=$(xdotool search --sync --onlyvisible --name 'smoke$' | head -1)
    [ -n "$window" ] || fail "no window for the form"
    xdotool windowfocus --sync "$window"
    xdotool mousemove --sync --window "$window" 150 240 click 1
    waitFor "$work/started.txt" "the looping button did not start"
    xdotool key ctrl+Pause
    for _ in $(seq 40); do
        xdotool mousemove --sync --window "$window" 150 120 click 1
        xdotool key ctrl+a BackSpace
        xdotool type --delay 50 'after'
        xdotool key Return
        xdotool mousemove --sync --window "$window" 150 370 click 1
        grep -qx after "$work/written.txt" 2>/dev/null && break
        sleep 0.5
    done
    grep -qx after "$work/written.txt" 2>/dev/null ||
        fail "the form took no text after the stop: $(cat "$work/written.txt" 2>&1)"
    ;;
closeWhileBusy)
    [ -n "$close" ] || fail "windowClose not given"
    printf 'STRINGAPPENDTOFILE("s", "started.txt"); WHILE NOT FILEEXIST("go.txt") DO i = 1; ENDDO; STRINGAPPENDTOFILE("d", "done.txt");\n' >"$work/long.prg"
    start
    see drawn window
    typeLine 'do long.prg'
    waitFor "$work/started.txt" "the long command did not start"
    window=$(xdotool search --onlyvisible --name ' tarvik$' | head -1)
    [ -n "$window" ] || fail "no console window"
    "$close" "$window" || fail "the close could not be asked for"
    answer "Выполняется программа" alt+n # no: the command goes on
    sleep 1
    kill -0 "$pid" 2>/dev/null || fail "the program ended on a refused close"
    [ -e "$work/done.txt" ] && fail "the command ended on a refused close"
    "$close" "$window" || fail "the close could not be asked for again"
    answer "Выполняется программа" alt+y # yes: the command stops, then the exit question
    answer "Выход" alt+y
    for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -0 "$pid" 2>/dev/null && { "$grab" drawn "$images/$name-dead.png" 1; fail "the window did not close; screen kept in $images/$name-dead.png"; }
    wait "$pid"
    pid=
    [ -e "$work/done.txt" ] && fail "the command was not stopped"
    ;;
formEdit)
    formTyped formedit constructorShown 'f\.xml'
    "$grab" drawn "$images/$name.png" 5
    eval "$(xdotool getwindowgeometry --shell "$window" | grep -E '^(WIDTH|HEIGHT)=')"
    [ "${WIDTH}x${HEIGHT}" = 768x576 ] || fail "the window is ${WIDTH}x${HEIGHT}, not three quarters of 1024x768"
    xdotool windowfocus --sync "$window"
    # The pages' tabs lie along the bottom edge: "Диалог", then "Модуль" at some 110 px.
    xdotool mousemove --sync --window "$window" 112 $((HEIGHT - 15)) click 1
    see changed moduleShown constructorShown
    # A click below the module's one line puts the cursor at its end.
    xdotool mousemove --sync --window "$window" 300 300 click 1
    xdotool type --delay 50 ' y = 2;'
    xdotool key ctrl+s
    for _ in $(seq 200); do grep -q '<Module>WORD = ""; y = 2;</Module>' "$work/f.xml" && break; sleep 0.1; done
    grep -q '<Module>WORD = ""; y = 2;</Module>' "$work/f.xml" || fail "Ctrl+S did not save the typed module: $(cat "$work/f.xml")"
    grep -q 'Caption="Write"' "$work/f.xml" || fail "the saved form lost its button: $(cat "$work/f.xml")"
    "$grab" drawn "$images/${name}Module.png" 5
    ;;
*)
    declare -F "smoke_$mode" >/dev/null || fail "unknown mode $mode"
    "smoke_$mode"
    ;;
esac
rm -f "$images/$name"-*.png
echo "smoke $name: passed"
