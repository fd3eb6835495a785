FUNCTION g(v) n = n + v; RETURN 'r' + STRING(n); ENDFUNCTION;
FUNCTION h(m) VAR s = 0; VAR i = 0; FOR i = 1 TO 4 DO s = s + i; IF m > 0 THEN x = h(m - 1); ENDIF; IF i = m THEN RETURN s; ENDIF; ENDDO; RETURN -s; ENDFUNCTION;
n = 0; k = 0; t = ''; FOR i = 1 TO STRINGLEN('abcd') + 1 DO k = k + i; t = t + g(i); IF i = 3 THEN k = 'q'; ? k; k = 1; ENDIF; ENDDO;
? n; ? k; ? t; ? h(2);
s = ''; WHILE s <> 'xxx' DO s = s + 'x'; n = n - 1; ? MEMORYDISPLAYDATA(); ENDDO;
c = 0; FOR i = 1 TO 5 DO IF (STRING(i) = '2') OR (g(0) = 'r0') THEN c = c + 1; ELSEIF i > 3 THEN BREAK; ENDIF; ENDDO; ? c; ? i;
