// A small program for the console tests: a function, a loop and Russian names.
ФУНКЦИЯ квадрат(ч)
    ВОЗВРАТ ч * ч;
КОНЕЦФУНКЦИИ;

сумма = 0;
FOR i = 1 TO 4 DO
    сумма = сумма + квадрат(i);
ENDDO;
? 'Сумма квадратов: ' + STRING(сумма);
IF сумма > 20 THEN
    ? 'больше двадцати';
ELSE
    ? 'не больше двадцати';
ENDIF;
