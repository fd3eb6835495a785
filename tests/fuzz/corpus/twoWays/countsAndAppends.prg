FUNCTION f(n) s = s + '!'; RETURN STRING(n); ENDFUNCTION;
l = CREATEOBJECT('VALUELIST'); l.VALUEADD(1); l.VALUEADD('two');
t = CREATEOBJECT('VALUETABLE'); t.COLUMNADD('a'); r = t.ROWADD();
s = ''; i = 0;
WHILE i < l.SIZE() + t.ROWSCOUNT() AND i < 6 DO i = i + 1; l.VALUEADD(i > 2); s = s + 'a' + f(i) + s; n = i * 2; ENDDO;
? i; ? n; ? s; ? l.SIZE();
FOR k = 1 TO t.COLUMNSCOUNT() + MEMORYDISPLAYDATA() DO b = k > 0; w = l.VALUEGET(2); ENDDO;
? b; ? w; ? k;
s = s + 1 + 'x';
