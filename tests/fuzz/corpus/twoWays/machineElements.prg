l = CREATEOBJECT('VALUELIST');
t = CREATEOBJECT('VALUETABLE'); t.COLUMNADD('a'); t.COLUMNADD('b');
FOR i = 1 TO 12 DO
    l.VALUEADD(i * 2);
    r = t.ROWADD(); t.VALUESET(r, 1, i); t.VALUESET(r, 2, 'x' + STRING(i));
ENDDO;
s = 0; i = 0;
WHILE i < l.SIZE() DO i = i + 1; s = s + l.VALUEGET(i); l.VALUESET(i, s); ENDDO;
? s; ? l.VALUEGET(3); ? t.VALUEGET(2, 2);
l.VALUESET(2, 'text'); i = 0; w = ''; WHILE i < 4 DO i = i + 1; w = w + STRING(l.VALUEGET(i)); ENDDO; ? w;
? t.VALUEGET(20, 1);
