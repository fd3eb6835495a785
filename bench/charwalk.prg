// Brackets matched by walking texts character by character, a value list as the stack: 20,000
// rounds over two texts of 22 and 21 characters.
FUNCTION balanced(s)
    VAR st = CREATEOBJECT('VALUELIST');
    VAR i = 0;
    VAR ch = '';
    VAR top = '';
    FOR i = 1 TO STRINGLEN(s) DO
        ch = STRINGPARTRIGHT(STRINGPARTLEFT(s, i), 1);
        IF (ch = '(') OR (ch = '[') THEN
            st.VALUEADD(ch);
        ELSE
            IF st.SIZE() = 0 THEN
                RETURN 0;
            ENDIF;
            top = st.VALUEGET(st.SIZE());
            st.VALUEREMOVE(st.SIZE());
            IF (ch = ')') AND (top <> '(') THEN
                RETURN 0;
            ENDIF;
            IF (ch = ']') AND (top <> '[') THEN
                RETURN 0;
            ENDIF;
        ENDIF;
    ENDDO;
    RETURN IIF(st.SIZE() = 0, 1, 0);
ENDFUNCTION;
c = 0;
FOR k = 1 TO 20000 DO
    c = c + balanced('([()[]])(([[]]))[()()]');
    c = c + balanced('([()[]])(([[]])[()()]');
ENDDO;
? c;
