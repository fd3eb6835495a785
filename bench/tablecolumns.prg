// A value table read by its columns' names: 20,000 rows of a name, a quantity and a price, read
// five times over, the rows of one name counted and every quantity times its price summed.
t = CREATEOBJECT('VALUETABLE');
t.COLUMNADD('name');
t.COLUMNADD('qty');
t.COLUMNADD('price');
FOR i = 1 TO 20000 DO
    r = t.ROWADD();
    t.VALUESET(r, 'name', 'item' + STRING(i % 50));
    t.VALUESET(r, 'qty', i % 7);
    t.VALUESET(r, 'price', (i % 13) * 1.5);
ENDDO;
sum = 0;
cnt = 0;
FOR k = 1 TO 5 DO
    FOR r = 1 TO t.ROWSCOUNT() DO
        IF t.VALUEGET(r, 'name') = 'item7' THEN
            cnt = cnt + 1;
        ENDIF;
        sum = sum + t.VALUEGET(r, 'qty') * t.VALUEGET(r, 'price');
    ENDDO;
ENDDO;
? cnt;
? sum;
