// Value list by index: 200,000 numbers, three passes that read and write them by index, a sum.
l = CREATEOBJECT('VALUELIST');
FOR i = 1 TO 200000 DO
    l.VALUEADD(i % 1000);
ENDDO;
FOR k = 1 TO 3 DO
    FOR i = 2 TO 200000 DO
        l.VALUESET(i, (l.VALUEGET(i) + l.VALUEGET(i - 1)) % 1000);
    ENDDO;
ENDDO;
s = 0;
FOR i = 1 TO 200000 DO
    s = s + l.VALUEGET(i);
ENDDO;
? s;
