// The program of selkor's self-test functions testInterpretator1...
переменная1 = 2;
переменная2 = переменная1 * 10;
переменная3 = 'итог: ' + строка(переменная2);
переменная4 = переменная3 + '!';
