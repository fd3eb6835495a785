FUNCTION tag(n, s) VAR t = s + '-'; IF n > 2 THEN t = t + 'big'; ELSEIF n = 2 THEN t = t + CHR(65 + n); ELSE t = t + STRING(n); ENDIF; RETURN t; ENDFUNCTION;
FUNCTION rev(s, n) IF n = 0 THEN RETURN s; ENDIF; RETURN rev(CHR(65 + n % 26) + s, n - 1); ENDFUNCTION;
FUNCTION sq(x) RETURN x * x; ENDFUNCTION;
FUNCTION lab(n) VAR s = 'n'; IF s <> 'n' THEN RETURN 0; ENDIF; RETURN s + STRING(sq(n)); ENDFUNCTION;
c = 0; w = '';
FOR i = 1 TO 12 DO
    w = tag(i % 4, 'x' + STRING(i)) + rev('', i % 5) + lab(i);
    IF w = 'x1-1An1' THEN c = c + 1; ELSEIF w <> '' THEN c = c + STRINGLEN(w); ENDIF;
ENDDO;
? c; ? w; ? tag(TRUE, 'b'); ? lab('q');
