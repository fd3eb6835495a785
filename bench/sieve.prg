// Sieve of Eratosthenes up to 200,000 on a value list of TRUE and FALSE.
n = 200000;
l = CREATEOBJECT('VALUELIST');
FOR i = 1 TO n DO
    l.VALUEADD(TRUE);
ENDDO;
l.VALUESET(1, FALSE);
count = 0;
FOR i = 2 TO n DO
    IF l.VALUEGET(i) THEN
        count = count + 1;
        j = i * i;
        WHILE j <= n DO
            l.VALUESET(j, FALSE);
            j = j + i;
        ENDDO;
    ENDIF;
ENDDO;
? count;
