proc main {} {
    set s ""
    set i 0
    while {$i < 20000} {
        append s [expr {$i % 10}]
        incr i
    }
    puts [string length $s]
    puts [string range $s 0 11]
}
main
