// Tests of the script class DATABASE: the three declarations and their registration, Lumra
// programs as data with their exact output on a file made by the sqlite3 CLI, every
// argument state, the counter lines of the pool listing, and the faults mended: a file
// left byte-identical by reading, tables and records that outlive their DATABASE, files
// that are missing or no database (never created), and "dbMain" reused.
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QFile>
#include <QProcess>
#include <QSqlQuery>
#include <csignal>
#include <filesystem>
#include <sys/stat.h>

#include "database/localDataBase.h"
#include "database/localDataBaseRecord.h"
#include "database/localDataBaseTable.h"
#include "database/localDb.h"
#include "support/dataBaseScriptSupport.h"
#include "support/test_builtinsSupport.h"
#include "values/localClassDeclaration.h"
#include "values/localValueTable.h"

using namespace dataBaseTest;
using builtinsTest::state;

namespace {

// Joins the member names in declaration order, each followed by one space. An unnamed first member
// therefore shows as a lone leading space, which is why every expected string in the test below
// starts with " ~ " and ends with a space.
std::string members(const localClassDeclaration* d)
{
    std::string names;
    for (const localClassMember* m : d->members) names += u8(m->name) + " ";
    return names;
}

using localDataBaseCalls = connectedCalls;

// Returns the hex SHA-256 of the whole file, so two calls compare content rather than time stamps.
// A file that cannot be opened gives "unreadable", which cannot equal a digest.
std::string fileHash(const std::string& path)
{
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly)) return "unreadable";
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex().toStdString();
}

} // namespace

// The expected member strings fix both content and order, so adding, renaming or moving a member
// in a declaration means editing this table. Some names that scripts can call, such as CONNECTED
// and СТРОКА on a DATABASE, are not in the list.
TEST(localDataBase, declarationsListTheirMembersInOrder)
{
    const struct {
        localClassDeclaration* declaration;
        const char16_t* nameLat;
        const char16_t* nameRus;
        const char16_t* description;
        std::string members;
        // The two flags say whether the class must have a handler of that kind, not which one.
        // Only DATABASE has both; the record has just the attribute reader, which scripts reach as
        // r.name, and the table has neither.
        bool methodFunction;
        bool attribGet;
    } classes[] = {
        {localDataBase::getClassDeclaration(), u"DATABASE", u"БАЗАДАННЫХ", u"класс БазаДанных",
         " ~ TOSTRING __TEST __ТЕСТ __TEST__BROWSE __TESTDBOPEN CLEAR CONNECT ПОДКЛЮЧИТЬ DISPLAY QUERYTOVALUETABLE "
         "ЗАПРОСВТАБЛИЦУЗНАЧЕНИЙ RECORDGET TABLEFIELDS ТАБЛИЦАПОЛЯ TABLEGET TABLES ТАБЛИЦЫ TREESHOW ",
         true, true},
        {localDataBaseTable::getClassDeclaration(), u"DATABASETABLE", u"БАЗАДАННЫХТАБЛИЦА", u"класс БазаДанныхТаблица",
         " ~ TOSTRING __TEST __ТЕСТ FIELDS ", false, false},
        {localDataBaseRecord::getClassDeclaration(), u"DATABASERECORD", u"БАЗАДАННЫХЗАПИСЬ", u"класс БазаДанныхЗапись",
         " ~ TOSTRING __TEST __ТЕСТ DISPLAY FIELDS NEXT SELECT ", false, true},
    };
    for (const auto& c : classes) {
        const localClassDeclaration* d = c.declaration;
        EXPECT_EQ(d->nameLat, c.nameLat);
        EXPECT_EQ(d->nameRus, c.nameRus);
        EXPECT_EQ(d->description, c.description);
        EXPECT_EQ(members(d), c.members) << u8(d->nameLat);
        EXPECT_NE(d->linkCounterFunction, nullptr);
        EXPECT_EQ(d->methodFunction != nullptr, c.methodFunction) << u8(d->nameLat);
        EXPECT_EQ(d->attribGetFunction != nullptr, c.attribGet) << u8(d->nameLat);
        // Members are methods only: exec is set, and get and set stay null. This agrees with the
        // later case where DB.TABLES, read without parentheses, gives localReturnStateAttrNoGet.
        for (const localClassMember* m : d->members) {
            EXPECT_NE(m->exec, nullptr);
            EXPECT_EQ(m->get, nullptr);
            EXPECT_EQ(m->set, nullptr);
        }
    }
}

