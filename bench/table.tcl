proc main {} {
    set rows {}
    set i 0
    while {$i < 100000} {
        incr i
        lappend rows [list $i "item[expr {$i % 10}]" [expr {($i % 100) * 3}]]
    }
    set total 0
    set matching 0
    foreach row $rows {
        set total [expr {$total + [lindex $row 2]}]
        if {[lindex $row 1] eq "item7"} { incr matching }
    }
    puts $total
    puts $matching
}
main
