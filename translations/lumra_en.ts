<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="ru_RU">
<context>
    <name>QObject</name>
    <message>
        <source>Выбор таблицы из БД </source>
        <translation>Choose a table of the database </translation>
    </message>
    <message>
        <source> Unable to UPDATE a table 
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> Unable to count records of table 
</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>builtinsWidgets</name>
    <message>
        <source>Текст</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>Картинка</source>
        <translation>Picture</translation>
    </message>
    <message>
        <source>Справка</source>
        <translation>Help</translation>
    </message>
</context>
<context>
    <name>localConsole</name>
    <message>
        <source>Консоль tarvik</source>
        <translation>tarvik console</translation>
    </message>
</context>
<context>
    <name>localDbConnectDialog</name>
    <message>
        <source>Подключение к серверу</source>
        <translation>Connect to a server</translation>
    </message>
    <message>
        <source>по умолчанию</source>
        <translation>default</translation>
    </message>
    <message>
        <source>из localDb.ini или ~/.pgpass</source>
        <translation>from localDb.ini or ~/.pgpass</translation>
    </message>
    <message>
        <source>Сервер:</source>
        <translation>Server:</translation>
    </message>
    <message>
        <source>Порт:</source>
        <translation>Port:</translation>
    </message>
    <message>
        <source>База данных:</source>
        <translation>Database:</translation>
    </message>
    <message>
        <source>Пользователь:</source>
        <translation>User:</translation>
    </message>
    <message>
        <source>Шифрование (sslmode):</source>
        <translation>Encryption (sslmode):</translation>
    </message>
    <message>
        <source>Пароль:</source>
        <translation>Password:</translation>
    </message>
</context>
<context>
    <name>localDbManagerTableView</name>
    <message>
        <source>Таблицы базы данных</source>
        <translation>Database tables</translation>
    </message>
</context>
<context>
    <name>localDbMessage</name>
    <message>
        <source>Db databaseText   : </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Db driverText     : </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Query databaseText: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Query  driverText : </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>
)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SQL : </source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>localDbSqlWindow</name>
    <message>
        <source>Ctrl+Enter: выполнить инструкцию (выделенную или весь текст); Ctrl+Break: остановить</source>
        <translation>Ctrl+Enter: run the statement (the selection or the whole text); Ctrl+Break: stop</translation>
    </message>
    <message>
        <source>Текст инструкции содержит символ U+0000.</source>
        <translation>The statement holds the character U+0000.</translation>
    </message>
    <message>
        <source>Выполняется одна инструкция за раз: выделите нужную.</source>
        <translation>One statement runs at a time: select the one to run.</translation>
    </message>
    <message>
        <source>Нет инструкции.</source>
        <translation>No statement.</translation>
    </message>
    <message>
        <source>База данных не открыта.</source>
        <translation>No database is open.</translation>
    </message>
    <message>
        <source>Прервано пользователем.</source>
        <translation>Stopped by the user.</translation>
    </message>
    <message>
        <source>Ошибка: </source>
        <translation>Error: </translation>
    </message>
    <message>
        <source>Строк: %1%2</source>
        <translation>Rows: %1%2</translation>
    </message>
    <message>
        <source>Изменено строк: %1</source>
        <translation>Rows changed: %1</translation>
    </message>
    <message>
        <source>Сервер не ответил на остановку: соединение окна разорвано, исход инструкции неизвестен.</source>
        <translation>The server did not answer the stop: the window's connection was cut; whether the statement took effect is unknown.</translation>
    </message>
</context>
<context>
    <name>localDbTree</name>
    <message>
        <source>База данных %1</source>
        <translation>Database %1</translation>
    </message>
</context>
<context>
    <name>localDbtBrowseTestWindows</name>
    <message>
        <source>Пробный просмотр: товары</source>
        <translation>Test browse: goods</translation>
    </message>
    <message>
        <source>Пробный просмотр: аналоги</source>
        <translation>Test browse: analogues</translation>
    </message>
    <message>
        <source>Пробный просмотр: элементы прайса</source>
        <translation>Test browse: price elements</translation>
    </message>
    <message>
        <source>Пробный просмотр: товары по наименованию</source>
        <translation>Test browse: goods by name</translation>
    </message>
