FUNCTION SIZE() z = MEMORYDISPLAYDATA(); RETURN 3; ENDFUNCTION;
FUNCTION addb(n) RETURN n + b; ENDFUNCTION;
FUNCTION walk(n) IF n < 1 THEN RETURN b; ENDIF; RETURN walk(n - 1) + ABS(n - b); ENDFUNCTION;
FUNCTION hyp(x, y) RETURN SQRT(x * x + y * y) + INT(addb(x)); ENDFUNCTION;
FUNCTION top(b) RETURN addb(1) + walk(2); ENDFUNCTION;
m = CREATEOBJECT('VALUELIST'); m.VALUEADD(1); m.VALUEADD(2); m.VALUEADD(3);
b = 2; i = 0; c = 0; n = m;
WHILE i < n.SIZE() DO
    i = i + 1;
    b = b + walk(i) + hyp(i, 2);
    IF i = 2 THEN n = CONTEXTGET(); m.VALUESET(1, b); ELSEIF m.VALUEGET(i) > 1 THEN c = c + addb(i); ENDIF;
ENDDO;
? b; ? c; ? top(7); ? m.VALUEGET(1);
i = 0; WHILE m.SIZE() < 6 DO i = i + 1; m.VALUEADD(addb(i)); ENDDO; ? m.SIZE(); ? m.VALUEGET(6);
