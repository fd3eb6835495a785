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