</context>
<context>
    <name>localDialogSeam</name>
    <message>
        <source>Настройки формы</source>
        <translation>Form settings</translation>
    </message>
    <message>
        <source>Открыть форму</source>
        <translation>Open form</translation>
    </message>
    <message>
        <source>Сохранить форму как</source>
        <translation>Save form as</translation>
    </message>
    <message>
        <source>Сохранить макет формы</source>
        <translation>Save form layout</translation>
    </message>
    <message>
        <source>Открыть программу</source>
        <translation>Open program</translation>
    </message>
    <message>
        <source>Раскладка таблицы</source>
        <translation>Table layout</translation>
    </message>
    <message>
        <source>Открыть базу данных</source>
        <translation>Open database</translation>
    </message>
    <message>
        <source>Открыть файл</source>
        <translation>Open file</translation>
    </message>
    <message>
        <source>Файл не записан</source>
        <translation>File not written</translation>
    </message>
    <message>
        <source>Запрос не выполнен</source>
        <translation>Request failed</translation>
    </message>
    <message>
        <source>Ответ сервера</source>
        <translation>Server reply</translation>
    </message>
    <message>
        <source>Создание таблицы</source>
        <translation>Create table</translation>
    </message>
    <message>
        <source>Копирование таблицы</source>
        <translation>Copy table</translation>
    </message>
    <message>
        <source>Добавление строк из таблицы</source>
        <translation>Append rows from a table</translation>
    </message>
    <message>
        <source>Удаление таблицы</source>
        <translation>Delete table</translation>
    </message>
    <message>
        <source>Переименование таблицы</source>
        <translation>Rename table</translation>
    </message>
    <message>
        <source>Удаление индекса</source>
        <translation>Delete index</translation>
    </message>
    <message>
        <source>Подтверждение удаления</source>
        <translation>Confirm deletion</translation>
    </message>
    <message>
        <source>Изменение структуры таблицы</source>
        <translation>Change table structure</translation>
    </message>
    <message>
        <source>Изменение записи</source>
        <translation>Edit record</translation>
    </message>
    <message>
        <source>Добавление записи</source>
        <translation>Add record</translation>
    </message>
    <message>
        <source>Чтение записи</source>
        <translation>Read record</translation>
    </message>
    <message>
        <source>Удаление записи</source>
        <translation>Delete record</translation>
    </message>
    <message>
        <source>Число записей</source>
        <translation>Record count</translation>
    </message>
    <message>
        <source>Наибольшее значение поля</source>
        <translation>Largest field value</translation>
    </message>
    <message>
        <source>Выполнение запроса</source>
        <translation>Run query</translation>
    </message>
    <message>
        <source>Поиск таблицы</source>
        <translation>Find table</translation>
    </message>
    <message>
        <source>Индекс таблицы</source>
        <translation>Table index</translation>
    </message>
    <message>
        <source>Просмотр таблицы</source>
        <translation>Browse table</translation>
    </message>
    <message>
        <source>Таблицы базы данных</source>
        <translation>Database tables</translation>
    </message>
    <message>
        <source>Предупреждение</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>Открытие базы данных</source>
        <translation>Open database</translation>
    </message>
    <message>
        <source>База данных</source>
        <translation>Database</translation>
    </message>
    <message>
        <source>Закрыть форму</source>
        <translation>Close form</translation>
    </message>
    <message>
        <source>Форма не открыта</source>
        <translation>Form not opened</translation>
    </message>
    <message>
        <source>Текст формы</source>
        <translation>Form text</translation>
    </message>
    <message>
        <source>Форма не записана</source>
        <translation>Form not saved</translation>
    </message>
    <message>
        <source>Сохранение формы</source>
        <translation>Save form</translation>
    </message>
</context>
<context>
    <name>localForm</name>
    <message>
        <source>&amp;Сохранить настройки</source>
        <translation>&amp;Save settings</translation>
    </message>
    <message>
        <source>Сохранить настройки таблиц формы</source>
        <translation>Save the settings of the form&apos;s tables</translation>
    </message>
    <message>
        <source>&amp;Прочитать настройки</source>
        <translation>&amp;Read settings</translation>
    </message>
    <message>
        <source>Прочитать сохранённые настройки таблиц формы</source>
        <translation>Read the saved settings of the form&apos;s tables</translation>
    </message>
