// Calls with texts: 300,000 calls of a script function that joins a local text and a number.
FUNCTION tag(n)
    VAR s = 'item';
    RETURN s + STRING(n);
ENDFUNCTION;
c = 0;
FOR i = 1 TO 300000 DO
    t = tag(i);
    c = c + STRINGLEN(t);
ENDDO;
? c;
