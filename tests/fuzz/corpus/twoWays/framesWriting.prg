FUNCTION fibm(n) IF n < 3 THEN RETURN 1; ENDIF; IF memo.VALUEGET(n) > 0 THEN RETURN memo.VALUEGET(n); ENDIF; VAR v = fibm(n - 1) + fibm(n - 2); memo.VALUESET(n, v); RETURN v; ENDFUNCTION;
FUNCTION cnt(l, t) RETURN l.SIZE() * 100 + t.ROWSCOUNT() * 10 + t.VALUEGET(1, 2); ENDFUNCTION;
FUNCTION bump(n) count = count + n; RETURN IIF(count > 10, 1, 0); ENDFUNCTION;
FUNCTION push(l, v) l.VALUEADD(MAX(v, 2)); l.VALUESET(1, l.VALUEGET(1) + MIN(v, 3)); RETURN STRINGLEN(l.VALUEGET(2)); ENDFUNCTION;
memo = CREATEOBJECT('VALUELIST'); FOR j = 1 TO 30 DO memo.VALUEADD(0); ENDDO; ? fibm(30);
t = CREATEOBJECT('VALUETABLE'); t.COLUMNADD('a'); t.COLUMNADD('b'); r = t.ROWADD(); t.VALUESET(1, 2, 7); ? cnt(memo, t);
count = 0; s = 0; FOR i = 1 TO 6 DO s = s + bump(i); x = STRING(bump(1)); ENDDO; ? s; ? count;
w = CREATEOBJECT('VALUELIST'); w.VALUEADD(1); w.VALUEADD('ab'); ? push(w, 5); ? w.SIZE(); ? w.VALUEGET(1);
