a = 2; b = 2; c = 3; n = 0;
FOR i = 1 TO 4 DO
    IF a < b THEN n = n + 1; ENDIF; IF a <= b THEN n = n + 10; ENDIF; IF a > b THEN n = n + 100; ENDIF;
    IF a >= b THEN n = n + 1000; ENDIF; IF a = b THEN n = n + 10000; ENDIF; IF a <> c THEN n = n + 100000; ENDIF;
    a = a + 0.5; c = c - 0.5;
ENDDO;
? n; k = 0; WHILE k < 5 DO k = k + 1; ENDDO; ? k; k = 9; WHILE k > 5 DO k = k - 2; ENDDO; ? k;
? 2 < 2; ? 2 <= 2; ? 3 > 3; ? 2 >= 3; ? 2 = 2.0; ? 2 <> 2;
