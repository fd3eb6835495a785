// Value list: 1,000,000 numbers added in a loop, then its size and its last element.
l = CREATEOBJECT('VALUELIST');
i = 0;
WHILE i < 1000000 DO
    i = i + 1;
    l.VALUEADD(i * 3);
ENDDO;
? l.SIZE();
? l.VALUEGET(1000000);
