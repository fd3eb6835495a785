// Tests of the SQL window: which text is the statement (one at a time); on both engines, rows
// of a SELECT in the grid, the count of changed rows, errors in the status line, a refused
// second statement that runs nothing; on a file made by the sqlite3 CLI, a statement that
// never ends stopped by the program Stop.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPointer>
#include <QTableView>
#include <QTimer>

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

// The result model goes with its window.
TEST_F(sqlWindowFixture, theResultModelGoesWithItsWindow)
{
    auto* other = new localDbSqlWindow(data.connectionQt());
    const QPointer<localDbtQueryModel> model = other->resultModel;
    delete other;
    EXPECT_TRUE(model.isNull());
}

} // namespace
