// The database widgets on both engines: the manager's list of tables, indexes and views, and
// the record editor with two desks on one row of a server.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <algorithm>
#include <map>

#include "database/localDb.h"
#include "database/localDbConnection.h"
#include "dbWidgets/localDbManagerTableModel.h"
#include "support/dbEnginesSupport.h"
#include "support/dialogRecorder.h"
#include "support/engineFixture.h"
#include "widgets/DemoDialogForListOfValuesChange.h"

using namespace dbEnginesTest;
using namespace engineTest;

namespace {

using dbEngines = engines;

} // namespace

// The manager's list on both engines: tables, indexes and views by name with their kind.
TEST_P(dbEngines, managerListsTablesIndexesAndViews)
{
    engineData data(GetParam(), engineSchema + "CREATE INDEX goodsname ON goods (name);", QStringLiteral("mgrDesk"));
    ASSERT_TRUE(data.ready());
    testDialogRecorder boxes;
    localDbManagerTableModel model(u"mgrDesk");
    std::map<std::string, std::string> kinds;
    for (const localDbManagerTableModel::row_t& row : model.rows)
        kinds[row.name.toStdString()] = row.type.toStdString();
    for (const auto& [name, kind] : std::map<std::string, std::string>{
             {"goods", "table"}, {"Mixed \"Q\" Goods", "table"}, {"goodsname", "index"}, {"cheap", "view"}})
        EXPECT_EQ(kinds[name], kind) << name;
    const auto sql = std::find_if(model.rows.begin(), model.rows.end(),
                                  [](const localDbManagerTableModel::row_t& r) { return r.name == "goodsname"; });
    ASSERT_NE(sql, model.rows.end());
    EXPECT_TRUE(sql->sql.contains(QStringLiteral("INDEX goodsname ON"))) << sql->sql.toStdString();
}

INSTANTIATE_TEST_SUITE_P(engine, dbEngines, testing::Values(engine::sqlite, engine::postgresqlServer), engineName);

namespace {

// The editor's dialog answered: row 1 (name) typed over, meanwhile run, then OK.
localDialogScripted nameEdited(const QString& name, std::function<void()> meanwhile)
{
    return localDialogScripted::run([=](const localDialogRequest& request) {
        auto* dialog = static_cast<DemoDialogForListOfValuesChange*>(static_cast<QDialog*>(request.dialog));
        dialog->lineEdits.at(1)->setText(name);
        meanwhile();
        for (QPushButton* b : dialog->findChildren<QPushButton*>())
            if (b->text() == QLatin1String("OK")) b->click();
        return dialog->result();
    });
}

} // namespace

// Two desks on one row through the record editor on a server: a change of the edited field
// by the other desk, its deletion, or its lock held past lock_timeout writes nothing and
// says so; a change of another field does not stop the edit.
TEST(recordEditorServer, anotherDesksChangeIsNeverLostSilently)
{
    if (serverHost().empty()) GTEST_SKIP() << "no PostgreSQL test cluster (LOCAL_PG_HOST unset)";
    const struct {
        const char* title;
        const char* meanwhile; // run by psql while the dialog is open; "LOCK" holds the row
        bool written;
        const char* rowAfter;
        const char* boxPart;
    } cases[] = {
        {"nothing else happened", "", true, "1|Green tea|3", nullptr},
        {"another field changed", "UPDATE goods SET qty = 4 WHERE id = 1", true, "1|Green tea|4", nullptr},
        {"the same field changed", "UPDATE goods SET name = 'Black tea' WHERE id = 1", false, "1|Black tea|3",
         "changed by another connection"},
        {"the row deleted", "DELETE FROM goods WHERE id = 1", false, "", "deleted by another connection"},
        {"the row locked", "LOCK", false, "1|Tea|3", "locked by another connection"},
    };
    for (const auto& c : cases) {
        engineData data(engine::postgresqlServer, engineSchema, QStringLiteral("editorDesk"));
        ASSERT_TRUE(data.ready());
        QSqlDatabase db = QSqlDatabase::database(QStringLiteral("editorDesk"), false);
        ASSERT_TRUE(localDbConnection::serverOpen(db, QString::fromStdString(data.source() + "?lock_timeout=200"),
                                                  QStringLiteral("t")));
        QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("otherDesk"));
        other.setHostName(QString::fromStdString(serverHost()));
        other.setDatabaseName(QString::fromStdString(data.server->name));
        other.setUserName(QStringLiteral("lumra"));
        ASSERT_TRUE(other.open());
        testDialogRecorder recorder; // the editor's "NUME" boxes for id and qty, then its dialog
        recorder.script.assign(2, localDialogScripted::button(localDialogSeam::answerOk));
        recorder.script.push_back(nameEdited(QStringLiteral("Green tea"), [&] {
            if (std::string(c.meanwhile) == "LOCK") {
                QSqlQuery(other).exec(QStringLiteral("BEGIN"));
                QSqlQuery(other).exec(QStringLiteral("SELECT * FROM goods WHERE id = 1 FOR UPDATE"));
            } else if (*c.meanwhile != '\0') {
                data.cli(c.meanwhile);
            }
        }));
        EXPECT_EQ(localDb::dbtRecordEditById(QStringLiteral("editorDesk"), QStringLiteral("goods"), 1), c.written)
            << c.title;
        QSqlQuery(other).exec(QStringLiteral("ROLLBACK"));
        other.close();
        other = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("otherDesk"));
        EXPECT_EQ(data.cli("SELECT id, name, qty FROM goods WHERE id = 1"),
                  c.rowAfter + std::string(*c.rowAfter ? "\n" : ""))
            << c.title;
        const std::string shown = boxesText(recorder);
        if (c.boxPart == nullptr)
            EXPECT_EQ(shown.find("Unable"), std::string::npos) << c.title << shown;
        else
            EXPECT_NE(shown.find(c.boxPart), std::string::npos) << c.title << shown;
    }
}
