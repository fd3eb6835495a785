// Nested loops calling functions: 300 x 300 calls of a script function of two numbers.
FUNCTION cell(i, j)
    RETURN (i * j) % 10;
ENDFUNCTION;
s = 0;
FOR i = 1 TO 300 DO
    FOR j = 1 TO 300 DO
        s = s + cell(i, j);
    ENDDO;
ENDDO;
? s;