</context>
<context>
    <name>localFormConstructor</name>
    <message>
        <source>Диалог</source>
        <translation>Dialog</translation>
    </message>
    <message>
        <source>Модуль</source>
        <translation>Module</translation>
    </message>
    <message>
        <source>Таблица</source>
        <translation>Table</translation>
    </message>
    <message>
        <source>Новая форма</source>
        <translation>New form</translation>
    </message>
</context>
<context>
    <name>localFormLayoutDesigner</name>
    <message>
        <source>Новый</source>
        <translation>New</translation>
    </message>
    <message>
        <source>Надпись</source>
        <translation>Label</translation>
    </message>
    <message>
        <source>Новая надпись в месте щелчка</source>
        <translation>A new label where the mouse was clicked</translation>
    </message>
    <message>
        <source>Кнопка</source>
        <translation>Button</translation>
    </message>
    <message>
        <source>Новая кнопка в месте щелчка</source>
        <translation>A new button where the mouse was clicked</translation>
    </message>
    <message>
        <source>Рамка</source>
        <translation>Frame</translation>
    </message>
    <message>
        <source>Новая рамка в месте щелчка</source>
        <translation>A new frame where the mouse was clicked</translation>
    </message>
    <message>
        <source>Таблица</source>
        <translation>Table</translation>
    </message>
    <message>
        <source>Новая таблица в месте щелчка</source>
        <translation>A new table where the mouse was clicked</translation>
    </message>
    <message>
        <source>Картинка</source>
        <translation>Image</translation>
    </message>
    <message>
        <source>Новая картинка в месте щелчка</source>
        <translation>A new image where the mouse was clicked</translation>
    </message>
    <message>
        <source>Новый реквизит</source>
        <translation>New field</translation>
    </message>
    <message>
        <source>Новое поле ввода в месте щелчка</source>
        <translation>A new input field where the mouse was clicked</translation>
    </message>
    <message>
        <source>Редактировать описание</source>
        <translation>Edit the description</translation>
    </message>
    <message>
        <source>Пока недоступно</source>
        <translation>Not available yet</translation>
    </message>
    <message>
        <source>Удалить</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Удалить выделенные элементы</source>
        <translation>Delete the selected elements</translation>
    </message>
    <message>
        <source>Выровнять</source>
        <translation>Align</translation>
    </message>
    <message>
        <source>По левому краю</source>
        <translation>Left edges</translation>
    </message>
    <message>
        <source>Выровнять выделенные элементы по левому краю</source>
        <translation>Align the selected elements by their left edges</translation>
    </message>
    <message>
        <source>По правому краю</source>
        <translation>Right edges</translation>
    </message>
    <message>
        <source>Выровнять выделенные элементы по правому краю</source>
        <translation>Align the selected elements by their right edges</translation>
    </message>
    <message>
        <source>По верхнему краю</source>
        <translation>Top edges</translation>
    </message>
    <message>
        <source>Выровнять выделенные элементы по верхнему краю</source>
        <translation>Align the selected elements by their top edges</translation>
    </message>
    <message>
        <source>По нижнему краю</source>
        <translation>Bottom edges</translation>
    </message>
    <message>
        <source>Выровнять выделенные элементы по нижнему краю</source>
        <translation>Align the selected elements by their bottom edges</translation>
    </message>
    <message>
        <source>Одинаковый размер</source>
        <translation>Same size</translation>
    </message>
    <message>
        <source>По ширине</source>
        <translation>Width</translation>
    </message>
    <message>
        <source>Сделать выделенные элементы одной ширины</source>
        <translation>Give the selected elements one width</translation>
    </message>
    <message>
        <source>По высоте</source>
        <translation>Height</translation>
    </message>
    <message>
        <source>Сделать выделенные элементы одной высоты</source>
        <translation>Give the selected elements one height</translation>
    </message>
    <message>
        <source>Один размер</source>
        <translation>Width and height</translation>
    </message>
    <message>
        <source>Сделать выделенные элементы одного размера</source>
        <translation>Give the selected elements one size</translation>
    </message>
    <message>
        <source>Переместить вверх</source>
        <translation>Move up</translation>
    </message>
    <message>
        <source>Переместить вниз</source>
        <translation>Move down</translation>
    </message>
    <message>
        <source>Упорядочить</source>
        <translation>Arrange</translation>
    </message>
    <message>
        <source>Поиск ссылок на объект</source>
        <translation>Find references to the element</translation>
    </message>
    <message>
        <source>Свойства</source>
        <translation>Properties</translation>
    </message>
    <message>
        <source>Свойства выделенного элемента</source>
        <translation>Properties of the selected element</translation>
    </message>