TEST(localDataBase, classLoadRegistersTheThreeClassesOnceAndOnlyDatabaseCreates)
{
    // This is a reference to the registry of the global context, not a copy, so what the test
    // erases and loads here stays changed for tests that run later in the same process.
    std::vector<localClassDeclaration*>& registry = expressionTest::global()->classRegistry;
    const localClassDeclaration* ours[] = {localDataBase::getClassDeclaration(),
                                           localDataBaseTable::getClassDeclaration(),
                                           localDataBaseRecord::getClassDeclaration()};
    for (const localClassDeclaration* d : ours) // as before any CLASSLOAD of DATABASE
        registry.erase(std::remove(registry.begin(), registry.end(), d), registry.end());
    std::unique_ptr<localContextUTF8> context(new localContextUTF8(expressionTest::global()));
    // The totals are static and shared by the whole process, so they are read first and compared
    // at the end instead of being expected to be zero.
    const std::uint64_t tables = localDataBaseTable::counterStaticTotal;
    const std::uint64_t records = localDataBaseRecord::counterStaticTotal;
    // The calls run from top to bottom in one context, and each relies on those before it.
    // CREATEOBJECT fails with localReturnStateClassUnknown until CLASSLOAD has run; that one load,
    // given a leading space and mixed case, also brings in the table and record classes. Those two
    // are then known but refuse creation with a different state, localReturnStateObjectCreate.
    const struct {
        const char* call;
        std::string shown;
    } cases[] = {
        {"CLASSLOADED('DATABASE')", "FALSE"},
        {"CREATEOBJECT('DATABASE')", state(localReturnStateClassUnknown)},
        {"CLASSLOAD(' БазаДанных')", "TRUE"},
        {"CLASSLOADED('DATABASETABLE')", "TRUE"},
        {"CLASSLOADED('БАЗАДАННЫХЗАПИСЬ')", "TRUE"},
        {"CLASSLOAD('database')", "TRUE"},
        {"CLASSLOAD('DATABASETABLE')", "TRUE"},
        {"CREATEOBJECT('базаданных')", "<DATABASE>"},
        {"CREATEOBJECT('DATABASETABLE')", state(localReturnStateObjectCreate)},
        {"CREATEOBJECT('БазаДанныхЗапись')", state(localReturnStateObjectCreate)},
    };
    for (const auto& c : cases) {
        const expressionTest::outcome o = expressionTest::evaluate(c.call, context.get());
        EXPECT_EQ(o.shown, c.shown) << c.call;
    }
    // The three declarations must stand next to each other in the order database, table, record.
    // The check of at + 3 comes before at[1] and at[2] because indexing past the end of the vector
    // would be undefined.
    auto at = std::find(registry.begin(), registry.end(), ours[0]);
    ASSERT_NE(at, registry.end());
    ASSERT_LE(at + 3, registry.end());
    EXPECT_EQ(at[1], ours[1]);
    EXPECT_EQ(at[2], ours[2]);
    // A count of exactly 1 shows that the repeated CLASSLOAD calls above, which also answered
    // TRUE, did not append a second copy.
    for (const localClassDeclaration* d : ours) EXPECT_EQ(std::count(registry.begin(), registry.end(), d), 1);
    EXPECT_EQ(localDataBaseTable::counterStaticTotal, tables) << "CREATEOBJECT made nothing";
    EXPECT_EQ(localDataBaseRecord::counterStaticTotal, records);
}

