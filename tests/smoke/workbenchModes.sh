# Smoke mode of morvane as a workbench, sourced by smokeRun.sh (its helpers and variables
# in scope):
#   workbench      (morvane) a SQLite file made by the sqlite3 CLI is opened from the menu
#                  (Ctrl+Shift+O, its file dialog), a table browsed (Ctrl+Shift+B, the table
#                  chooser), "select count(*)" run in the SQL window (Ctrl+Shift+E,
#                  Ctrl+Enter); a program opened from the history is edited; Ctrl+Q asks to
#                  save the SQL text: Cancel keeps the program running and the file as it
#                  was; again, the SQL text is discarded and Save writes the program's file
#                  and ends the program. The screens of the grid and of the
#                  SQL result are kept as IMAGEDIR/morvane-workbench{Browse,Sql}.png

# typeInto TITLE TEXT: the window titled TITLE given the keyboard, TEXT typed and Return.
typeInto() {
    boxFocus "$1"
    xdotool type --delay 20 "$2"
    xdotool key Return
}

smoke_workbench() {
    command -v xdotool >/dev/null || fail "xdotool is missing (tools/dev installs it)"
    command -v sqlite3 >/dev/null || fail "sqlite3 is missing (tools/dev installs it)"
    sqlite3 "$work/shop.sqlite" "CREATE TABLE goods (id INTEGER PRIMARY KEY, name TEXT);
        CREATE INDEX byName ON goods (name);
        INSERT INTO goods (name) VALUES ('tea'), ('coffee'), ('milk');" || fail "sqlite3 failed"
    printf '? "old";\n' >"$work/edit.prg"
    cp "$program" "$work/" || fail "copying the program failed"
    program=$work/$(basename "$program")
    entry() { printf '{"p": "%s","v": {"t": "STR","vP": "%s","v": "%s"}}' "$1" "$2" "$2"; }
    geometry=$(list "$(number x 0),$(number y 0),$(number width 1000),$(number height 740)")
    list "{\"p\": \"MainWindow\",\"v\": $(list "{\"p\": \"geometry\",\"v\": $geometry},$(number isMaximized 0)")},{\"p\": \"FileHistory\",\"v\": $(list "$(entry TextEdit "$work/edit.prg")")}" >"$work/properties.ini"
    start
    see drawn window
    window=$(xdotool search --name '^morvane$' | head -1)
    [ -n "$window" ] || fail "no window titled morvane"
    xdotool windowfocus --sync "$window"
    xdotool key ctrl+shift+o
    typeInto "Открыть базу данных" "$work/shop.sqlite"
    see drawn opened
    xdotool windowfocus --sync "$window"
    xdotool key ctrl+shift+b
    answer "Выбор таблицы из БД dbMain" Return
    see window browse opened
    cp "$images/$name-browse.png" "$images/morvane-workbenchBrowse.png"
    xdotool windowfocus --sync "$window"
    xdotool key ctrl+shift+e
    see changed sqlWindow browse
    xdotool type --delay 20 'select count(*) from goods'
    xdotool key ctrl+Return
    see changed sqlResult sqlWindow
    cp "$images/$name-sqlResult.png" "$images/morvane-workbenchSql.png"
    # The File menu ("&Файл", Alt+Ф): New, Open, the two test commands, the Database entry,
    # the TextEdit entry.
    xdotool windowfocus --sync "$window"
    xdotool key --delay 300 alt+Cyrillic_ef Down Down Down Down Down Return
    see changed editor sqlResult
    xdotool type --delay 50 '? "new"; '
    # Ctrl+Q asks for the SQL window's text first: Cancel stops the whole close.
    xdotool key ctrl+q
    answer "Новый документ" Escape
    sleep 1
    kill -0 "$pid" 2>/dev/null || fail "Cancel did not keep the program running"
    grep -qx '? "old";' "$work/edit.prg" || fail "Cancel changed the file: $(cat "$work/edit.prg")"
    xdotool windowfocus --sync "$window"
    xdotool key ctrl+q
    boxFocus "Новый документ"
    xdotool key --delay 200 Tab space # Discard, the button after Save
    answer "$work/edit.prg" Return # Save, the default button
    ended Save
    grep -q '^? "new"; ? "old";$' "$work/edit.prg" || fail "Save did not write the edit: $(cat "$work/edit.prg")"
    [ -z "$(ls -A "$work/recovery" 2>/dev/null)" ] || fail "recovery copies left: $(ls "$work/recovery")"
}
