// Small value lists made, filled and returned by functions 300,000 times: a pair of a quotient
// and a remainder, read back by another function and changed by the caller.
FUNCTION divmod(a, b)
    VAR r = CREATEOBJECT('VALUELIST');
    r.VALUEADD(INT(a / b));
    r.VALUEADD(a % b);
    RETURN r;
ENDFUNCTION;
FUNCTION weigh(p)
    RETURN (p.VALUEGET(1) * 3) + p.VALUEGET(2);
ENDFUNCTION;
s = 0;
FOR i = 1 TO 300000 DO
    p = divmod(i, 7);
    p.VALUESET(2, p.VALUEGET(2) + 1);
    s = s + weigh(p);
ENDDO;
? s;
