// Tests of the SQL window: which text is the statement (one at a time); on both engines, rows
// of a SELECT in the grid, the count of changed rows, errors in the status line, a refused
// second statement that runs nothing, long statements stopped by the program Stop (Ctrl+Break
// or the Stop command) with the same texts and state afterwards, a stopped INSERT leaving no
// rows; on the server, a lost connection and a server that ignores the cancel request.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPointer>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include "database/localDbStatementWorker.h"
#include "dbWidgets/localDbSqlWindow.h"
#include "dbWidgets/localDbtQTableView.h"
#include "support/engineFixture.h"
#include "support/sqliteFixture.h"
#include "support/widgetTestSupport.h"
#include "widgets/editor/localVclWidgetEditor.h"
#include "widgets/localProgramRun.h"

namespace {

TEST(localDbSqlWindow, theStatementIsTheOneStatementOfTheText)
{
    const struct {
        const char* text;
        const char* statement; // empty: refused
        const char* refusal;
    } rows[] = {
        {"select 1", "select 1", ""},
        {"  select 1 ;  \n", "select 1", ""},
        {"select 1; -- done\n;", "select 1", ""},
        {"select ';' , \"a;b\", [c;d], `e;f` from t", "select ';' , \"a;b\", [c;d], `e;f` from t", ""},
        {"select 'it''s;' /* ; */ -- ;\n", "select 'it''s;' /* ; */ -- ;", ""},
        {"delete from t; delete from u", "", "Выполняется одна инструкция за раз: выделите нужную."},
        {"select 1; /* c */ select 2;", "", "Выполняется одна инструкция за раз: выделите нужную."},
        {"", "", "Нет инструкции."},
        {" ; -- only a comment\n", "", "Нет инструкции."},
        {"select 'unclosed;", "select 'unclosed;", ""}, // SQLite says what is wrong
    };
    for (const auto& r : rows) {
        QString refusal;
        EXPECT_EQ(localDbSqlWindow::statementGet(QString::fromUtf8(r.text), refusal).toStdString(), r.statement)
            << r.text;
        EXPECT_EQ(refusal.toStdString(), r.refusal) << r.text;
    }
    QString refusal;
    EXPECT_TRUE(localDbSqlWindow::statementGet(QStringLiteral("select 1") + QChar(0), refusal).isEmpty());
    EXPECT_EQ(refusal.toStdString(), "Текст инструкции содержит символ U+0000.");
}

const char* const sqlWindowSchema = "CREATE TABLE t (id INTEGER PRIMARY KEY, name TEXT);"
                                    "INSERT INTO t VALUES (1, 'чай'), (2, 'кофе'), (3, NULL);"
                                    "CREATE TABLE u (x INTEGER);";

// The window on a connection, and what the tests read of it.
struct sqlWindowOn {
    explicit sqlWindowOn(const QString& connection) : window(connection) {}

    bool run(const QString& text)
    {
        window.editor->setPlainText(text);
        return window.statementRun();
    }
    std::string status() const { return window.statusLine->text().toStdString(); }
    std::string cell(int row, int column) const
    {
        return window.resultModel->index(row, column).data().toString().toStdString();
    }

    localDbSqlWindow window;
};

struct sqlWindowFixture : testing::Test {
    sqliteFixture data{sqlWindowSchema};
    sqlWindowOn on{data.connectionQt()};
    localDbSqlWindow& window = on.window;

