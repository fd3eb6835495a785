proc main {} {
    set i 0
    set s 0
    while {$i < 1000000} {
        incr i
        set s [expr {$s + ($i % 7) * 2}]
    }
    puts $s
}
main
