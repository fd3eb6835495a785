// Value table: 100,000 rows of three columns (a number, a string, a number) filled in a
// loop, then one pass that sums the last column and counts the rows whose string matches.
t = CREATEOBJECT('VALUETABLE');
t.COLUMNADD('n'); t.COLUMNADD('name'); t.COLUMNADD('price');
i = 0;
WHILE i < 100000 DO
    i = i + 1;
    r = t.ROWADD();
    t.VALUESET(r, 1, i);
    t.VALUESET(r, 2, 'item' + STRING(i % 10));
    t.VALUESET(r, 3, (i % 100) * 3);
ENDDO;
total = 0; matching = 0; i = 0; rows = t.ROWSCOUNT();
WHILE i < rows DO
    i = i + 1;
    total = total + t.VALUEGET(i, 3);
    IF t.VALUEGET(i, 2) = 'item7' THEN
        matching = matching + 1;
    ENDIF;
ENDDO;
? total;
? matching;
