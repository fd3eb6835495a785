// String building: 20,000 appends, then the length and the first 12 characters.
s = ''; i = 0;
WHILE i < 20000 DO
    s = s + STRING(i % 10);
    i = i + 1;
ENDDO;
? STRINGLEN(s);
? STRINGPARTLEFT(s, 12);
