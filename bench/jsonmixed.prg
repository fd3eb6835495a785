// JSON written and read: a value list of 30,000 numbers and 30,000 texts written with
// VALUETOJSON and read back with VALUEFROMJSON; the numbers summed, the texts' lengths added.
l = CREATEOBJECT('VALUELIST');
FOR i = 1 TO 30000 DO
    l.VALUEADD(i * 7);
    l.VALUEADD('name' + STRING(i));
ENDDO;
text = VALUETOJSON(l);
back = VALUEFROMJSON(text);
total = 0;
length = 0;
FOR i = 1 TO back.SIZE() DO
    v = back.VALUEGET(i);
    IF (i % 2) = 1 THEN
        total = total + v;
    ELSE
        length = length + STRINGLEN(v);
    ENDIF;
ENDDO;
? back.SIZE();
? total;
? length;
