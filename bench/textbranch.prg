// Texts made and compared in a loop: 500,000 rounds of a text built from a number, then
// compared against three literals in an IF/ELSEIF chain.
c = 0;
FOR i = 1 TO 500000 DO
    w = 'item' + STRING(i % 7);
    IF w = 'item1' THEN
        c = c + 1;
    ELSEIF w = 'item2' THEN
        c = c + 2;
    ELSEIF w = 'item3' THEN
        c = c + 3;
    ELSE
        c = c + 4;
    ENDIF;
ENDDO;
? c;
