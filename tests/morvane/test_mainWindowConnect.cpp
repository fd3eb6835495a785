// Tests of morvane's "Подключиться к серверу…": the connection dialog answered through the
// dialog seam; a refused server (a closed port on 127.0.0.1) shows its box and keeps the
// current database; the password typed is in no box, panel line, history or settings. On the
// private test cluster: a server opened through the dialog with a password becomes the current
// database (manager, tree, SQL window on it), and its history entry reconnects, asking through
// the dialog when the server refuses it without the password.
#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QUrl>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "database/localDbConnection.h"
#include "dbWidgets/localDbConnectDialog.h"
#include "dbWidgets/localDbManagerTableView.h"
#include "dbWidgets/localDbSqlWindow.h"
#include "dbWidgets/localDbTree.h"
#include "dbWidgets/localDbtQTableView.h"
#include "support/engineFixture.h"
#include "support/morvaneTestSupport.h"
#include "support/sqliteFixture.h"
#include "widgets/editor/localVclWidgetEditor.h"

using namespace morvaneTest;
using widgetTest::scriptedRecorder;

namespace {

const QString typedPassword = QStringLiteral("pw-typed-Zq81");

// A TCP port on 127.0.0.1 that nothing listens on: bound by the system, then let go.
int closedPortGet()
{
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    if (s < 0 || bind(s, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        getsockname(s, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        return 0;
    close(s);
    return ntohs(address.sin_port);
}

// The connection dialog's answer: host, port, database and user typed (the rest as
// filled), the password, then OK.
localDialogScripted serverTyped(const QString& host, int port, const QString& database, const QString& user,
                                const QString& password)
{
    return localDialogScripted::run([=](const localDialogRequest& request) {
        auto* dialog = static_cast<localDbConnectDialog*>(static_cast<QDialog*>(request.dialog));
        dialog->host->setText(host);
        dialog->port->setValue(port);
        dialog->database->setText(database);
        dialog->user->setText(user);
        dialog->password->setText(password);
        dialog->buttons->button(QDialogButtonBox::Ok)->click();
        return dialog->result();
    });
}

// The dialog's answer when only the password is typed into the fields it was filled with;
// filled keeps the server text it showed.
localDialogScripted passwordTyped(const QString& password, QString* filled)
{
    return localDialogScripted::run([=](const localDialogRequest& request) {
        auto* dialog = static_cast<localDbConnectDialog*>(static_cast<QDialog*>(request.dialog));
        *filled = dialog->serverText();
        dialog->password->setText(password);
        dialog->buttons->button(QDialogButtonBox::Ok)->click();
        return dialog->result();
    });
}

class MainWindowConnect : public morvaneFixture {
protected:
    void TearDown() override
    {
        scriptedRecorder closing{localDialogScripted::button(localDialogSeam::answerDiscard)};
        window->mdiArea->closeAllSubWindows();
        mainWindow::databaseCurrent.clear();
        QSqlDatabase db = localDbConnection::mainGet();
        db.close();
        morvaneFixture::TearDown();
    }
    // Every text the boxes showed.
    static std::string boxTexts(const localDialogRecorder& recorder)
    {
        std::string texts;
        for (const localDialogRequest& r : recorder.shown)
            texts += u8(r.title) + "\n" + u8(r.titleShown) + "\n" + u8(r.text) + "\n" + u8(r.detail) + "\n";
        return texts;
    }
    // What the user could see or find of a password: boxes, the panel, the settings file.
    void passwordNowhere(const localDialogRecorder& recorder, const QString& password)
    {
        const std::string secret = password.toStdString();
        EXPECT_EQ(boxTexts(recorder).find(secret), std::string::npos) << boxTexts(recorder);
        EXPECT_FALSE(localVCL::messagePanelGet()->toPlainText().contains(password));
        EXPECT_EQ(textTest::fileBytesGet(ini()).find(secret), std::string::npos);
    }
    // The tables the newest manager lists.
    QStringList managerTables()
    {
        QStringList names;
        auto* manager = qobject_cast<localDbManagerTableView*>(newestShown());
        if (manager == nullptr) return names;
        for (int row = 0; row < manager->model()->rowCount(); ++row)
            if (manager->model()->index(row, 0).data().toString() == QLatin1String("table"))
                names << manager->model()->index(row, 1).data().toString();
        return names;
    }
};

} // namespace

TEST_F(MainWindowConnect, aRefusedServerShowsItsBoxAndKeepsTheCurrentDatabase)
{
    sqliteFixture data("CREATE TABLE goods (id INTEGER PRIMARY KEY, name TEXT);");
    ASSERT_TRUE(mainWindow::databaseOpen(w(data.path)));
    window->fileHistoryAdd(w(data.path), u"Database");
    const int port = closedPortGet();
    ASSERT_GT(port, 0);
    {
        scriptedRecorder recorder{serverTyped(QStringLiteral("127.0.0.1"), port, QStringLiteral("shop"),
                                              QStringLiteral("ann"), typedPassword)};
        window->dbConnectAct->trigger();
        ASSERT_EQ(recorder.shown.size(), 2u);
        EXPECT_EQ(recorder.shown[0].kind, localDialogRequest::kindExec);
        EXPECT_EQ(recorder.shown[1].kind, localDialogRequest::kindCritical);
        const std::string box = u8(recorder.shown[1].text);
        EXPECT_NE(box.find("Ошибка открытия базы"), std::string::npos) << box;
        EXPECT_NE(box.find("postgresql://ann@127.0.0.1:" + std::to_string(port) + "/shop"), std::string::npos) << box;
        EXPECT_NE(box.find("Connection refused"), std::string::npos) << box; // the driver's words
        passwordNowhere(recorder, typedPassword);
    }
    EXPECT_EQ(u8(mainWindow::databaseCurrent), data.path);
    EXPECT_EQ(history(), (std::vector<std::pair<std::string, std::string>>{{"Database", data.path}}));
    EXPECT_TRUE(window->dbTablesAct->isEnabled());
    window->dbTablesAct->trigger(); // the manager still works on the file
    EXPECT_EQ(managerTables(), QStringList{QStringLiteral("goods")});
    { // a cancelled dialog changes nothing either
        scriptedRecorder recorder{localDialogScripted::cancel()};
        window->dbConnectAct->trigger();
        EXPECT_EQ(recorder.shown.size(), 1u);
    }
    EXPECT_EQ(u8(mainWindow::databaseCurrent), data.path);
}

// Through the dialog as the role that must give its password; then from the history after
// another database was opened: refused without the password, the dialog filled from the entry.
TEST_F(MainWindowConnect, aPostgresqlServerOpensThroughTheDialogAndFromTheHistory)
{
    if (engineTest::serverHost().empty()) GTEST_SKIP() << "no PostgreSQL test cluster (LOCAL_PG_HOST unset)";
    qunsetenv("PGPASSWORD");
    engineTest::serverDatabase server;
    ASSERT_TRUE(server.created) << "the PostgreSQL test cluster does not answer on " << engineTest::serverHost();
    server.cli(
        "CREATE TABLE goods (id BIGINT PRIMARY KEY, name TEXT); INSERT INTO goods VALUES (1, 'Tea'), (2, 'Coffee');"
        "GRANT ALL ON goods TO lumrapw;");
    const QString host = QString::fromStdString(engineTest::serverHost());
    const QString password = QStringLiteral("pw-right-7Qx"); // the cluster's role lumrapw
    const QString text = QStringLiteral("postgresql://lumrapw@") + QUrl::toPercentEncoding(host) + u'/' +
                         QString::fromStdString(server.name);
    { // a wrong password: the driver's words, no password, nothing current
        scriptedRecorder recorder{
            serverTyped(host, 0, QString::fromStdString(server.name), QStringLiteral("lumrapw"), typedPassword)};
        window->dbConnectAct->trigger();
        ASSERT_EQ(recorder.shown.size(), 2u);
        EXPECT_NE(u8(recorder.shown[1].text).find("password authentication failed"), std::string::npos)
            << u8(recorder.shown[1].text);
        passwordNowhere(recorder, typedPassword);
        EXPECT_TRUE(mainWindow::databaseCurrent.empty());
        EXPECT_FALSE(window->dbTablesAct->isEnabled());
    }
    {
        scriptedRecorder recorder{
            serverTyped(host, 0, QString::fromStdString(server.name), QStringLiteral("lumrapw"), password)};
        window->dbConnectAct->trigger();
        EXPECT_EQ(recorder.shown.size(), 1u) << boxTexts(recorder);
        EXPECT_EQ(mainWindow::databaseCurrent, text.toStdU16String());
        EXPECT_EQ(history().front(), std::make_pair(std::string("Database"), text.toStdString()));
        window->dbTablesAct->trigger();
        EXPECT_EQ(managerTables(), QStringList{QStringLiteral("goods")});
        window->dbTreeAct->trigger();
        auto* tree = qobject_cast<localDbTree*>(newestShown());
        ASSERT_NE(tree, nullptr);
        ASSERT_EQ(tree->topLevelItemCount(), 1);
        EXPECT_EQ(tree->topLevelItem(0)->childCount(), 1); // goods
        window->dbSqlAct->trigger();
        auto* sql = qobject_cast<localDbSqlWindow*>(newestShown());
        ASSERT_NE(sql, nullptr);
        sql->editor->setPlainText(QStringLiteral("select count(*) from goods"));
        EXPECT_TRUE(sql->statementRun());
        EXPECT_EQ(sql->resultModel->index(0, 0).data().toString(), QStringLiteral("2"));
        passwordNowhere(recorder, password);
    }
    // A program moves "dbMain" elsewhere: the menu reopens the server with the password typed.
    sqliteFixture other("CREATE TABLE other (id INTEGER PRIMARY KEY);");
    {
        QSqlDatabase db = localDbConnection::mainGet();
        ASSERT_TRUE(localDbConnection::fileOpen(db, QString::fromStdString(other.path), QStringLiteral("t")));
    }
    {
        localDialogRecorder recorder;
        window->dbTablesAct->trigger();
        EXPECT_TRUE(recorder.shown.empty()) << boxTexts(recorder);
        EXPECT_EQ(managerTables(), QStringList{QStringLiteral("goods")});
    }
    // Another database current, then the server's history entry: refused without the
    // password (none in localDb.ini or ~/.pgpass), the dialog filled from the entry asks it.
    ASSERT_TRUE(mainWindow::databaseOpen(w(other.path)));
    window->fileHistoryAdd(w(other.path), u"Database");
    window->menuFileFill();
    QAction* entry = nullptr;
    for (QAction* a : window->menuFile->actions())
        if (a->text() == QStringLiteral("Database ") + text) entry = a;
    ASSERT_NE(entry, nullptr);
    QString filled;
    {
        scriptedRecorder recorder{localDialogScripted::button(localDialogSeam::answerOk),
                                  passwordTyped(password, &filled)};
        entry->trigger();
        ASSERT_EQ(recorder.shown.size(), 2u) << boxTexts(recorder);
        EXPECT_EQ(recorder.shown[0].kind, localDialogRequest::kindCritical);
        EXPECT_NE(u8(recorder.shown[0].text).find("no password supplied"), std::string::npos)
            << u8(recorder.shown[0].text);
        passwordNowhere(recorder, password);
    }
    EXPECT_EQ(filled, text);
    EXPECT_EQ(mainWindow::databaseCurrent, text.toStdU16String());
    EXPECT_EQ(history().front(), std::make_pair(std::string("Database"), text.toStdString()));
    EXPECT_EQ(history().size(), 2u);
    window->dbTablesAct->trigger();
    EXPECT_EQ(managerTables(), QStringList{QStringLiteral("goods")});
    EXPECT_EQ(textTest::fileBytesGet(ini()).find(password.toStdString()), std::string::npos);
}
