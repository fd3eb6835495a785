FUNCTION p(n) IF n > 0 THEN RETURN p(n - 1) + 2; ENDIF; RETURN 0; ENDFUNCTION;
FUNCTION g(n) ? n; RETURN n % 3; ENDFUNCTION;
FUNCTION d(n) RETURN 6 / (n - 3); ENDFUNCTION;
l = CREATEOBJECT('VALUELIST'); l.VALUEADD(0); s = 0;
FOR i = 1 TO 5 DO x = p(i) + g(i); IF p(i % 3) > 2 THEN s = s + 1; ENDIF; k = 0; WHILE k < g(i) + p(1) DO k = k + 1; ENDDO; l.VALUESET(1, p(k) + d(i % 3)); s = s + x; ENDDO;
? s; ? k; ? l.VALUEGET(1);
i = 0; WHILE i < 4 DO i = i + 1; s = s + d(i); ENDDO; ? s;