</context>
<context>
    <name>localMdiMainWindow</name>
    <message>
        <source>Закрыть окно сообщений</source>
        <translation>Close the message panel</translation>
    </message>
    <message>
        <source>Окна</source>
        <translation>Windows</translation>
    </message>
    <message>
        <source>&amp;Файл</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>П&amp;равка</source>
        <translation>&amp;Edit</translation>
    </message>
    <message>
        <source>&amp;Окно</source>
        <translation>&amp;Window</translation>
    </message>
    <message>
        <source>&amp;Справка</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>&amp;Создать</source>
        <translation>&amp;New</translation>
    </message>
    <message>
        <source>Создать программу, форму или текст</source>
        <translation>Create a program, a form or a text</translation>
    </message>
    <message>
        <source>&amp;Открыть</source>
        <translation>&amp;Open</translation>
    </message>
    <message>
        <source>Открыть программу, форму или текст</source>
        <translation>Open a program, a form or a text</translation>
    </message>
    <message>
        <source>В&amp;ыход</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>Выйти из программы</source>
        <translation>Exit the application</translation>
    </message>
    <message>
        <source>&amp;Закрыть</source>
        <translation>Cl&amp;ose</translation>
    </message>
    <message>
        <source>Закрыть активное окно</source>
        <translation>Close the active window</translation>
    </message>
    <message>
        <source>Закрыть &amp;все</source>
        <translation>Close &amp;All</translation>
    </message>
    <message>
        <source>Закрыть все окна</source>
        <translation>Close all the windows</translation>
    </message>
    <message>
        <source>Расположить &amp;плиткой</source>
        <translation>&amp;Tile</translation>
    </message>
    <message>
        <source>Расположить окна плиткой</source>
        <translation>Tile the windows</translation>
    </message>
    <message>
        <source>Расположить &amp;каскадом</source>
        <translation>&amp;Cascade</translation>
    </message>
    <message>
        <source>Расположить окна каскадом</source>
        <translation>Cascade the windows</translation>
    </message>
    <message>
        <source>&amp;Следующее окно</source>
        <translation>Ne&amp;xt</translation>
    </message>
    <message>
        <source>Перейти к следующему окну</source>
        <translation>Move the focus to the next window</translation>
    </message>
    <message>
        <source>П&amp;редыдущее окно</source>
        <translation>Pre&amp;vious</translation>
    </message>
    <message>
        <source>Перейти к предыдущему окну</source>
        <translation>Move the focus to the previous window</translation>
    </message>
</context>
<context>
    <name>localRefBrowseTestWindows</name>
    <message>
        <source>Пробный просмотр: справочник Товары</source>
        <translation>Test browse: the Goods catalogue</translation>
    </message>
    <message>
        <source>Пробный просмотр: справочник ПрайсаЭлементы</source>
        <translation>Test browse: the PriceElements catalogue</translation>
    </message>
    <message>
        <source>Пробный просмотр: справочник ПрайсаЭлементАналоги</source>
        <translation>Test browse: the PriceElementAnalogues catalogue</translation>
    </message>
</context>
<context>
    <name>localVCL</name>
    <message>
        <source>Форма</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>Проба подсветки</source>
        <translation>Highlighting test</translation>
    </message>
</context>
<context>
    <name>localVclForm_Type1</name>
    <message>
        <source>Форма</source>
        <translation>Form</translation>
    </message>
</context>
<context>
    <name>localVclGrid200123</name>
    <message>
        <source> error </source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>localVclWidgetEdit</name>
    <message>
        <source>Число</source>
        <translation>Number</translation>
    </message>
    <message>
        <source>Ввести число:</source>
        <translation>Enter a number:</translation>
    </message>
