// A recursion passing texts on: the towers of Hanoi of 20 discs, 1,048,575 moves, its three pegs
// named by texts.
FUNCTION hanoi(n, a, b, c)
    IF n = 0 THEN
        RETURN 0;
    ENDIF;
    RETURN hanoi(n - 1, a, c, b) + 1 + hanoi(n - 1, c, b, a);
ENDFUNCTION;
? hanoi(20, 'A', 'B', 'C');
