// Value table filled and filtered: 50,000 rows of three columns, the rows of one name with a
// price above 150 copied into a second table, whose rows are then counted and prices summed.
t = CREATEOBJECT('VALUETABLE');
t.COLUMNADD('n'); t.COLUMNADD('name'); t.COLUMNADD('price');
FOR i = 1 TO 50000 DO
    r = t.ROWADD();
    t.VALUESET(r, 1, i);
    t.VALUESET(r, 2, 'item' + STRING(i % 10));
    t.VALUESET(r, 3, (i % 100) * 3);
ENDDO;
f = CREATEOBJECT('VALUETABLE');
f.COLUMNADD('n'); f.COLUMNADD('price');
FOR i = 1 TO t.ROWSCOUNT() DO
    IF (t.VALUEGET(i, 2) = 'item3') AND (t.VALUEGET(i, 3) > 150) THEN
        r = f.ROWADD();
        f.VALUESET(r, 1, t.VALUEGET(i, 1));
        f.VALUESET(r, 2, t.VALUEGET(i, 3));
    ENDIF;
ENDDO;
total = 0;
FOR i = 1 TO f.ROWSCOUNT() DO
    total = total + f.VALUEGET(i, 2);
ENDDO;
? f.ROWSCOUNT();
? total;
