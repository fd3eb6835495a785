// FOR loop: a million rounds of arithmetic on the counted loop's variable.
s = 0;
FOR i = 1 TO 1000000 DO
    s = s + ((i % 7) * 2);
ENDDO;
? s;