</context>
<context>
    <name>mainWindow</name>
    <message>
        <source>Описание языка</source>
        <translation>Language reference</translation>
    </message>
    <message>
        <source>Остановить программу</source>
        <translation>Stop the program</translation>
    </message>
    <message>
        <source>Остановить выполняемую программу (Ctrl+Break)</source>
        <translation>Stop the running program (Ctrl+Break)</translation>
    </message>
    <message>
        <source>&amp;Программа</source>
        <translation>&amp;Program</translation>
    </message>
    <message>
        <source>Программа</source>
        <translation>Program</translation>
    </message>
    <message>
        <source>Сохранить</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Сохранить документ активного окна</source>
        <translation>Save the active window&apos;s document</translation>
    </message>
    <message>
        <source>Выполнить</source>
        <translation>Run</translation>
    </message>
    <message>
        <source>Выполнить программу активного редактора или инструкцию окна SQL (F9)</source>
        <translation>Run the active editor&apos;s program or the SQL window&apos;s statement (F9)</translation>
    </message>
    <message>
        <source>Открыть…</source>
        <translation>Open…</translation>
    </message>
    <message>
        <source>Открыть файл в режиме, который называет фильтр (Ctrl+O)</source>
        <translation>Open a file in the mode its filter names (Ctrl+O)</translation>
    </message>
    <message>
        <source>Сделать окно активным</source>
        <translation>Make the window active</translation>
    </message>
    <message>
        <source>Пробная &amp;команда</source>
        <translation>&amp;Test command</translation>
    </message>
    <message>
        <source>Для отладки: ничего не делает</source>
        <translation>For debugging: does nothing</translation>
    </message>
    <message>
        <source>Пробная команда через со&amp;поставитель</source>
        <translation>Test command through the &amp;mapper</translation>
    </message>
    <message>
        <source>Для отладки: проверка сопоставителя сигналов; ничего не делает</source>
        <translation>For debugging: tries the signal mapper; does nothing</translation>
    </message>
    <message>
        <source>&amp;База данных</source>
        <translation>&amp;Database</translation>
    </message>
    <message>
        <source>&amp;Открыть базу…</source>
        <translation>&amp;Open database…</translation>
    </message>
    <message>
        <source>Открыть файл базы данных SQLite (Ctrl+Shift+O)</source>
        <translation>Open an SQLite database file (Ctrl+Shift+O)</translation>
    </message>
    <message>
        <source>&amp;Таблицы</source>
        <translation>&amp;Tables</translation>
    </message>
    <message>
        <source>Таблицы текущей базы с числом строк (Ctrl+Shift+T)</source>
        <translation>The current database&apos;s tables with their row counts (Ctrl+Shift+T)</translation>
    </message>
    <message>
        <source>&amp;Просмотр таблицы…</source>
        <translation>&amp;Browse table…</translation>
    </message>
    <message>
        <source>Выбрать таблицу и просмотреть её строки по первому индексу (Ctrl+Shift+B)</source>
        <translation>Choose a table and browse its rows by its first index (Ctrl+Shift+B)</translation>
    </message>
    <message>
        <source>&amp;Структура таблицы…</source>
        <translation>Table &amp;structure…</translation>
    </message>
    <message>
        <source>Выбрать таблицу и изменить её структуру</source>
        <translation>Choose a table and change its structure</translation>
    </message>
    <message>
        <source>&amp;Выполнить SQL…</source>
        <translation>&amp;Run SQL…</translation>
    </message>
    <message>
        <source>Окно SQL над текущей базой (Ctrl+Shift+E)</source>
        <translation>An SQL window over the current database (Ctrl+Shift+E)</translation>
    </message>
    <message>
        <source>&amp;Дерево базы</source>
        <translation>Database t&amp;ree</translation>
    </message>
    <message>
        <source>Дерево таблиц и полей текущей базы</source>
        <translation>The tree of the current database&apos;s tables and fields</translation>
    </message>
    <message>
        <source>Таблица %1</source>
        <translation>Table %1</translation>
    </message>
    <message>
        <source>&amp;Создать</source>
        <translation>&amp;New</translation>
    </message>
    <message>
        <source>Новая программа в редакторе кода (Ctrl+N)</source>
        <translation>A new program in the code editor (Ctrl+N)</translation>
    </message>
    <message>
        <source>Новая программа</source>
        <translation>New program</translation>
    </message>
    <message>
        <source>Форма</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>Новая форма в окне конструктора (Ctrl+Alt+N)</source>
        <translation>A new form in a constructor window (Ctrl+Alt+N)</translation>
    </message>
    <message>
        <source>Новая форма</source>
        <translation>New form</translation>
    </message>
    <message>
        <source>Текст</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>Новый текст без подсветки (Ctrl+Shift+N)</source>
        <translation>A new text without highlighting (Ctrl+Shift+N)</translation>
    </message>
    <message>
        <source>Новый текст</source>
        <translation>New text</translation>
    </message>
    <message>
        <source>&amp;Отменить</source>
        <translation>&amp;Undo</translation>
    </message>
    <message>
        <source>Отменить последнее действие (Ctrl+Z)</source>
        <translation>Undo the last action (Ctrl+Z)</translation>
    </message>
    <message>
        <source>&amp;Повторить</source>
        <translation>&amp;Redo</translation>
    </message>
    <message>
        <source>Повторить отменённое действие (Ctrl+Y)</source>
        <translation>Redo the undone action (Ctrl+Y)</translation>
    </message>
    <message>
        <source>&amp;Вырезать</source>
        <translation>Cu&amp;t</translation>
    </message>
    <message>
        <source>Вырезать выделенное (Ctrl+X)</source>
        <translation>Cut the selection (Ctrl+X)</translation>
    </message>
    <message>
        <source>&amp;Копировать</source>
        <translation>&amp;Copy</translation>
    </message>
    <message>
        <source>Копировать выделенное (Ctrl+C)</source>
        <translation>Copy the selection (Ctrl+C)</translation>
    </message>
    <message>
        <source>Вст&amp;авить</source>
        <translation>&amp;Paste</translation>
    </message>
    <message>
        <source>Вставить из буфера обмена (Ctrl+V)</source>
        <translation>Paste from the clipboard (Ctrl+V)</translation>
    </message>
    <message>
        <source>&amp;Удалить</source>
        <translation>&amp;Delete</translation>
    </message>
    <message>
        <source>Удалить выделенные элементы формы (Delete)</source>
        <translation>Delete the selected form elements (Delete)</translation>
    </message>
    <message>
        <source>Выделить &amp;всё</source>
        <translation>Select &amp;All</translation>
    </message>
    <message>
        <source>Выделить всё (Ctrl+A)</source>
        <translation>Select all (Ctrl+A)</translation>
    </message>
    <message>
        <source>&amp;Найти…</source>
        <translation>&amp;Find…</translation>
    </message>
    <message>
        <source>Найти строку в тексте (Ctrl+F)</source>
        <translation>Find a string in the text (Ctrl+F)</translation>
    </message>
    <message>
        <source>Перейти к &amp;строке…</source>
        <translation>&amp;Go to line…</translation>
    </message>
    <message>
        <source>Перейти к строке по номеру (Ctrl+G)</source>
        <translation>Go to a line by its number (Ctrl+G)</translation>
    </message>
    <message>
        <source>Подключиться к &amp;серверу…</source>
        <translation>Connect to a &amp;server…</translation>
    </message>
    <message>
        <source>Открыть базу данных на сервере PostgreSQL</source>
        <translation>Open a database on a PostgreSQL server</translation>
    </message>
</context>
<context>
    <name>newLocalDbtBrowseWidget200123</name>
    <message>
        <source>Просмотр таблицы</source>
        <translation>Browse table</translation>
    </message>
    <message>
        <source>Таблица %1</source>
        <translation>Table %1</translation>
    </message>
</context>
<context>
    <name>valueTableTestWindows</name>
    <message>
        <source>Проба таблицы значений</source>
        <translation>Value table test</translation>
    </message>
    <message>
        <source>Проба таблицы значений: старая сетка</source>
        <translation>Value table test: the older grid</translation>
    </message>
</context>
</TS>
