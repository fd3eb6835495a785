// An insertion sort of 1,500 texts in a value list passed to a procedure: each text compared and
// moved by the list's elements.
PROCEDURE isort(l)
    VAR i = 2;
    VAR j = 0;
    VAR v = '';
    WHILE i <= l.SIZE() DO
        v = l.VALUEGET(i);
        j = i - 1;
        WHILE j >= 1 DO
            IF l.VALUEGET(j) <= v THEN
                BREAK;
            ENDIF;
            l.VALUESET(j + 1, l.VALUEGET(j));
            j = j - 1;
        ENDDO;
        l.VALUESET(j + 1, v);
        i = i + 1;
    ENDDO;
    RETURN 0;
ENDPROCEDURE;
l = CREATEOBJECT('VALUELIST');
FOR i = 1 TO 1500 DO
    l.VALUEADD('k' + STRING((i * 7919) % 1500));
ENDDO;
isort(l);
? l.VALUEGET(1) + ' ' + l.VALUEGET(750) + ' ' + l.VALUEGET(1500);
