FUNCTION sc(t, n) IF STRINGLEN(t) > 3 THEN RETURN n * 2; ENDIF; RETURN n + STRINGLEN(t); ENDFUNCTION;
FUNCTION tw(s) m.VALUESET(1, m.VALUEGET(1) + 1); RETURN s + 'x'; ENDFUNCTION;
m = CREATEOBJECT('VALUELIST'); m.VALUEADD(0); c = 0; FOR i = 1 TO 5 DO c = c + sc('ab' + STRING(i * 50), i) + sc('x', i); ENDDO; ? c; ? tw('a'); ? m.VALUEGET(1);
g = CREATEOBJECT('VALUELIST'); FOR i = 1 TO 3 DO r = CREATEOBJECT('VALUELIST'); FOR j = 1 TO 3 DO r.VALUEADD(i * 10 + j); ENDDO; g.VALUEADD(r); ENDDO;
s = 0; FOR i = 1 TO 3 DO row = g.VALUEGET(i); FOR j = 1 TO 3 DO s = s + row.VALUEGET(j); IF j = i THEN BREAK; ENDIF; ENDDO; ENDDO; ? s;
b = TRUE; k = 0; FOR i = 1 TO 9 DO b = NOT b; IF b AND (i > 3) OR FALSE THEN k = k + 1; ENDIF; ENDDO; ? k;
