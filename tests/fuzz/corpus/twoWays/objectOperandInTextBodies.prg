FUNCTION addt(x) VAR s = 'a'; RETURN n + s; ENDFUNCTION;
FUNCTION addc(x) RETURN n + 'k' + x; ENDFUNCTION;
FUNCTION walk(k) IF k < 1 THEN RETURN 0; ENDIF; RETURN walk(k - 1) + 1; ENDFUNCTION;
n = CREATEOBJECT('VALUELIST'); n.VALUEADD(1);
? walk(3); ? addt(1);
? addc('q');
n = 'z'; ? addc('q'); ? addt(2);
