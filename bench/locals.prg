// Recursion with locals: fib(25) through a script function that assigns two local variables.
FUNCTION fibl(n)
    VAR a = 0;
    VAR b = 0;
    IF n < 2 THEN
        RETURN n;
    ENDIF;
    a = fibl(n - 1);
    b = fibl(n - 2);
    RETURN a + b;
ENDFUNCTION;
? fibl(25);
