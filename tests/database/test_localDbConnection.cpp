// Tests of opening SQLite files: the login read from "localDb.ini" (and the one the build
// puts beside the programs), applied to the connection and never printed; file names that
// need escaping in the URI; nothing ever created.
#include <gtest/gtest.h>

#include <QSqlQuery>
#include <filesystem>

#include "database/localDb.h"
#include "database/localDbConnection.h"
#include "support/dataBaseScriptSupport.h"

using namespace dataBaseTest;

namespace {

std::string typedList(const std::string& elements)
{
    return "{\"t\": \"OBJ\",\"tN\": \"VALUELIST\",\"vP\": \"\",\"v\": [\n" + elements + "\n]}\n";
}

std::string element(const std::string& presentation, const std::string& value)
{
    return "{\"p\": \"" + presentation + "\",\"v\": {\"t\": \"STR\",\"vP\": \"" + value + "\",\"v\": \"" + value +
           "\"}}";
}

} // namespace

TEST(localDbConnection, loginFromTheValueListFile)
{
    expressionTest::global();
    const struct {
        const char* title;
        std::string content; // no file when empty
        const char* host;
        const char* user;
        const char* password;
    } cases[] = {
        {"all three",
         typedList(element("host", "h") + "," + element("user", "u") + "," + element("password", "пароль")), "h", "u",
         "пароль"},
        {"no file", "", "", "", ""},
        {"a missing key", typedList(element("host", "h")), "h", "", ""},
        {"a number is no text", typedList("{\"p\": \"password\",\"v\": {\"t\": \"NUM\",\"vP\": \"7\",\"v\": \"7\"}}"),
         "", "", ""},
        {"no value list", "{\"password\": \"x\"", "", "", ""},
    };
    for (const auto& c : cases) {
        textTest::tempFolder folder;
        if (!c.content.empty()) textTest::fileBytesPut(folder / "localDb.ini", c.content);
        shellTest::coutCapture quiet;
        const localDbConnection::login_t login = localDbConnection::loginRead(u16(folder.path));
        EXPECT_EQ(login.host.toStdString(), c.host) << c.title;
        EXPECT_EQ(login.user.toStdString(), c.user) << c.title;
        EXPECT_EQ(login.password.toStdString(), c.password) << c.title;
    }
}

TEST(localDbConnection, theBuildPutsTheLoginBesideTheProgramsAndConnectionsUseItUnprinted)
{
    for (const char* program : {"tarvik", "morvane"}) {
        const std::string folder = std::string(LOCAL_BINARY_DIR) + "/" + program;
        EXPECT_EQ(localDbConnection::loginRead(u16(folder)).password, QStringLiteral("quillmot")) << program;
        EXPECT_EQ(std::filesystem::status(folder + "/localDb.ini").permissions() & std::filesystem::perms::others_read,
                  std::filesystem::perms::none);
    }
    dataFile data;
    testDialogRecorder boxes;
    const scriptOutcome o = programRun(connected + "db.DISPLAY(); t = db.goods; ? t.TOSTRING();", data);
    EXPECT_EQ(o.output.find("quillmot"), std::string::npos);
    shellTest::coutCapture quiet;
    const QSqlDatabase main = localDb::testDbInit(u16(data.file.path));
    EXPECT_EQ(main.password(), localDbConnection::login().password);
    EXPECT_EQ(main.userName(), localDbConnection::login().user);
    EXPECT_EQ(main.hostName(), localDbConnection::login().host);
    EXPECT_EQ(main.password(), QStringLiteral("quillmot")) << "the build puts the login beside the tests too";
}