// Each entry is a title, a script and its complete output. Parts that change from run to run stand
// as fixed marks such as [0xADDR], db-TIME and line: N, so the rest of the text must match to the
// character.
TEST(localDataBase, scriptsConnectListTablesAndReadThemAsAttributes)
{
    // Programs built on `connected` print connectLines first, so that text opens their expected
    // output. TABLEGET trims its argument, while TABLEFIELDS does not: ' numbers' still answers
    // TRUE but leaves a table with headings and no rows. TABLEFIELDS replaces old content: the
    // list that held 'old' ends with the 4 fields of goods, where value 2 is "name" and
    // presentation 4 is "qty", and an unknown table leaves it with size 0.
    programsExpect({
        {"text of a new object", "db = CREATEOBJECT('БазаДанных'); ? db.TOSTRING(); ? db.СТРОКА(); ? db.CONNECTED();",
         "База данных [db-TIME] adr [0xADDR]\n"
         "База данных [db-TIME] adr [0xADDR]\n"
         "ИСТИНА\n"},
        {"CONNECT and its lines", "db = CREATEOBJECT('DATABASE'); ? db.ПОДКЛЮЧИТЬ();", connectLines + "ИСТИНА\n"},
        {"tables by exact name", connected + "t = db.goods; ? t.TOSTRING(); n = db.numbers; ? n.TOSTRING();",
         connectLines + "Таблица базы данных [goods] adr [0xADDR] in [db-TIME] adr [0xADDR]\n"
                        "Таблица базы данных [numbers] adr [0xADDR] in [db-TIME] adr [0xADDR]\n"},
        {"TABLES lists no view and no sqlite_ table",
         connected + "l = db.TABLES(); ? l.SIZE(); ? l.VALUEGET(1); ? l.VALUEGET(2); ? l.VALUEPRESENTATIONGET(2);",
         connectLines + "2\n"
                        "goods\n"
                        "numbers\n"
                        "numbers\n"},
        {"TABLEGET trims and keeps letter case",
         connected + "t = db.TABLEGET(' \tgoods\n'); ? t.TOSTRING(); ? db.TABLEGET('Goods'); ? db.TABLEGET('cheap');"
                     " ? db.TABLEGET('sqlite_sequence');",
         connectLines + "Таблица базы данных [goods] adr [0xADDR] in [db-TIME] adr [0xADDR]\n"
                        "0\n"
                        "0\n"
                        "0\n"},
        {"FIELDS",
         vtShow + connected + "g = db.goods; f = g.FIELDS(); vtShow(f); f = db.numbers; f = f.FIELDS(); vtShow(f);",
         connectLines + "NAME|TYPE|LENGTH|PRECISION|\n"
                        "СТРОКА:id|СТРОКА:|ЧИСЛО:0|ЧИСЛО:0|\n"
                        "СТРОКА:name|СТРОКА:VARCHAR|ЧИСЛО:50|ЧИСЛО:0|\n"
                        "СТРОКА:price|СТРОКА:NUMERIC|ЧИСЛО:10|ЧИСЛО:0|\n"
                        "СТРОКА:qty|СТРОКА:INTEGER|ЧИСЛО:24|ЧИСЛО:0|\n"
                        "NAME|TYPE|LENGTH|PRECISION|\n"
                        "СТРОКА:id|СТРОКА:|ЧИСЛО:0|ЧИСЛО:0|\n"
                        "СТРОКА:n|СТРОКА:INTEGER|ЧИСЛО:24|ЧИСЛО:0|\n"},
        {"TABLEFIELDS into a list and a table",
         vtShow + connected +
             "l = CREATEOBJECT('VALUELIST'); l.VALUEADD(1, 'old'); ? db.ТАБЛИЦАПОЛЯ('goods', l); ? l.SIZE();"
             " ? l.VALUEGET(2) + l.VALUEPRESENTATIONGET(4); t = CREATEOBJECT('VALUETABLE'); t.COLUMNADD('Old');"
             " t.ROWADD(); ? db.TABLEFIELDS('numbers', t); vtShow(t); ? db.TABLEFIELDS(' numbers', t); vtShow(t);"
             " ? db.TABLEFIELDS('nothing', l); ? l.SIZE();",
         connectLines + "ИСТИНА\n"
                        "4\n"
                        "nameqty\n"
                        "ИСТИНА\n"
                        "NAME|TYPE|LENGTH|PRECISION|\n"
                        "СТРОКА:id|СТРОКА:|ЧИСЛО:0|ЧИСЛО:0|\n"
                        "СТРОКА:n|СТРОКА:INTEGER|ЧИСЛО:24|ЧИСЛО:0|\n"
                        "ИСТИНА\n"
                        "NAME|TYPE|LENGTH|PRECISION|\n"
                        "ИСТИНА\n"
                        "0\n"},
        {"CONNECT again replaces the table variables; the old ones still work",
         connected + "a = db.goods; ? db.CONNECT(); ? db.DISPLAY(); f = a.FIELDS(); ? f.ROWSCOUNT();",
         connectLines + connectLines +
             "ИСТИНА\n"
             "Контекст: func: classImplementationMethodFunction file: ../lib/localDb line: N\n"
             "\n"
             "СПИСОК ПЕРЕМЕННЫХ *************** \n"
             "в том числе список переменных для  регистрозависимого  контекста [0xADDR]  потомка контекста [0xADDR] \n"
             "0 [0xADDR] var [goods] :  address: [0xADDR]  Type: [БАЗАДАННЫХТАБЛИЦА]  className: [DATABASETABLE]  num: "
             "[0]  pointer: [0xADDR]  wStr: []  Val: [Таблица базы данных [goods] adr [0xADDR] i...] \n"
             "1 [0xADDR] var [numbers] :  address: [0xADDR]  Type: [БАЗАДАННЫХТАБЛИЦА]  className: [DATABASETABLE]  "
             "num: [0]  pointer: [0xADDR]  wStr: []  Val: [Таблица базы данных [numbers] adr [0xADDR]...] \n"
             "\n"
             "в том числе список переменных для  ГЛОБАЛЬНОГО  контекста [0xADDR] \n"
             "GLOBALS\n"
             "\n"
             "Accessible RAM: MEMORY func: dispMemo file: ../lib/localInterpretatorUTF8 line: N\n"
             "ИСТИНА\n"
             "4\n"},
    });
}

