// Strings built in loops: 10,000 words made from numbers and joined into one text.
out = '';
FOR i = 1 TO 10000 DO
    w = 'k' + STRING(i % 100);
    IF (i % 3) = 0 THEN
        w = w + '-';
    ENDIF;
    out = out + w + ',';
ENDDO;
? STRINGLEN(out);
? STRINGPARTLEFT(out, 20);
