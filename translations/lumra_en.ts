<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="ru_RU">
<context>
    <name>QObject</name>
    <message>
        <source>Выбор таблицы из БД </source>
        <translation type="unfinished"></translation>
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
    <message>
        <source>Warning</source>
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
    <name>localDbTree</name>
    <message>
        <source>База данных %1</source>
        <translation>Database %1</translation>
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
        <source>Windows</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Window</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;New</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>newAct создание файла</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Open</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>openAct открытие файла</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Exit the application</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cl&amp;ose</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close the active window</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close &amp;All</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close all the windows</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Закрыть окно сообщений</source>
        <translation>Close the message panel</translation>
    </message>
    <message>
        <source>&amp;Tile</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tile the windows</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Cascade</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cascade the windows</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ne&amp;xt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move the focus to the next window</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pre&amp;vious</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move the focus to the previous window</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>localVCL</name>
    <message>
        <source>Форма</source>
        <translation>Form</translation>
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
        <source>&amp;trtAct</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>trtAct для отладки</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;tryMappedAct</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tryMappedAct для отладки</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
