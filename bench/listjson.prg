// Value list as JSON: 100,000 numbers written with VALUETOJSON, read back with
// VALUEFROMJSON and summed.
l = CREATEOBJECT('VALUELIST');
i = 0;
WHILE i < 100000 DO
    i = i + 1;
    l.VALUEADD(i * 3);
ENDDO;
text = VALUETOJSON(l);
back = VALUEFROMJSON(text);
total = 0; i = 0; n = back.SIZE();
WHILE i < n DO
    i = i + 1;
    total = total + back.VALUEGET(i);
ENDDO;
? n;
? total;
