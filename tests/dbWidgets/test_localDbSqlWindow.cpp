// Tests of the SQL window on a file made by the sqlite3 CLI: which text is the statement
// (one at a time), rows of a SELECT in the grid, the count of changed rows, errors in the
// status line, a refused second statement that runs nothing, and a statement that never
// ends stopped by the program Stop.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPointer>
#include <QTableView>
#include <QTimer>

#include "dbWidgets/localDbSqlWindow.h"
#include "dbWidgets/localDbtQTableView.h"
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

struct sqlWindowFixture : testing::Test {
    sqliteFixture data{"CREATE TABLE t (id INTEGER PRIMARY KEY, name TEXT);"
                       "INSERT INTO t VALUES (1, 'чай'), (2, 'кофе'), (3, NULL);"
                       "CREATE TABLE u (x);"};
    localDbSqlWindow window{data.connectionQt()};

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
};

TEST_F(sqlWindowFixture, rowsGoToTheGridChangesAndErrorsToTheStatusLine)
{
    ASSERT_TRUE(run(QStringLiteral("select count(*) from t;")));
    EXPECT_EQ(cell(0, 0), "3");
    EXPECT_EQ(status(), "Строк: 1");
    ASSERT_TRUE(run(QStringLiteral("select name from t order by id")));
    EXPECT_EQ(window.resultModel->rowCount(), 3);
    EXPECT_EQ(cell(1, 0), "кофе");
    ASSERT_TRUE(run(QStringLiteral("update t set name = 'x' where id < 3")));
    EXPECT_EQ(status(), "Изменено строк: 2");
    EXPECT_EQ(window.resultModel->rowCount(), 0);
    EXPECT_EQ(data.cli("select group_concat(name) from t;"), "x,x\n");
    EXPECT_FALSE(run(QStringLiteral("select * from missing")));
    EXPECT_EQ(status().rfind("Ошибка: ", 0), 0u) << status();
    EXPECT_NE(status().find("no such table"), std::string::npos) << status();
    EXPECT_FALSE(run(QStringLiteral("delete from t; delete from u")));
    EXPECT_EQ(data.cli("select count(*) from t;"), "3\n"); // nothing ran
    // The selection alone runs.
    window.editor->setPlainText(QStringLiteral("delete from t where id = 3; select 1"));
    QTextCursor cursor = window.editor->textCursor();
    cursor.setPosition(0);
    cursor.setPosition(26, QTextCursor::KeepAnchor);
    window.editor->setTextCursor(cursor);
    ASSERT_TRUE(window.statementRun());
    EXPECT_EQ(status(), "Изменено строк: 1");
    EXPECT_EQ(data.cli("select count(*) from t;"), "2\n");
}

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