    bool run(const QString& text) { return on.run(text); }
    std::string cell(int row, int column) const { return on.cell(row, column); }
    std::string status() const { return on.status(); }
};

using localDbSqlWindowEngines = engineTest::engines;

TEST_P(localDbSqlWindowEngines, rowsGoToTheGridChangesAndErrorsToTheStatusLine)
{
    engineTest::engineData data(GetParam(), sqlWindowSchema);
    ASSERT_TRUE(data.ready());
    sqlWindowOn on(QString::fromStdU16String(data.connection()));
    ASSERT_TRUE(on.run(QStringLiteral("select count(*) from t;")));
    EXPECT_EQ(on.cell(0, 0), "3");
    EXPECT_EQ(on.status(), "Строк: 1");
    ASSERT_TRUE(on.run(QStringLiteral("select name from t order by id")));
    EXPECT_EQ(on.window.resultModel->rowCount(), 3);
    EXPECT_EQ(on.cell(1, 0), "кофе");
    EXPECT_EQ(on.cell(2, 0), "");
    EXPECT_EQ(on.window.resultModel->headerData(0, Qt::Horizontal).toString().toStdString(), "name");
    ASSERT_TRUE(on.run(QStringLiteral("update t set name = 'x' where id < 3")));
    EXPECT_EQ(on.status(), "Изменено строк: 2");
    EXPECT_EQ(on.window.resultModel->rowCount(), 0);
    EXPECT_EQ(data.cli("select count(*) from t where name = 'x';"), "2\n");
    EXPECT_FALSE(on.run(QStringLiteral("select * from missing")));
    EXPECT_EQ(on.status().rfind("Ошибка: ", 0), 0u) << on.status();
    const char* said = GetParam() == engineTest::engine::sqlite ? "no such table" : "does not exist";
    EXPECT_NE(on.status().find(said), std::string::npos) << on.status();
    EXPECT_FALSE(on.run(QStringLiteral("delete from t; delete from u")));
    EXPECT_EQ(data.cli("select count(*) from t;"), "3\n"); // nothing ran
    // The selection alone runs.
    on.window.editor->setPlainText(QStringLiteral("delete from t where id = 3; select 1"));
    QTextCursor cursor = on.window.editor->textCursor();
    cursor.setPosition(0);
    cursor.setPosition(26, QTextCursor::KeepAnchor);
    on.window.editor->setTextCursor(cursor);
    ASSERT_TRUE(on.window.statementRun());
    EXPECT_EQ(on.status(), "Изменено строк: 1");
    EXPECT_EQ(data.cli("select count(*) from t;"), "2\n");
}

// Gives the Stop once the window waits for its statement: first a key that must be dropped,
// then Ctrl+Break or the Stop command.
void stopSoon(localDbSqlWindow& window, bool byKey)
{
    QTimer::singleShot(0, &window, [&window, byKey] {
        QTest::keyClick(window.editor, Qt::Key_X);
        if (byKey)
            QTest::keyClick(window.editor, Qt::Key_Pause, Qt::ControlModifier);
        else
            localProgramRun::stop();
    });
}

// Statements that run far longer than any test: an endless one, a sleep, a huge cross join.
std::vector<std::pair<const char*, bool>> longStatements(engineTest::engine e)
{
    if (e == engineTest::engine::sqlite)
        return {{"with recursive c(x) as (select 1 union all select x + 1 from c) select count(*) from c", true},
                {"with recursive c(x) as (select 1 union all select x + 1 from c where x < 100000) "
                 "select count(*) from c a, c b",
                 false}};
    return {{"SELECT pg_sleep(30)", true},
            {"SELECT count(*) FROM generate_series(1, 100000) a, generate_series(1, 100000) b", false}};
}

TEST_P(localDbSqlWindowEngines, aLongStatementIsStoppedAndTheWindowGoesOn)
{
    engineTest::engineData data(GetParam(), sqlWindowSchema);
    ASSERT_TRUE(data.ready());
    sqlWindowOn on(QString::fromStdU16String(data.connection()));
    ASSERT_TRUE(on.run(QStringLiteral("select 1")));
    for (const auto& [sql, byKey] : longStatements(GetParam())) {
        stopSoon(on.window, byKey);
        EXPECT_FALSE(on.run(QString::fromUtf8(sql))) << sql;
        EXPECT_EQ(on.status(), "Прервано пользователем.") << sql;
        EXPECT_EQ(on.window.editor->toPlainText().toStdString(), sql) << "the key typed meanwhile was dropped";
        EXPECT_EQ(on.cell(0, 0), "1") << "the grid keeps the last rows shown";
    }
    ASSERT_TRUE(on.run(QStringLiteral("select 2")));
    EXPECT_EQ(on.cell(0, 0), "2");
}

// A stopped INSERT leaves none of its rows, on its own or in the window's transaction, which
// the stop ends (rolled back); the next statement runs and is committed by itself.
TEST_P(localDbSqlWindowEngines, aStoppedInsertLeavesNoRowsAndEndsTheWindowsTransaction)
{
    engineTest::engineData data(GetParam(), sqlWindowSchema);
    ASSERT_TRUE(data.ready());
    sqlWindowOn on(QString::fromStdU16String(data.connection()));
    const QString insert =
        GetParam() == engineTest::engine::sqlite
            ? QStringLiteral("insert into u with recursive c(x) as (select 1 union all select x + 1 from c) "
                             "select x from c")
            : QStringLiteral("INSERT INTO u SELECT x FROM generate_series(1, 100) x UNION ALL SELECT 0 FROM pg_sleep(30)");
    stopSoon(on.window, false);
    EXPECT_FALSE(on.run(insert));
    EXPECT_EQ(on.status(), "Прервано пользователем.");
    EXPECT_EQ(data.cli("select count(*) from u;"), "0\n");
    ASSERT_TRUE(on.run(QStringLiteral("begin")));
    ASSERT_TRUE(on.run(QStringLiteral("insert into u values (7)")));
    stopSoon(on.window, true);
    EXPECT_FALSE(on.run(insert));
    EXPECT_EQ(on.status(), "Прервано пользователем.");
    ASSERT_TRUE(on.run(QStringLiteral("insert into u values (8)"))) << on.status();
    EXPECT_EQ(data.cli("select x from u;"), "8\n");
}

INSTANTIATE_TEST_SUITE_P(engine, localDbSqlWindowEngines,
                         testing::Values(engineTest::engine::sqlite, engineTest::engine::postgresqlServer),
                         engineTest::engineName);

// The Stop given while a statement that never ends runs stops it; the next one runs.
TEST_F(sqlWindowFixture, aStatementThatNeverEndsIsStopped)
{
    QTimer::singleShot(0, [] { localProgramRun::stop(); });
    EXPECT_FALSE(run(QStringLiteral("with recursive c(x) as (select 1 union all select x + 1 from c) "
                                    "select count(*) from c")));
    EXPECT_EQ(status(), "Прервано пользователем.");
    ASSERT_TRUE(run(QStringLiteral("select 2")));
    EXPECT_EQ(cell(0, 0), "2");
}

// On the server: a statement whose session the server ends, and one that ignores the cancel
// request (it is cut after the give-up limit), are failures; the next statement runs on a new
// session. A grid holds at most rowsLimit rows of a server statement, "+" saying more.
TEST(localDbSqlWindowServer, lostOrStubbornStatementsFailAndTheNextOneRuns)
{
    if (engineTest::serverHost().empty()) GTEST_SKIP() << "no PostgreSQL test cluster (LOCAL_PG_HOST unset)";
    engineTest::engineData data(engineTest::engine::postgresqlServer, sqlWindowSchema);
    ASSERT_TRUE(data.ready());
    data.cli("CREATE FUNCTION stubborn() RETURNS int LANGUAGE plpgsql AS $$ BEGIN LOOP BEGIN "
             "PERFORM pg_sleep(30); EXCEPTION WHEN query_canceled THEN NULL; END; END LOOP; END $$;");
    sqlWindowOn on(QString::fromStdU16String(data.connection()));
    // The session ended by the server while the statement runs.
    QTimer killer;
    QObject::connect(&killer, &QTimer::timeout, [&] {
        if (data.cli("SELECT count(pg_terminate_backend(pid)) FROM pg_stat_activity "
                     "WHERE query = 'SELECT pg_sleep(30)' AND state = 'active'") == "1\n")
            killer.stop();
    });
    killer.start(20);
    EXPECT_FALSE(on.run(QStringLiteral("SELECT pg_sleep(30)")));
    EXPECT_FALSE(killer.isActive());
    EXPECT_EQ(on.status().rfind("Ошибка: ", 0), 0u) << on.status();
    ASSERT_TRUE(on.run(QStringLiteral("select 2"))) << on.status();
    EXPECT_EQ(on.cell(0, 0), "2");
    // A statement that ignores the cancel request, stopped once it sleeps inside its handler (a
    // cancel that comes earlier ends it, however loaded the machine).
    const int wait = localDbStatementWorker::cancelWaitMilliseconds;
    localDbStatementWorker::cancelWaitMilliseconds = 300;
    QTimer stopper;
    QObject::connect(&stopper, &QTimer::timeout, [&] {
        if (data.cli("SELECT count(*) FROM pg_stat_activity WHERE query = 'SELECT stubborn()' "
                     "AND state = 'active' AND wait_event = 'PgSleep'") == "1\n") {
            stopper.stop();
            localProgramRun::stop();
        }
    });
    stopper.start(20);
    EXPECT_FALSE(on.run(QStringLiteral("SELECT stubborn()")));
    EXPECT_FALSE(stopper.isActive());
    localDbStatementWorker::cancelWaitMilliseconds = wait;
    EXPECT_EQ(on.status(),
              "Сервер не ответил на остановку: соединение окна разорвано, исход инструкции неизвестен.");
    EXPECT_EQ(data.cli("SELECT count(pg_terminate_backend(pid)) FROM pg_stat_activity "
                       "WHERE query = 'SELECT stubborn()'"),
              "1\n")
        << "the cancel was ignored, so the statement still ran";
    ASSERT_TRUE(on.run(QStringLiteral("select 3"))) << on.status();
    EXPECT_EQ(on.cell(0, 0), "3");
    // Rows past the limit are left unread.
    ASSERT_TRUE(on.run(QStringLiteral("SELECT x FROM generate_series(1, %1) x")
                           .arg(localDbStatementWorker::rowsLimit + 1)));
    EXPECT_EQ(on.window.resultModel->rowCount(), localDbStatementWorker::rowsLimit);
    EXPECT_EQ(on.status(), "Строк: " + std::to_string(localDbStatementWorker::rowsLimit) + "+");
    EXPECT_EQ(on.cell(localDbStatementWorker::rowsLimit - 1, 0), std::to_string(localDbStatementWorker::rowsLimit));
}

// The result model goes with its window.
TEST_F(sqlWindowFixture, theResultModelGoesWithItsWindow)
{
    auto* other = new localDbSqlWindow(data.connectionQt());
    const QPointer<localDbtQueryModel> model = other->resultModel;
    delete other;
    EXPECT_TRUE(model.isNull());
}

} // namespace
