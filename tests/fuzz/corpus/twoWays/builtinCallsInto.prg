FUNCTION tag(n) VAR s = 'item'; RETURN s + STRING(n); ENDFUNCTION;
FUNCTION half(n) RETURN n / 2; ENDFUNCTION;
s = 'abcdefgh'; c = 0; m = -2; t = 0;
FOR i = 1 TO STRINGLEN(s) DO
    t = tag(i);
    u = half(i);
    c = c + STRINGLEN(t) + ABS(m) + ROUND(u, 1);
    IF FIND(s, 'd', i) > 0 THEN m = m - 1; ENDIF;
    IF i = 6 THEN s = s + 'xy'; ENDIF;
ENDDO;
? c; ? t; ? u; ? m;
WHILE c > INT(SQRT(STRINGLEN(t))) DO c = c - STRINGPARTFIND(t, 'm') - NUMBER('3'); ENDDO; ? c;
