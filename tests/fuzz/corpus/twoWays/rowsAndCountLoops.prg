t = CREATEOBJECT('VALUETABLE'); t.COLUMNADD('n'); t.COLUMNADD('s');
FOR i = 1 TO 4 DO r = t.ROWADD(); t.VALUESET(r, 1, i * 3); t.VALUESET(r, 2, 'item' + STRING(i % 2)); ENDDO;
l = CREATEOBJECT('VALUELIST'); l.VALUEADD(2); l.VALUEADD('b'); l.VALUEADD(TRUE);
s = 0; FOR i = 1 TO t.ROWSCOUNT() DO s = s + t.VALUEGET(i, 1); ENDDO; ? s; ? i;
c = 0; FOR i = 1 TO t.ROWSCOUNT() DO IF (t.VALUEGET(i, 2) = 'item1') AND (t.VALUEGET(i, 1) > 3) THEN c = c + 1; ENDIF; ENDDO;
k = 0; WHILE k < 2 AND MEMORYDISPLAYDATA() = 0 DO k = k + 1; FOR j = 0 TO l.SIZE() DO IF j = 2 THEN BREAK; ENDIF; ENDDO; ENDDO;
? c; ? j; ? 'x' + l.VALUEGET(2) + STRING(l.VALUEGET(1) + l.SIZE());
x = t.ROWADD() + 'a';