// Each line pairs a call with the value or error state it must give. The choice between the count
// and type states matters: CONNECT(1) is a type error because one argument is allowed, while
// CONNECT('a', 'b') is a count error. CLEAR() without arguments is expected to end in
// localReturnStateCodeError, and a call with one argument is already stopped by the count.
TEST_F(localDataBaseCalls, everyArgumentStateAndAttributeRead)
{
    // VL and VT serve as object arguments of the right and wrong class. QUERYTOVALUETABLE refuses
    // the list, and TABLEFIELDS refuses a DATABASE object. VL also serves the DB.VL case, as a
    // variable that exists in the calling context but must not be found through the object.
    expressionTest::assign(context.get(), u"VL", "CREATEOBJECT('VALUELIST')");
    expressionTest::assign(context.get(), u"VT", "CREATEOBJECT('VALUETABLE')");
    // Taken once the fixture is connected, so the table objects made by CONNECT are already
    // counted and only the calls below could raise the number.
    const std::uint64_t tables = localDataBaseTable::counterStaticTotal;
    // The variable is registered in upper case, and DB.dbGlobalTest still finds it. Table names
    // get no such folding: DB.goods is found, whereas DB.GOODS and DB.Goods are unknown
    // attributes.
    const globalVariable global(u"DBGLOBALTEST", u"global");
    expectAll({
        {"DB.TOSTRING(1)", state(localReturnStateArgCount)},
        {"DB.СТРОКА(1)", state(localReturnStateArgCount)},
        {"DB.CONNECTED(1)", state(localReturnStateArgCount)},
        {"DB.CONNECT(1)", state(localReturnStateArgType)},
        {"DB.CONNECT('a', 'b')", state(localReturnStateArgCount)},
        {"DB.TABLES(1)", state(localReturnStateArgCount)},
        {"DB.DISPLAY(1)", state(localReturnStateArgCount)},
        {"DB.CLEAR()", state(localReturnStateCodeError)},
        {"DB.ОЧИСТИТЬ(1)", state(localReturnStateArgCount)},
        {"DB.TABLEGET()", state(localReturnStateArgCount)},
        {"DB.TABLEGET(1)", state(localReturnStateArgType)},
        {"DB.RECORDGET('goods', 2)", state(localReturnStateArgCount)},
        {"DB.RECORDGET(VL)", state(localReturnStateArgType)},
        {"DB.RECORDGET('nothing')", "0"},
        {"DB.__TESTDBOPEN()", state(localReturnStateArgCount)},
        {"DB.__TESTDBOPEN(1)", state(localReturnStateArgType)},
        {"DB.TABLEFIELDS('goods')", state(localReturnStateArgCount)},
        {"DB.TABLEFIELDS(1, VT)", state(localReturnStateArgType)},
        {"DB.TABLEFIELDS('goods', 'x')", state(localReturnStateArgType)},
        {"DB.TABLEFIELDS('goods', DB)", state(localReturnStateArgType)},
        {"DB.QUERYTOVALUETABLE('select 1')", state(localReturnStateArgCount)},
        {"DB.QUERYTOVALUETABLE(1, VT)", state(localReturnStateArgType)},
        {"DB.QUERYTOVALUETABLE('select 1', VL)", state(localReturnStateArgType)},
        {"DB.TREESHOW(1)", state(localReturnStateArgCount)},
        {"DB.__TEST(5)", "0"},
        {"DB.__ТЕСТ('1')", state(localReturnStateArgType)},
        {"DB.__TEST(1, 2)", state(localReturnStateArgCount)},
        {"DB.__TEST__BROWSE(1)", state(localReturnStateArgType)},
        {"DB.__TEST__BROWSE()", state(localReturnStateArgCount)},
        {"DB.NOSUCHMETHOD()", state(localReturnStateMethodUnknown)},
        {"DB.goods", "<DATABASETABLE>"},
        {"DB.numbers", "<DATABASETABLE>"},
        {"DB.GOODS", state(localReturnStateAttrUnknown)},
        {"DB.Goods", state(localReturnStateAttrUnknown)},
        {"DB.cheap", state(localReturnStateAttrUnknown)},
        {"DB.TABLES", state(localReturnStateAttrNoGet)},
        {"DB.VL", state(localReturnStateAttrUnknown)}, // the caller's variables are not the object's parents
        {"DB.dbGlobalTest", "\"global\""},             // the global context answers, upper-cased
    });
    // DB.goods and DB.numbers must hand out the objects that CONNECT made, and
    // RECORDGET('nothing') must fail before it builds a table object for the record.
    EXPECT_EQ(localDataBaseTable::counterStaticTotal, tables) << "reads and a missing table make no object";
}

// The script makes two databases, drops one, connects the other and opens one record, so each
// counter has to move by a different known amount from its starting value.
TEST(localDataBase, poolListingEndsWithTheThreeCounters)
{
    dataFile data;
    testDialogRecorder boxes;
    // The script creates no VALUETABLE, so this total is expected back unchanged, whereas the
    // three database totals grow by 1, 3 and 1.
    const std::uint64_t tables = localValueTable::counterStaticTotal;
    const std::uint64_t dataBases = localDataBase::counterStaticTotal;
    const std::uint64_t dataBaseTables = localDataBaseTable::counterStaticTotal;
    const std::uint64_t records = localDataBaseRecord::counterStaticTotal;
    const scriptOutcome o = programRun(
        "a = CREATEOBJECT('DATABASE'); b = CREATEOBJECT('DATABASE'); b = 0; a.CONNECT(); r = a.RECORDGET('goods');"
        " MEMORYDISPLAYDATA();",
        data);
    ASSERT_TRUE(o.ok) << o.output;
    std::ostringstream tail;
    tail << "localValueTable::counterStaticTotal " << tables << "\n"
         << "localDataBase::counterStaticTotal " << dataBases + 1 << "\n"           // b was released
         << "localDataBaseTable::counterStaticTotal " << dataBaseTables + 3 << "\n" // two of CONNECT, the record's
         << "localDataBaseRecord::counterStaticTotal " << records + 1 << "\n";
    // Guards the subtraction below. The sizes are unsigned, so a shorter output would wrap to a
    // huge position and substr would throw instead of reporting a failed check.
    ASSERT_GE(o.output.size(), tail.str().size());
    EXPECT_EQ(o.output.substr(o.output.size() - tail.str().size()), tail.str());
}