TEST(localDbConnection, fileNamesThatNeedEscapingOpenAndMissingOnesAreNotCreated)
{
    textTest::tempFolder folder;
    testDialogRecorder boxes;
    for (const std::string name : {"a b#c?d%e.sqlite", "данные.sqlite", "50%.sqlite"}) {
        const std::string path = folder / name;
        int status = -1;
        textTest::commandRun("sqlite3 '" + path + "'", "CREATE TABLE t (x); INSERT INTO t VALUES ('" + name + "');",
                             &status);
        ASSERT_EQ(status, 0) << "sqlite3 CLI";
        QSqlDatabase db = localDbConnection::mainGet();
        ASSERT_TRUE(localDbConnection::fileOpen(db, QString::fromStdString(path), QStringLiteral("t"))) << name;
        QSqlQuery query(db);
        ASSERT_TRUE(query.exec(QStringLiteral("SELECT x FROM t")) && query.next()) << name;
        EXPECT_EQ(query.value(0).toString().toStdString(), name);
        query.finish();
        const std::string missing = folder / ("missing " + name);
        boxes.script.push_back(localDialogScripted::button(localDialogSeam::answerOk));
        EXPECT_FALSE(localDbConnection::fileOpen(db, QString::fromStdString(missing), QStringLiteral("t")));
        EXPECT_FALSE(std::filesystem::exists(missing)) << missing;
    }
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path), std::filesystem::directory_iterator()),
              3);
}

TEST(localDbConnection, serverTextsParseOrSayWhyNot)
{
    const struct {
        const char* text;
        const char* host; // null: refused
        int port;
        const char* user;
        const char* database;
        const char* sslmode;
        int lockTimeout;
        const char* reasonPart;
    } cases[] = {
        {"postgresql://db.example.org/shop", "db.example.org", -1, "", "shop", "", 5000, ""},
        {"postgres://ann@10.0.0.7:6543/shop?sslmode=require", "10.0.0.7", 6543, "ann", "shop", "require", 5000, ""},
        {"postgresql://ann@%2Ftmp%2Fsock/d%C3%BC", "/tmp/sock", -1, "ann", "dü", "", 5000, ""},
        {"postgresql:///shop?host=/run/pg&port=5433&lock_timeout=250", "/run/pg", 5433, "", "shop", "", 250, ""},
        {"postgresql://ann:s3cret@host/shop", nullptr, 0, "", "", "", 0, "password"},
        {"postgresql://host/shop?password=s3cret", nullptr, 0, "", "", "", 0, "password"},
        {"postgresql://host/shop?sslmode=a%20b", nullptr, 0, "", "", "", 0, "sslmode"},
        {"postgresql://host/shop?options=-c%20x", nullptr, 0, "", "", "", 0, "options"},
        {"postgresql://host:99999/shop", nullptr, 0, "", "", "", 0, "port"},
        {"postgresql://host", nullptr, 0, "", "", "", 0, "database"},
    };
    for (const auto& c : cases) {
        localDbConnection::server_t server;
        QString reason;
        const bool parsed = localDbConnection::serverParse(QString::fromUtf8(c.text), server, reason);
        EXPECT_EQ(parsed, c.host != nullptr) << c.text;
        EXPECT_FALSE(reason.contains(QStringLiteral("s3cret"))) << c.text;
        if (c.host == nullptr) {
            EXPECT_TRUE(reason.contains(QString::fromUtf8(c.reasonPart))) << c.text << ": " << reason.toStdString();
            continue;
        }
        EXPECT_EQ(server.host.toStdString(), c.host) << c.text;
        EXPECT_EQ(server.port, c.port) << c.text;
        EXPECT_EQ(server.user.toStdString(), c.user) << c.text;
        EXPECT_EQ(server.database.toStdString(), c.database) << c.text;
        EXPECT_EQ(server.sslmode.toStdString(), c.sslmode) << c.text;
        EXPECT_EQ(server.lockTimeout, c.lockTimeout) << c.text;
    }
    EXPECT_TRUE(localDbConnection::serverTextIs(QStringLiteral("PostgreSQL://h/d")));
    EXPECT_FALSE(localDbConnection::serverTextIs(QStringLiteral("/tmp/postgresql://x")));
}
