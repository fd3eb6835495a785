x = 1
RETURN;
FUNCTION f(a b)
IF a x = 1;