// The script reads through every path it can, then sets db to 0 while g and r still refer to its
// table and record, and goes on using both.
TEST(localDataBase, readingLeavesTheFileByteIdenticalAndObjectsOutliveTheirDatabase)
{
    dataFile data;
    testDialogRecorder boxes;
    const std::string before = fileHash(data.file.path);
    const std::uint64_t dataBases = localDataBase::counterStaticTotal;
    // SELECT('id > 1') leaves rows 2 and 3. The first NEXT takes row 2, the second, after db = 0,
    // takes row 3, so r.name prints Кофе. SELECT() without a condition starts again from the whole
    // table, and the next NEXT lands on row 1, Tea.
    const scriptOutcome o = programRun(
        connected +
            "g = db.goods; r = db.RECORDGET('goods'); l = db.TABLES(); t = CREATEOBJECT('VALUETABLE');"
            " db.QUERYTOVALUETABLE('select * from numbers', t); db.TABLEFIELDS('goods', t); ? r.SELECT('id > 1');"
            " ? r.NEXT(); db = 0; ? r.NEXT(); ? r.name; f = g.FIELDS(); ? f.ROWSCOUNT(); ? g.TOSTRING();"
            " ? r.SELECT(); ? r.NEXT(); ? r.name; MEMORYDISPLAYDATA();",
        data);
    ASSERT_TRUE(o.ok);
    // Only the part before the first " [num]" is compared in full, because the listing of
    // MEMORYDISPLAYDATA follows there and depends on what else the process holds.
    EXPECT_EQ(o.output.substr(0, o.output.find(" [num]")),
              connectLines +
                  "Запись таблицы [goods] adr [0xADDR] classImplementationMethodFunction file: ../lib/localDb"
                  " line: N\n"
                  "Запись [Запись таблицы [goods] adr [0xADDR] ] adr [0xADDR] "
                  "classImplementationMethodFunction file: ../lib/localDb line: N\n"
                  "ИСТИНА\n"
                  "ИСТИНА\n"
                  "ИСТИНА\n"
                  "Кофе\n"
                  "4\n"
                  "Таблица базы данных [goods] adr [0xADDR] in [db-TIME] adr [0xADDR]\n"
                  "ИСТИНА\n"
                  "ИСТИНА\n"
                  "Tea\n");
    // The listing is printed while g and r are still in use, so a total equal to the starting one
    // means that neither of them keeps the DATABASE object itself alive.
    EXPECT_NE(o.output.find("localDataBase::counterStaticTotal " + std::to_string(dataBases) + "\n"), std::string::npos)
        << "the DATABASE was gone while its table and record worked";
    EXPECT_TRUE(boxes.shown.empty());
    // Compared after the script has ended, so writes made while objects are released or the
    // connection is closed would show up too.
    EXPECT_EQ(fileHash(data.file.path), before);
}

// Three kinds of bad path give three outcomes: an absent file ends in
// localReturnStateFileNotFound, a file with foreign content answers FALSE with an error box, and a
// pipe counts as not found for CONNECT. Each block has its own recorder and context, so box counts
// start from zero.
TEST(localDataBase, connectToAMissingFileOrOneThatIsNoDatabase)
{
    dataFile data;
    const std::string missing = data.file.folder / "missing.sqlite";
    const std::string text = data.file.folder / "notes.sqlite";
    textTest::fileBytesPut(text, "these are notes, no database\n");
    {
        testDialogRecorder boxes;
        // The scripted answer names the same absent file again, so asking does not rescue the call
        // and CONNECT has to report the failure.
        boxes.script.push_back(localDialogScripted::name(u16(missing))); // the data file asked for
        qApp->setProperty("dataFileName", QString::fromStdString(missing));
        std::unique_ptr<localContextUTF8> context = shellTest::contextNew();
        expressionTest::assign(context.get(), u"DB", "CREATEOBJECT('DATABASE')");
        const expressionTest::outcome o = expressionTest::evaluate("DB.CONNECT()", context.get());
        EXPECT_EQ(o.shown, state(localReturnStateFileNotFound));
        // Searched as a fragment that stops at "line: ", because the printed text is not masked
        // here and the source line number comes next.
        EXPECT_NE(o.printed.find("CONNECT() file " + missing +
                                 "not found! func: classImplementationMethodFunction file: "
                                 "../lib/localDb line: "),
                  std::string::npos)
            << o.printed;
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0].kind, localDialogRequest::kindFileOpen);
    }
    {
        // The file exists this time, so no file question appears and the only box is the critical
        // one with SQLite's own message about the content.
        testDialogRecorder boxes;
        qApp->setProperty("dataFileName", QString::fromStdString(text));
        std::unique_ptr<localContextUTF8> context = shellTest::contextNew();
        expressionTest::assign(context.get(), u"DB", "CREATEOBJECT('DATABASE')");
        const expressionTest::outcome o = expressionTest::evaluate("DB.CONNECT()", context.get());
        EXPECT_EQ(o.shown, "FALSE");
        // The message that the base was opened successfully must not be printed before the content
        // has been found unusable.
        EXPECT_EQ(o.printed.find("открыта успешно"), std::string::npos) << o.printed;
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0].kind, localDialogRequest::kindCritical);
        EXPECT_EQ(boxes.shown[0].title, u"classImplementationMethodFunction");
        EXPECT_EQ(u8(boxes.shown[0].text),
                  "Ошибка открытия базы\nfileName = " + text +
                      "\ndatabaseText() = file is not a database\ndriverText()   = Unable to execute statement\n");
        EXPECT_EQ(expressionTest::evaluate("DB.TABLES()", context.get()).shown, "0"); // no database is open
    }
    {
        // Mode 0600 lets the owner read and write the pipe, so the refusal comes from its file
        // type and not from missing permissions.
        const std::string fifo = data.file.folder / "pipe.sqlite";
        ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
        testDialogRecorder boxes;
        // One answer is consumed by CONNECT and one by __TESTDBOPEN below; together with the final
        // error box that makes the three boxes expected.
        for (int asked = 0; asked < 2; ++asked) // a pipe is no data file: asked again each time
            boxes.script.push_back(localDialogScripted::name(u16(fifo)));
        qApp->setProperty("dataFileName", QString::fromStdString(fifo));
        std::unique_ptr<localContextUTF8> context = shellTest::contextNew();
        expressionTest::assign(context.get(), u"DB", "CREATEOBJECT('DATABASE')");
        EXPECT_EQ(expressionTest::evaluate("DB.CONNECT()", context.get()).shown, state(localReturnStateFileNotFound));
        EXPECT_EQ(expressionTest::evaluate("DB.__TESTDBOPEN('" + fifo + "')", context.get()).shown, "FALSE");
        ASSERT_EQ(boxes.shown.size(), 3u) << "asked twice, then the box of a file that is no regular file";
        // databaseText() is empty and only the driver text is filled, unlike the notes file above,
        // where SQLite itself supplied the database message.
        EXPECT_EQ(u8(boxes.shown[2].text), "Ошибка открытия базы\nfileName = " + fifo +
                                               "\ndatabaseText() = \ndriverText()   = Not a regular file\n");
    }
    // Opening a path with SQLite's usual flags creates the file, so its absence afterwards is a
    // result worth checking.
    EXPECT_FALSE(std::filesystem::exists(missing));
    EXPECT_EQ(textTest::fileBytesGet(text), "these are notes, no database\n");
}

