FUNCTION score(s, n) IF s = 'x' THEN RETURN n * 2; ENDIF; RETURN n + 1; ENDFUNCTION;
FUNCTION bump(n) c = c + 100; i = i + 1; RETURN n; ENDFUNCTION;
FUNCTION tail(s) RETURN s + STRING(k); ENDFUNCTION;
c = 0; k = 0; t = ''; w = 'a';
FOR i = 1 TO 10 DO
    k = k + 1;
    IF (i % 2) = 0 THEN c = c + score('x', i); ELSE c = c + score(w, i); ENDIF;
    IF i = 5 THEN c = c + bump(i); w = 'x'; ENDIF;
    t = t + tail('k');
    IF w = 'x' THEN c = c + 1; ELSEIF w <> 'a' THEN c = c + 1000; ENDIF;
ENDDO;
? c; ? t; ? k;
WHILE w <> 'xxx' DO w = w + 'x'; ENDDO; ? w;
