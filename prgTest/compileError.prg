// A program with a syntax error on its third line.
x = 1;
y = x +;
? y;