// After __TESTDBOPEN the object prints [dbMain] instead of its db-TIME name, and its other methods
// follow: TABLES finds the 2 tables through the new connection. The second call names an absent
// file and still answers TRUE, because the data file is opened in its place.
TEST(localDataBase, testDbOpenMovesTheObjectToDbMainOrFallsBackToTheDataFile)
{
    dataFile data;
    testDialogRecorder boxes;
    // The same text is expected for both calls, since paths are masked as [PATH]. The output alone
    // therefore does not tell which file was opened.
    const std::string opened = "fileNameForOpenQString=[PATH]func: testDbSqliteInit file: ../lib/localDb line: N\n"
                               "localDb::testDbInit выбран файл [PATH]\n"
                               "func: testDbSqliteInit file: ../lib/localDb line: N\n"
                               "база данных по адресу [PATH] открыта успешно.\n"
                               "\n";
    const scriptOutcome o = programRun("db = CREATEOBJECT('DATABASE'); ? db.__TESTDBOPEN('" + data.file.path +
                                           "'); ? db.TOSTRING(); l = db.TABLES(); ? l.SIZE();"
                                           " ? db.__TESTDBOPEN('no such file.sqlite');",
                                       data);
    EXPECT_EQ(o.output, opened + "ИСТИНА\nБаза данных [dbMain] adr [0xADDR]\n2\n" + opened + "ИСТИНА\n");
    EXPECT_TRUE(boxes.shown.empty());
    // The name is relative, so this looks in the working directory of the test process, which is
    // where an open that creates files would have put it.
    EXPECT_FALSE(std::filesystem::exists("no such file.sqlite"));
}

// Here the fallback has nothing to fall back on: the file passed to the method and the data file
// are both absent.
TEST(localDataBase, testDbOpenWithTheDataFileMissingTooShowsTheBoxAndCreatesNothing)
{
    dataFile data;
    const std::string missing = data.file.folder / "missing.sqlite";
    const std::string dataMissing = data.file.folder / "data.sqlite";
    qApp->setProperty("dataFileName", QString::fromStdString(dataMissing));
    testDialogRecorder boxes;
    // The question about the data file is answered with the absent path again, which makes box 0
    // the question and box 1 the error.
    boxes.script.push_back(localDialogScripted::name(u16(dataMissing)));
    std::unique_ptr<localContextUTF8> context = shellTest::contextNew();
    expressionTest::assign(context.get(), u"DB", "CREATEOBJECT('DATABASE')");
    const expressionTest::outcome o = expressionTest::evaluate("DB.__TESTDBOPEN('" + missing + "')", context.get());
    EXPECT_EQ(o.shown, "FALSE");
    EXPECT_EQ(o.printed.find("открыта успешно"), std::string::npos) << o.printed;
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(boxes.shown[1].kind, localDialogRequest::kindCritical);
    EXPECT_EQ(boxes.shown[1].title, u"testDbSqliteInit");
    // The box names the data file and not the argument of the call, because the data file was the
    // last one tried.
    EXPECT_EQ(u8(boxes.shown[1].text),
              "Ошибка открытия базы\nfileName = " + dataMissing +
                  "\ndatabaseText() = unable to open database file\ndriverText()   = Error opening database\n");
    EXPECT_FALSE(std::filesystem::exists(missing));
    EXPECT_FALSE(std::filesystem::exists(dataMissing));
}

