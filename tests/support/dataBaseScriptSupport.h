// Helpers of the database class tests: a data file made by the sqlite3 CLI and published
// as the application's data file, the database classes registered, Lumra programs and
// expressions run in a fresh context with their output masked, and a connected DATABASE.
#pragma once
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QVariant>
#include <iostream>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "engine/localContextUTF8.h"
#include "support/dialogRecorder.h"
#include "support/shellTestSupport.h"
#include "support/sqliteFixture.h"
#include "support/test_builtinsSupport.h"
#include "support/test_expressionsSupport.h"

namespace dataBaseTest {

// goods with NULLs, a quote and Cyrillic (AUTOINCREMENT, so sqlite_sequence exists); 250
// numbers; a view.
inline const char* schema()
{
    return "CREATE TABLE goods (id INTEGER PRIMARY KEY AUTOINCREMENT, name VARCHAR(50), price NUMERIC(10,2),"
           " qty INTEGER);"
           "INSERT INTO goods VALUES (1, 'Tea', 12.5, 3), (2, 'O''Brien', NULL, NULL), (3, 'Кофе', 7.25, 10);"
           "CREATE TABLE numbers (id INTEGER PRIMARY KEY, n INTEGER);"
           "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 250)"
           " INSERT INTO numbers SELECT x, x * 2 FROM c;"
           "CREATE VIEW cheap AS SELECT name FROM goods WHERE price < 10;";
}

// Besides line numbers and addresses (shellTest::masked), what varies between runs:
// connection times, timed lines, the machine's memory figure, and the global context's
// variables in a variable listing (other tests leave theirs).
inline std::string masked(const std::string& shellMasked)
{
    static const std::regex connection("db-[0-9]{8}:[0-9]{2}:[0-9]{2}:[0-9]{2}");
    static const std::regex time("[0-9]{2}\\.[0-9]{2}\\.[0-9]{4} [0-9]{2}:[0-9]{2}:[0-9]{2}");
    static const std::regex memory("Accessible RAM: *[0-9,]+");
    static const std::regex globals("(ГЛОБАЛЬНОГО  контекста \\[0xADDR\\] \n)[\\s\\S]*?(\nAccessible RAM)");
    std::string t = std::regex_replace(shellMasked, connection, "db-TIME");
    t = std::regex_replace(t, time, "TIME");
    t = std::regex_replace(t, memory, "Accessible RAM: MEMORY");
    return std::regex_replace(t, globals, "$1GLOBALS\n$2");
}

// Registers the three database classes as CLASSLOAD does.
inline void classesLoad()
{
    localContextUTF8* global = expressionTest::global();
    std::unique_ptr<localContextUTF8> context(new localContextUTF8(global));
    ASSERT_EQ(expressionTest::evaluate("CLASSLOAD('DATABASE')", context.get()).shown, "TRUE");
}

// The data file of a test: made from sql, the application's data file while it lives.
class dataFile {
public:
    explicit dataFile(const std::string& sql = schema()) : file(sql, QStringLiteral("dataBaseTestCli"))
    {
        previous = qApp->property("dataFileName");
        qApp->setProperty("dataFileName", QString::fromStdString(file.path));
        classesLoad();
    }
    ~dataFile() { qApp->setProperty("dataFileName", previous); }
    dataFile(const dataFile&) = delete;
    dataFile& operator=(const dataFile&) = delete;

    sqliteFixture file;

private:
    QVariant previous;
};

struct scriptOutcome {
    bool ok;
    localReturnStateType state;
    std::string output; // masked, the data file's path as PATH
};

// Runs a program in a fresh child of the global context. The path becomes PATH before
// anything else is masked (a temporary folder's name may hold "0x").
inline scriptOutcome programRunMasking(const std::string& program, const std::string& path)
{
    std::unique_ptr<localContextUTF8> context = shellTest::contextNew();
    localReturnStateType state = localReturnStateOk;
    std::string output;
    bool ok;
    {
        shellTest::coutCapture capture;
        ok = localInterpretatorUTF8::textExec(state, shellTest::w(program), context.get());
        output = capture.str();
    }
    for (std::size_t at = output.find(path); at != std::string::npos; at = output.find(path))
        output.replace(at, path.size(), "PATH");
    return {ok, state, masked(shellTest::masked(output))};
}

// programRunMasking of the data file's path.
inline scriptOutcome programRun(const std::string& program, const dataFile& data)
{
    return programRunMasking(program, data.file.path);
}

// A program, and its exact output on a fresh data file (no box may be shown).
struct programCase {
    const char* title;
    std::string program;
    std::string output;
};

inline void programsExpect(const std::vector<programCase>& cases)
{
    for (const programCase& c : cases) {
        dataFile data;
        testDialogRecorder boxes;
        const scriptOutcome o = programRun(c.program, data);
        EXPECT_TRUE(o.ok) << c.title;
        EXPECT_EQ(o.output, c.output) << c.title;
        EXPECT_TRUE(boxes.shown.empty()) << c.title;
    }
}

const std::string connectLines =
    "CONNECT() try to connect fileNameForOpenQString=[PATH]func: classImplementationMethodFunction file: "
    "../lib/localDb line: N\n"
    "база данных по адресу [PATH] открыта успешно.func: classImplementationMethodFunction file: ../lib/localDb "
    "line: N\n";

const std::string connected = "db = CREATEOBJECT('DATABASE'); db.CONNECT(); ";

// vtShow(t): the column names, then each row's cells as type:text, "|" after each.
const std::string vtShow =
    "FUNCTION vtShow(t) s = ''; FOR c = 1 TO t.COLUMNSCOUNT() DO s = s + t.COLUMNNAMEGET(c) + '|'; ENDDO; ? s;"
    " FOR r = 1 TO t.ROWSCOUNT() DO s = ''; FOR c = 1 TO t.COLUMNSCOUNT() DO v = t.VALUEGET(r, c);"
    " s = s + VALUETYPEASSTRING(v) + ':' + STRING(v) + '|'; ENDDO; ? s; ENDDO; ENDFUNCTION;\n";

// Calls evaluated in a context holding DB, a DATABASE connected to a fresh data file; any
// box not scripted fails the test.
class connectedCalls : public builtinsTest::Builtins {
protected:
    dataFile data;
    testDialogRecorder boxes;
    void SetUp() override
    {
        shellTest::coutCapture quiet;
        expressionTest::assign(context.get(), u"DB", "CREATEOBJECT('DATABASE')");
        ASSERT_EQ(run("DB.CONNECT()").shown, "TRUE");
    }
};

// A text variable of the global context while the object lives; removed by name at its end,
// also after a failed assertion.
class globalVariable {
public:
    globalVariable(const std::u16string& name, const std::u16string& text) : upper(localString::wstringToUpper(name))
    {
        expressionTest::global()->varSetValueWStr(name, text);
    }
    ~globalVariable()
    {
        localContextUTF8* global = expressionTest::global();
        for (std::size_t i = global->variables.size(); i-- > 0;)
            if (global->variables[i].name == upper) {
                global->variableRemove(i);
                return;
            }
    }
    globalVariable(const globalVariable&) = delete;
    globalVariable& operator=(const globalVariable&) = delete;

private:
    const std::u16string upper;
};

} // namespace dataBaseTest
