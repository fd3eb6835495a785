// Tests of the automation object and registry: null objects for unknown ProgIDs, calls
// reaching the server, sub-objects as Qt children released with their parent, asVariant.
#include <gtest/gtest.h>

#include <QPointer>

#include "connectors/localAxScriptedServer.h"
#include "platform/localAxObject.h"
#include "platform/localAxRegistry.h"

// Drives localAxObject against factories kept in a registry: a registration ties a ProgID to a
// factory, building an object asks that factory for a server, and dynamicCall or querySubObject
// carries the request to it. The scripted server logs what it receives, and the tests compare that
// log to see which server was reached and in what order. Registrations are local to their test, so
// an object has to be built while its registration is still in scope.
TEST(AxObject, UnknownProgIdGivesANullObject)
{
    localAxObject object(QStringLiteral("No.Such"));
    EXPECT_TRUE(object.isNull());
    EXPECT_EQ(object.control(), QStringLiteral("No.Such"));
    EXPECT_FALSE(object.dynamicCall("EvalExpr(const QVariant&)", QString("1")).isValid());
    EXPECT_EQ(object.querySubObject("CreateObject(const QVariant&)", QString("Text")), nullptr);
    EXPECT_FALSE(object.asVariant().isValid());
    EXPECT_TRUE(object.children().isEmpty());
}

TEST(AxObject, CallsReachAFreshServerPerObject)
{
    localAxScriptedRegistration registration(QStringLiteral("Fake.Server"), [] {
        auto server = std::make_shared<localAxScriptedServer>(QStringLiteral("s"));
        server->answerSet(QStringLiteral("Twice"), [](const localAxCall& c) { return c.args.value(0).toInt() * 2; });
        return server;
    });
    // Other letter case and a trailing blank still have to find Fake.Server.
    localAxObject first(QStringLiteral("fake.SERVER "));
    localAxObject second(QStringLiteral("Fake.Server"));
    ASSERT_FALSE(first.isNull());
    // The factory ran once per object, and made keeps the servers in creation order: index 0 is
    // first's, index 1 second's.
    ASSERT_EQ(registration.made->size(), 2u);
    EXPECT_EQ(first.dynamicCall("Twice(int)", 21).toInt(), 42);
    // An unknown member answers nothing, read as "" or 0.
    const QVariant unknown = first.dynamicCall("Nothing()");
    EXPECT_FALSE(unknown.isValid());
    EXPECT_EQ(unknown.toString(), QString());
    EXPECT_EQ(unknown.toInt(), 0);
    EXPECT_EQ((*registration.made)[0]->logShown(), "s Twice(21)\ns Nothing()\n");
    // The second log stays empty although first was called twice, so the two objects share no
    // server.
    EXPECT_EQ((*registration.made)[1]->log->size(), 0u);
}

TEST(AxObject, SubObjectsAreChildrenReleasedWithTheirParent)
{
    auto server = std::make_shared<localAxScriptedServer>(QStringLiteral("app"));
    auto catalog = server->child(QStringLiteral("catalog"));
    server->subObjectSet(QStringLiteral("CreateObject"), [catalog](const localAxCall& c) {
        // A null answer here becomes a null pointer from querySubObject, yet the request is still
        // logged.
        return c.args.value(0).toString() == QStringLiteral("Catalog") ? catalog : nullptr;
    });
    catalog->answerSet(QStringLiteral("Code"), QStringLiteral("15"));
    localAxScriptedRegistration registration(QStringLiteral("Fake.App"), [server] { return server; });

    auto* app = new localAxObject(QStringLiteral("Fake.App"));
    // QPointer turns null when its object is destroyed, so sub can be examined after app is
    // deleted.
    QPointer<localAxObject> sub = app->querySubObject("CreateObject(const QVariant&)", QString("Catalog"));
    ASSERT_FALSE(sub.isNull());
    EXPECT_EQ(sub->parent(), app);
    EXPECT_EQ(sub->dynamicCall("Code").toString(), QStringLiteral("15"));
    EXPECT_EQ(app->querySubObject("CreateObject(const QVariant&)", QString("Other")), nullptr);

    // asVariant carries the server object itself; other variants carry none.
    EXPECT_EQ(localAxServerObject::fromVariant(sub->asVariant()), catalog.get());
    EXPECT_EQ(localAxServerObject::fromVariant(QVariant(QString("catalog"))), nullptr);
    EXPECT_EQ(server->logShown(), "app sub CreateObject('Catalog')\ncatalog Code\napp sub CreateObject('Other')\n");

    // Qt deletes children with their parent, so sub needs no delete of its own.
    delete app;
    EXPECT_TRUE(sub.isNull());
}

TEST(AxObject, RemovedRegistrationMakesNullObjects)
{
    {
        localAxScriptedRegistration registration(QStringLiteral("Fake.Gone"),
                                                 [] { return std::make_shared<localAxScriptedServer>("g"); });
        EXPECT_FALSE(localAxObject(QStringLiteral("Fake.Gone")).isNull());
    }
    EXPECT_TRUE(localAxObject(QStringLiteral("Fake.Gone")).isNull());
    localAxRegistry::add(QStringLiteral("Fake.Empty"), nullptr); // a factory that is no function
    EXPECT_TRUE(localAxObject(QStringLiteral("Fake.Empty")).isNull());
    // No registration object owns this entry, so it is taken out by hand and does not stay for
    // later tests.
    localAxRegistry::remove(QStringLiteral("Fake.Empty"));
}
