// Tests of the COM wrapper local1CV77 against the scripted automation server: connecting
// (the default data path), evaluating, catalogs and the handle calls with their member
// texts, and handles that hold no server object.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <memory>

#include "connectors/localAxScriptedServer.h"
#include "local1CV77.h"

namespace {

// Sets up a scripted server with a catalog and an element below it and registers it under the
// program ID that the wrapper asks for. The children write to the app's log, so one log shows the
// order of calls across all three.
class Wrapper1CV77 : public testing::Test {
protected:
    std::shared_ptr<localAxScriptedServer> app = std::make_shared<localAxScriptedServer>("app");
    std::shared_ptr<localAxScriptedServer> catalog = app->child("catalog");
    std::shared_ptr<localAxScriptedServer> element = app->child("element");
    // Decides whether the text object can be created, which is how connect() finds out that the
    // data really opened.
    bool dataOpens = true;
    // Declared after app, so it is destroyed first and the registration never outlives the server
    // it hands out.
    localAxScriptedRegistration registration{"V77.Application", [this] { return app; }};

    void SetUp() override
    {
        // The 7 returns as the first argument of Initialize in the expected log, which proves that
        // the value was read from the server.
        app->answerSet("RMTrade", 7);
        // Echoes its argument behind an equals sign, so "2+2" gives "=2+2" and shows which text
        // arrived.
        app->answerSet("EvalExpr", [](const localAxCall& c) { return "=" + c.args.value(0).toString(); });
        // Any kind other than these two gives no object, which is what the tests of empty handles
        // need.
        app->subObjectSet("CreateObject", [this](const localAxCall& c) -> std::shared_ptr<localAxServerObject> {
            const QString kind = c.args.value(0).toString();
            if (kind == "Текст") return dataOpens ? app->child("probe") : nullptr;
            return kind == "Справочник.Товары" ? catalog : nullptr;
        });
        catalog->answerSet("НайтиПоКоду", 1);
        catalog->answerSet("Kind", "Товары");
        catalog->answerSet("Выбран", 1);
        catalog->answerSet("ВыбратьЭлементы", 4);
        catalog->answerSet("ПолучитьЭлемент", 1);
        catalog->answerSet("Код", "15");
        catalog->answerSet("Наименование", "Гвозди");
        catalog->subObjectSet("ТекущийЭлемент", element);
        element->answerSet("Наименование", "Шуруп");
    }
};

} // namespace

TEST_F(Wrapper1CV77, ConnectUsesTheDefaultDataPath)
{
    const QString path = QCoreApplication::applicationDirPath() + "/test1Csmal/";
    EXPECT_EQ(local1CV77::dataPathDefault(), path);
    local1CV77 wrapper;
    EXPECT_TRUE(wrapper.connect(""));
    EXPECT_TRUE(wrapper.connect());
    EXPECT_TRUE(wrapper.connect("/data/base"));
    // One connection's calls, with %1 standing for the data path. Each connect() repeats all
    // three, so three connects give nine log lines, the first two groups with the default path.
    const std::string attempt = "app RMTrade\napp Initialize(7, '/D %1', '')\napp sub CreateObject('Текст')\n";
    std::string expected;
    for (const QString& p : {path, path, QString("/data/base")})
        expected += QString::fromStdString(attempt).arg(p).toStdString();
    EXPECT_EQ(app->logShown(), expected);

    // With the text object refused, connect() reports failure although the server itself is there,
    // and expressions can still be evaluated.
    dataOpens = false;
    EXPECT_FALSE(wrapper.connect("/data/base"));
    EXPECT_EQ(wrapper.evalExpr("2+2"), QStringLiteral("=2+2"));
}

TEST_F(Wrapper1CV77, CatalogAndHandleCalls)
{
    local1CV77 wrapper(nullptr);
    // Works without connect(): the first log entry is this CreateObject call, with "Справочник."
    // put before the name.
    local1CV77::object_t goods = wrapper.catalogCreate("Товары");
    ASSERT_FALSE(goods.object.isNull());
    EXPECT_EQ(goods.owner, &wrapper);
    // Marks the log's end, so that the comparison below starts after the catalog's creation.
    const std::size_t from = app->log->size();
    EXPECT_EQ(goods.findByCode("15"), 1);
    EXPECT_EQ(goods.kind(), QStringLiteral("Товары"));
    EXPECT_EQ(goods.selected(), 1);
    EXPECT_EQ(goods.itemsSelect(), 4);
    EXPECT_EQ(goods.itemGet(), 1);
    EXPECT_EQ(goods.code(), QStringLiteral("15"));
    EXPECT_EQ(goods.name(), QStringLiteral("Гвозди"));
    EXPECT_EQ(goods.methodCall("Записать()"), QString());
    // Comes back as a pointer that the caller owns, hence the unique_ptr.
    std::unique_ptr<local1CV77::object_t> current(goods.subObjectGet("ТекущийЭлемент"));
    EXPECT_EQ(current->owner, &wrapper);
    EXPECT_EQ(current->name(), QStringLiteral("Шуруп"));
    EXPECT_EQ(app->logShown(from), "catalog НайтиПоКоду('15')\ncatalog Kind()\ncatalog Выбран()\n"
                                   "catalog ВыбратьЭлементы()\ncatalog ПолучитьЭлемент()\ncatalog Код\n"
                                   "catalog Наименование\ncatalog Записать()\ncatalog sub ТекущийЭлемент\n"
                                   "element Наименование\n");
    // The code goes inside the member text, as code page 1251 bytes; nothing is passed.
    const localAxScriptedServer::logEntry& find = (*app->log)[from];
    EXPECT_EQ(find.member, QByteArray("\xCD\xE0\xE9\xF2\xE8\xCF\xEE\xCA\xEE\xE4\xF3(\"15\")"));
    EXPECT_TRUE(find.passed.isEmpty());
    EXPECT_EQ((*app->log)[0].args.value(0).toString(), QStringLiteral("Справочник.Товары"));
}

TEST_F(Wrapper1CV77, HandlesWithoutObjectAnswerNothing)
{
    local1CV77 wrapper;
    local1CV77::object_t none = wrapper.catalogCreate("Нет");
    EXPECT_TRUE(none.object.isNull());
    local1CV77::object_t goods = wrapper.catalogCreate("Товары");
    // The handle itself exists even when the server has no such sub-object; only the object inside
    // it is null.
    std::unique_ptr<local1CV77::object_t> gone(goods.subObjectGet("Нет"));
    for (local1CV77::object_t* handle : {&none, gone.get()}) {
        const std::size_t from = app->log->size();
        EXPECT_EQ(handle->findByCode("1"), 0);
        EXPECT_EQ(handle->name(), QString());
        EXPECT_EQ(handle->methodCall("Kind()"), QString());
        std::unique_ptr<local1CV77::object_t> sub(handle->subObjectGet("X"));
        EXPECT_TRUE(sub->object.isNull());
        // An unchanged log shows that an empty handle answers by itself, without calling the
        // server.
        EXPECT_EQ(app->log->size(), from);
    }
}

// Uses plain TEST, so no fixture registers the server. It needs a suite name of its own, because
// GoogleTest does not allow TEST and TEST_F to share one.
TEST(Wrapper1CV77Unregistered, ConnectFails)
{
    local1CV77 wrapper;
    EXPECT_TRUE(wrapper.isNull());
    EXPECT_FALSE(wrapper.connect());
    EXPECT_EQ(wrapper.evalExpr("1"), QString());
    EXPECT_TRUE(wrapper.catalogCreate("Товары").object.isNull());
}