// QSqlDatabase is a handle, and handles with the same connection name share one connection.
// Calling testDbInit again must therefore not break queries started through an earlier handle to
// the same file, and must carry that handle along when the file changes.
TEST(localDataBase, dbMainIsReusedSoEarlierHandlesAndCursorsKeepWorking)
{
    dataFile data;
    sqliteFixture other("CREATE TABLE elsewhere (x); INSERT INTO elsewhere VALUES (42);",
                        QStringLiteral("dataBaseTestOther"));
    testDialogRecorder boxes;
    shellTest::coutCapture quiet;
    QSqlDatabase first = localDb::testDbInit(u16(data.file.path));
    ASSERT_TRUE(first.isOpen());
    // The query is left active on row 1 across the next testDbInit. Closing or removing the
    // connection there would invalidate it, and the second next() would fail.
    QSqlQuery cursor(first);
    ASSERT_TRUE(cursor.exec(QStringLiteral("SELECT n FROM numbers ORDER BY id")));
    ASSERT_TRUE(cursor.next());
    QSqlDatabase again = localDb::testDbInit(u16(data.file.path)); // the same file: kept open
    ASSERT_TRUE(cursor.next()) << "a cursor of the earlier handle survives";
    // In this table n is twice the id, so the second row in id order gives 4.
    EXPECT_EQ(cursor.value(0).toInt(), 4);
    // Ends the active SELECT before the connection moves to another file, so no statement is still
    // reading from the one being closed.
    cursor.finish();
    QSqlDatabase moved = localDb::testDbInit(u16(other.path)); // another file: reopened there
    // `first` was never assigned again. That it is open and reads 42 from the other file shows
    // that the connection behind it was reopened under the same name.
    EXPECT_TRUE(first.isOpen());
    QSqlQuery read(first);
    ASSERT_TRUE(read.exec(QStringLiteral("SELECT x FROM elsewhere")));
    ASSERT_TRUE(read.next());
    EXPECT_EQ(read.value(0).toInt(), 42);
    EXPECT_EQ(first.connectionName(), QStringLiteral("dbMain"));
    EXPECT_TRUE(boxes.shown.empty());
}

namespace {

// The sqlite3 CLI holding an exclusive lock on a file until the object ends.
class lockHolder {
public:
    explicit lockHolder(const std::string& path)
    {
        cli.start(QStringLiteral("sqlite3"), {QString::fromStdString(path)});
        // Both statements go in as one input, and the marker is selected after BEGIN, so by the
        // time it arrives the CLI has already worked through the BEGIN.
        cli.write("BEGIN EXCLUSIVE;\nSELECT 'held';\n");
        // Output may arrive in pieces, so it is collected until the marker is complete. If nothing
        // arrives for 10 seconds, or the CLI cannot start, the loop ends and held stays false
        // instead of the test hanging.
        QByteArray out;
        while (!out.contains("held") && cli.waitForReadyRead(10000)) out += cli.readAllStandardOutput();
        held = out.contains("held");
    }
    ~lockHolder()
    {
        cli.closeWriteChannel(); // end of input: the CLI rolls back and ends
        // waitForFinished also returns false when the process is not running, and then processId()
        // is 0. The check is essential because kill with pid 0 signals the caller's whole process
        // group.
        if (!cli.waitForFinished(10000) && cli.processId() > 0) ::kill(static_cast<pid_t>(cli.processId()), SIGKILL);
        // Collects the process after a kill, so the QProcess member is not destroyed while its
        // child still runs.
        cli.waitForFinished(10000);
    }
    // Tests must assert this before relying on the lock, since the constructor reports failure in
    // no other way.
    bool held = false;

private:
    QProcess cli;
};

} // namespace

