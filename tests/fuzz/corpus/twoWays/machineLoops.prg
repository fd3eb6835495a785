s = 0; i = 0; t = 1.5; b = TRUE;
WHILE i < 20 DO
    i = i + 1;
    IF i > 17 THEN BREAK; ENDIF;
    s = s + i * t - (i - 2) / 4;
    b = NOT b;
    IF b AND s > 10 THEN s = s - 1; ELSEIF s < 50 THEN s = s + 0.25; ELSE s = s * 1; ENDIF;
ENDDO;
? s; ? i; ? b;
FOR k = 10 TO 1 DO ? k; ENDDO;
FOR k = 1 TO 3 DO FOR j = k TO 3 DO s = s + j * k; IF j = 2 THEN BREAK; ENDIF; ENDDO; ENDDO; ? s; ? k; ? j;
