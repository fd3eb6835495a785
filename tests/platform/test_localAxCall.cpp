// Tests of the member-text grammar of the automation layer: what name, kind and arguments
// a member text with its passed values gives, and the code-page-1251 member bytes.
#include <gtest/gtest.h>

#include "connectors/localAxScriptedServer.h"
#include "connectors/localConnectorsInstall.h"
#include "platform/localAxCall.h"

namespace {

struct grammarCase {
    const char* member; // UTF-8 here; passed to localAxCall as code page 1251
    QVariantList passed;
    const char* name;
    bool property;
    std::string args; // as localAxScriptedServer::valueShown writes them, ", " between
};

std::string argsShown(const QVariantList& args)
{
    std::string shown;
    for (qsizetype i = 0; i < args.size(); ++i) shown += (i ? ", " : "") + localAxScriptedServer::valueShown(args[i]);
    return shown;
}

} // namespace

TEST(AxCall, MemberGrammar)
{
    const QVariant none;
    const grammarCase cases[] = {
        {"RMTrade", {}, "RMTrade", true, ""},
        {"Caption", {QString("new")}, "Caption", true, "'new'"},
        {"Kind()", {}, "Kind", false, ""},
        {"Kind( )", {QString("unused")}, "Kind", false, ""},
        {"Initialize(const QVariant&, const QVariant&, const QVariant&)",
         {7, QString("/D p"), QString("")},
         "Initialize",
         false,
         "7, '/D p', ''"},
        {"ПолучитьЭлемент(/const QString&/)", {QString("0")}, "ПолучитьЭлемент", false, "'0'"},
        {"ВыбратьЭлементы(/const QString&/", {QString("1")}, "ВыбратьЭлементы", false, "'1'"},
        {"ВыполнитьЗапрос(/const QString&/,/const QString&/,/const QString&/,,2)",
         {QString("a"), QString("b"), QString("41")},
         "ВыполнитьЗапрос",
         false,
         "'a', 'b', '41', -, 2"},
        {"НайтиПоКоду(\"15\")", {}, "НайтиПоКоду", false, "'15'"},
        {" Find ( \"a,b)\" , 1.5, -3, +4. )", {}, "Find", false, "'a,b)', 1.5d, -3, 4d"},
        {"F(,)", {}, "F", false, "-, -"},
        {"F(const QVariant&, const QVariant&)", {QString("x")}, "F", false, "'x', -"},
        {"F(/const QVariant&/, 1e5)", {none, QString("y")}, "F", false, "-, 'y'"},
        {"F(\"open", {}, "F", false, "'open'"},
        {"", {}, "", true, ""},
    };
    for (const grammarCase& c : cases) {
        const localAxCall call(localAxCall::memberFromText(QString::fromUtf8(c.member)), c.passed);
        EXPECT_EQ(call.name.toStdString(), c.name) << c.member;
        EXPECT_EQ(call.property, c.property) << c.member;
        EXPECT_EQ(argsShown(call.args), c.args) << c.member;
    }
}

TEST(AxCall, PassedValuesEndAtTheLastValidOne)
{
    const localAxCall call("F(const QVariant&)", {QVariant(), QString("b"), QVariant(), QVariant()});
    EXPECT_EQ(argsShown(call.passed), "-, 'b'");
    EXPECT_EQ(argsShown(localAxCall("G()", {QVariant(), QVariant()}).passed), "");
}

// The code page is a door of the automation layer: Latin-1 until the connectors install
// code page 1251 (the test main installs every layer).
TEST(AxCall, MemberCodePageIsInstalledByTheConnectors)
{
    localAxCall::codePageSet(nullptr, nullptr);
    EXPECT_EQ(localAxCall::memberFromText(QStringLiteral("Aé")), QByteArray("A\xE9"));
    EXPECT_EQ(localAxCall(QByteArray("\xE9(1)"), {}).name, QStringLiteral("é"));
    localConnectorsInstall();
    EXPECT_EQ(localAxCall::memberFromText(QStringLiteral("Aé")), QByteArray("A?"));
    EXPECT_EQ(localAxCall(QByteArray("\xE9(1)"), {}).name, QStringLiteral("й"));
}

TEST(AxCall, MemberBytesAreCodePage1251)
{
    EXPECT_EQ(localAxCall::memberFromText(QStringLiteral("ПолучитьЭлемент(/const QString&/)")),
              QByteArray("\xCF\xEE\xEB\xF3\xF7\xE8\xF2\xFC\xDD\xEB\xE5\xEC\xE5\xED\xF2(/const QString&/)"));
    EXPECT_EQ(localAxCall::memberFromText(QStringLiteral("Ёё№ 中")), QByteArray("\xA8\xB8\xB9 ?"));
    // The raw bytes stay as given; the name is read back from them.
    const localAxCall call(QByteArray("\xCA\xEE\xE4"), {});
    EXPECT_EQ(call.member, QByteArray("\xCA\xEE\xE4"));
    EXPECT_EQ(call.name, QStringLiteral("Код"));
}
