s = ''; n = 0; hn = 10; k = 0; WHILE k < 10 DO k = k + 1; hn = hn * hn; ENDDO;
FOR i = 1 TO 30 DO
    s = s + STRING(i % 10);
    IF STRINGLEN(s) > 20 THEN n = n + 1; ENDIF;
ENDDO;
? s; ? n; ? hn - hn; ? -hn; ? 'a' < 'b'; ? Истина; ? FALSE <> ложь;
x = 5; x = x + 1; ? x; ? true = 1;
