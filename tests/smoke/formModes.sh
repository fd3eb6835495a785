# Smoke modes of the forms, sourced by smokeRun.sh (its helpers and variables in scope):
#   formSaveKey    (tarvik) a typed formedit("f.xml") opens the constructor; a click on the
#                  form's field, Right (the element moves by 1 px) and Ctrl+S with the focus
#                  on that field save form and module to f.xml, no dialog asked
#   formHugeSize   (tarvik) a typed formopen("big.xml") of a form 2147483647 px wide and
#                  30000 px high, its label as large, opens a window that the screen bounds:
#                  the process's peak memory stays under 400 MB

smoke_formSaveKey() {
    formTyped formedit constructorShown 'f\.xml'
    xdotool windowfocus --sync "$window"
    # The designer's sub-window sits at the page's top-left under its title bar: the field
    # (20, 50, 300 x 80 in the form) is hit at its middle.
    xdotool mousemove --sync --window "$window" 150 110 click 1
    xdotool key --delay 200 Right ctrl+s
    for _ in $(seq 200); do grep -q 'x="21" y="50"' "$work/f.xml" && break; sleep 0.1; done
    grep -q 'x="21" y="50"' "$work/f.xml" || fail "Ctrl+S on the field did not save the moved field: $(cat "$work/f.xml")"
    grep -q '<Module>WORD = "";</Module>' "$work/f.xml" || fail "the save dropped the module: $(cat "$work/f.xml")"
}

smoke_formHugeSize() {
    cat >"$work/big.xml" <<'FORM'
<?xml version="1.0" encoding="UTF-8"?>
<FormMd>
 <Form Name="big" w="2147483647" h="30000">
  <Widgets>
   <Widget WidgetType="Label" Identifier="" Caption="" Formula="'big'" x="0" y="0" w="2147483647" h="30000"/>
  </Widgets>
 </Form>
 <Module>BIG = 1;</Module>
</FormMd>
FORM
    start
    see drawn window
    typeLine 'formopen("big.xml")'
    see window formShown typed
    xdotool search --sync --onlyvisible --name 'big$' >/dev/null
    peak=$(awk '/^VmHWM:/ { print $2 }' "/proc/$pid/status")
    [ -n "$peak" ] || fail "no peak memory read for process $pid"
    [ "$peak" -lt 409600 ] || fail "the process's peak memory is ${peak} kB for the huge form"
}
