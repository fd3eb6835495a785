// Loop: a million rounds of arithmetic on two variables.
i = 0; s = 0;
WHILE i < 1000000 DO
    i = i + 1;
    s = s + (i % 7) * 2;
ENDDO;
? s;
