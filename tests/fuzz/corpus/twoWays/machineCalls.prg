FUNCTION f(n, a) VAR x = n * 2; IF n <= 0 THEN RETURN a; ENDIF; RETURN f(n - 1, a + x); ENDFUNCTION;
FUNCTION g(n) IF n > 2 THEN RETURN TRUE; ENDIF; RETURN 1; ENDFUNCTION;
FUNCTION h(n) RETURN n > 3; ENDFUNCTION;
s = 0;
FOR i = 1 TO 6 DO s = s + f(i, 0); ? g(i); ? NOT h(i); ENDDO;
? s; ? f(90, 0); ? f(120, 0);
? -h(1);