// A CONNECT that fails (a file that is no database, a file another process holds locked)
// leaves the connection unopened: nothing runs on a private temporary database, the methods
// fail as on a connection that cannot be opened, no file gains a table, and a later CONNECT
// to a good file works.
TEST(localDataBase, failedConnectLeavesTheConnectionUnopened)
{
    dataFile good;
    // Random bytes will in practice not begin with the fixed header of an SQLite file, so this
    // stands for a file that is no database at all, while the locked one below is a valid database
    // that merely cannot be read for now.
    const std::string noise = good.file.folder / "noise.sqlite";
    int status = -1;
    textTest::commandRun("head -c 4096 /dev/urandom > '" + noise + "'", "", &status);
    ASSERT_EQ(status, 0);
    // Kept to prove at the end that neither the failed CONNECT nor the statements after it wrote
    // to the file.
    const std::string noiseBytes = textTest::fileBytesGet(noise);
    sqliteFixture locked("CREATE TABLE kept (id INTEGER PRIMARY KEY);", QStringLiteral("dbLockedTest"));
    {
        // The inner block ends the lock before the checks that follow the loop; the CLI could not
        // read the locked file while the exclusive lock was held.
        lockHolder lock(locked.path);
        ASSERT_TRUE(lock.held);
        for (const std::string& bad : {noise, locked.path}) {
            SCOPED_TRACE(bad);
            testDialogRecorder boxes;
            qApp->setProperty("dataFileName", QString::fromStdString(bad));
            std::unique_ptr<localContextUTF8> context = shellTest::contextNew();
            shellTest::coutCapture quiet;
            expressionTest::assign(context.get(), u"DB", "CREATEOBJECT('DATABASE')");
            expressionTest::assign(context.get(), u"VT", "CREATEOBJECT('VALUETABLE')");
            // The order matters: create, insert, then select. Had the failed CONNECT left any
            // usable database behind, CREATE would succeed and the later calls would find the
            // table `made`, so a single TRUE or object exposes it.
            const std::pair<const char*, const char*> calls[] = {
                {"DB.CONNECT()", "FALSE"},
                {"DB.QUERYTOVALUETABLE('CREATE TABLE made (id INTEGER PRIMARY KEY, x)', VT)", "FALSE"},
                {"DB.QUERYTOVALUETABLE('INSERT INTO made (x) VALUES (1)', VT)", "FALSE"},
                {"DB.QUERYTOVALUETABLE('SELECT * FROM made', VT)", "FALSE"},
                {"DB.TABLES()", "0"},
                {"DB.TABLEGET('made')", "0"},
                {"DB.RECORDGET('made')", "0"},
            };
            for (const auto& c : calls)
                EXPECT_EQ(expressionTest::evaluate(c.first, context.get()).shown, c.second) << c.first;
            // One box comes from CONNECT and three from the QUERYTOVALUETABLE calls, which makes
            // 4. TABLES, TABLEGET and RECORDGET answer 0 without a box.
            EXPECT_EQ(boxes.shown.size(), 4u) << "CONNECT's box and one a query";
            // The same DB object and context are used again, so CONNECT has to take the file name
            // from the property at the time of the call and not from when the context was made.
            qApp->setProperty("dataFileName", QString::fromStdString(good.file.path));
            EXPECT_EQ(expressionTest::evaluate("DB.CONNECT()", context.get()).shown, "TRUE");
            expressionTest::assign(context.get(), u"L", "DB.TABLES()");
            // The two tables are goods and numbers; a third would mean that `made` had ended up in
            // the good file.
            EXPECT_EQ(expressionTest::evaluate("L.SIZE()", context.get()).shown, "2");
        }
    }
    EXPECT_EQ(locked.cli("SELECT name FROM sqlite_master;"), "kept\n");
    EXPECT_EQ(good.file.cli("SELECT count(*) FROM sqlite_master WHERE name = 'made';"), "0\n");
    EXPECT_EQ(textTest::fileBytesGet(noise), noiseBytes);
}

// SQL text holding U+0000 is refused before it runs (SQLite would read up to it and drop the
// rest): a query, a record's condition and a statement of the layer; the rows stay.
TEST_F(localDataBaseCalls, sqlHoldingNulIsRefusedBeforeItRuns)
{
    {
        shellTest::coutCapture quiet;
        expressionTest::assign(context.get(), u"VT", "CREATEOBJECT('VALUETABLE')");
        expressionTest::assign(context.get(), u"R", "DB.RECORDGET('numbers')");
    }
    // Run in order. The refused query leaves its error table in VT, and row 5 holds the query's
    // database text, which the second call reads. Cut at the zero character, the DELETE would lose
    // its WHERE and empty the table, and the condition would become 'id = 1' and match a row; so
    // R.NEXT() must give FALSE.
    expectAll({
        {"DB.QUERYTOVALUETABLE('DELETE FROM numbers' + CHR(0) + ' WHERE id = 99', VT)", "FALSE"},
        {"VT.VALUEGET(5, 'Text')", "\"SQL text holds the character U+0000: refused\""},
        {"R.SELECT('id = 1' + CHR(0) + ' AND 0')", "FALSE"},
        {"R.NEXT()", "FALSE"},
        {"DB.QUERYTOVALUETABLE('SELECT count(*) FROM numbers', VT)", "TRUE"},
    });
    QSqlQuery query;
    // The length is passed explicitly because a string built from the pointer alone would end at
    // the embedded zero, after "DELETE FROM numbers", and the refusal would not be tested.
    EXPECT_FALSE(localDb::dbQueryExec(data.file.connection(),
                                      std::u16string(u"DELETE FROM numbers\0 WHERE id = 99", 35), query));
    // Two boxes for three refusals: the query through VT and this direct call show one each, while
    // R.SELECT only answers FALSE.
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(boxes.shown[0].title, u"queryExecToValueTable");
    EXPECT_EQ(boxes.shown[1].title, u"dbQueryExec");
    for (const localDialogRequest& box : boxes.shown) EXPECT_NE(u8(box.text).find("U+0000"), std::string::npos);
    // Counted by the separate CLI process, so the 250 rows are those in the file and not a view
    // held by the test's own connection.
    EXPECT_EQ(data.file.cli("SELECT count(*) FROM numbers;"), "250\n");
}
