// Tests of the V77 class through Lumra lines against the scripted automation server: the
// calls each method sends (texts, code-page-1251 bytes, arguments), what it answers and
// prints, its argument errors, QUIT releasing the server and everything made from it, and
// connecting when no server is registered.
#include <gtest/gtest.h>

#include "connectors/localAxScriptedServer.h"
#include "connectors/localClassV77.h"
#include "platform/localAxRegistry.h"
#include "support/shellTestSupport.h"
#include "support/test_expressionsSupport.h"
#include "values/localClassDeclaration.h"

namespace {

// The tail of the class's traced messages. It is compared with output that has gone through
// shellTest::masked, hence the letter N where a line number would stand.
const std::string trace = " func: classImplementationMethodFunction file: ../lib/localInterpretatorUTF8 line: N";

// Writes an error state in the form the expression helper uses for a failed line, so values and
// errors can share one expected column.
std::string state(localReturnStateType s) { return "state " + std::to_string(static_cast<int>(s)); }

struct lineCase {
    std::string call;
    std::string shown; // the value as expressionTest::show writes it, or "state N"
    // Compared in full, so an empty text demands that the line reached no server.
    std::string log;   // what the server logged meanwhile
};

// A fresh context with the V77 class loaded and a helper to run expressions in it.
class V77Lines : public testing::Test {
protected:
    std::unique_ptr<localContextUTF8> context = shellTest::contextNew();

    // A failed ASSERT in SetUp makes the test framework skip the test body, so no test runs on
    // without the class.
    void SetUp() override { ASSERT_EQ(run("CLASSLOAD('V77')").shown, "TRUE"); }

    expressionTest::outcome run(const std::string& expression)
    {
        expressionTest::outcome o = expressionTest::evaluate(expression, context.get());
        o.printed = shellTest::masked(o.printed);
        return o;
    }
    std::string value(const std::string& expression) { return run(expression).shown; }
    void set(const std::u16string& name, const std::string& expression)
    {
        expressionTest::assign(context.get(), name, expression);
    }
    // Null if the variable is missing or holds no object. The type tag does not tell which class
    // the object has, so the cast is right only for variables that hold a V77 object. The pointer
    // is borrowed from the variable.
    localClassV77* objectOf(const std::u16string& name)
    {
        localVariableDescription* v = context->varGetPointerOrNULL(name);
        return v && v->value->type == localValueDescription::typeObject ? static_cast<localClassV77*>(v->value->object)
                                                                        : nullptr;
    }
};

// The accounting server as these tests script it. Every application object ("app1",
// "app2", ...) answers the members the class calls; "CreateObject" hands out the probe
// "Text" while the data directory opens, and the catalog "Справочник.Товары"; the
// attribute object "Склад" is the warehouse. All write into one log.
class V77 : public V77Lines {
protected:
    // Declared before the servers below, whose initializers pass it on; members are initialized in
    // the order of their declaration.
    std::shared_ptr<localAxScriptedServer::log_t> log = std::make_shared<localAxScriptedServer::log_t>();
    std::shared_ptr<localAxScriptedServer> catalog = std::make_shared<localAxScriptedServer>("catalog", log);
    std::shared_ptr<localAxScriptedServer> warehouse = std::make_shared<localAxScriptedServer>("warehouse", log);
    // Read when the probe is asked for, not when the application is made, so a test may switch it
    // at any time before CONNECT.
    bool dataOpens = true;
    QVariant exitAnswer = 1;
    int connectedAtInitialize = -1; // the flag of variable A when Initialize arrives
    // The factory inside captures this fixture. As the last member it is destroyed first, so the
    // ProgID is withdrawn while the other members still exist.
    std::unique_ptr<localAxScriptedRegistration> registration;

    void SetUp() override
    {
        catalog->answerSet("ПолучитьЭлемент", 1);
        catalog->answerSet("ВыбратьЭлементы", 3);
        catalog->answerSet("НайтиПоКоду", 2);
        // Registered before V77Lines::SetUp() loads the class, so the ProgID is in place for the
        // objects the tests create later.
        registration = std::make_unique<localAxScriptedRegistration>("V77.Application", [this] { return appMake(); });
        V77Lines::SetUp();
    }

    std::shared_ptr<localAxScriptedServer> appMake()
    {
        // The registration adds a server to its list only after this function returns, so the
        // first application sees a count of 0 and becomes app1, the second app2.
        auto app = std::make_shared<localAxScriptedServer>(QString("app%1").arg(registration->made->size() + 1), log);
        app->answerSet("RMTrade", QString("token"));
        app->answerSet("Initialize", [this](const localAxCall&) {
            // Looks at the variable A alone: a test that stores its object under another name
            // would leave the flag at -1.
            if (localClassV77* a = objectOf(u"A")) connectedAtInitialize = a->connected;
            return QVariant(true);
        });
        // The answer repeats the argument, so the test sees that the text arrived and that the
        // answer came back. value(0) yields an invalid value instead of failing when no argument
        // was sent.
        app->answerSet("EvalExpr", [](const localAxCall& c) { return "=" + c.args.value(0).toString(); });
        app->answerSet("ExecuteBatch", [this](const localAxCall& c) {
            const QString batch = c.args.value(0).toString();
            // Only the exact text ExitSystem() gets the adjustable answer, read at the time of the
            // call; other commands are echoed.
            return batch == "ExitSystem()" ? exitAnswer : QVariant("ran " + batch);
        });
        app->answerSet("ПолучитьАтрибут", [](const localAxCall& c) { return "attr " + c.args.value(0).toString(); });
        app->answerSet("ВыполнитьЗапрос", [](const localAxCall& c) { return "rows " + c.args.value(0).toString(); });
        // Tells how the argument arrived, with its type: 2.5 is answered as "got 2.5d", a missing
        // or invalid argument as "got -".
        app->answerSet("Report", [](const localAxCall& c) {
            return QString::fromStdString("got " + localAxScriptedServer::valueShown(c.args.value(0)));
        });
        auto probe = app->child("probe");
        // The return type is spelled out because the branches yield different pointer types. A
        // null for "Text" is how a data directory that does not open is played; the catalog is one
        // object shared by all applications of the test.
        app->subObjectSet("CreateObject", [this, probe](const localAxCall& c) -> std::shared_ptr<localAxServerObject> {
            const QString kind = c.args.value(0).toString();
            if (kind == "Text") return dataOpens ? probe : nullptr;
            return kind == "Справочник.Товары" ? catalog : nullptr;
        });
        // Handed out under the attribute's own name and not by CreateObject, since
        // GETATTRIBASOBJ77 asks for the sub-object that way.
        app->subObjectSet("Склад", warehouse);
        return app;
    }

    // The catalog serves only as a way to the common log; the entries of the other servers are
    // shown as well.
    std::string logShown(std::size_t from = 0) { return catalog->logShown(from); }

    // Each line in turn: its value and what the server logged while it ran.
    void expectLines(const std::vector<lineCase>& cases)
    {
        // The lines run in one context, so what one line changes is seen by the next. The log mark
        // is taken anew for each line, and a failed comparison does not stop the rest.
        for (const lineCase& c : cases) {
            const std::size_t from = log->size();
            const expressionTest::outcome o = run(c.call);
            EXPECT_EQ(o.shown, c.shown) << c.call << "\n" << o.printed;
            EXPECT_EQ(logShown(from), c.log) << c.call;
        }
    }
};

} // namespace

TEST_F(V77, EachObjectHasItsOwnApplication)
{
    set(u"A", "CREATEOBJECT('V77')");
    set(u"B", "СОЗДАТЬОБЪЕКТ('v77')");
    // The application is created together with the object, before any CONNECT.
    EXPECT_EQ(registration->made->size(), 2u);
    // EVALUATE reaches the server although ISCONNECTED answers FALSE: the flag does not block
    // calls. The labels app1 and app2 in the log prove that each variable talks to its own
    // application.
    expectLines({
        {"CLASSLOADED('v77')", "TRUE", ""},
        {"A.TOSTRING()", "\"объект класса [V77] \"", ""},
        {"B.СТРОКА()", "\"объект класса [V77] \"", ""},
        {"A.TOSTRING(1)", state(localReturnStateArgCount), ""},
        {"A.ISCONNECTED()", "FALSE", ""},
        {"A.SELF", state(localReturnStateMethodUnknown), ""},
        {"A.NOSUCH()", state(localReturnStateMethodUnknown), ""},
        {"A.EVALUATE('1')", "\"=1\"", "app1 EvalExpr('1')\n"},
        {"B.ВЫЧИСЛИТЬ('2')", "\"=2\"", "app2 EvalExpr('2')\n"},
    });
}

TEST_F(V77, ConnectSendsTheCommandLine)
{
    struct connectCase {
        std::string call;
        std::string path;
        std::string command;
        std::string mode;
    };
    const std::string exclusive = "в МОНОПОЛЬНОМ режиме";
    // The command is built from /D and the path, then " /M " for exclusive mode, " /N" with the
    // user and " /P" with the password. The blank behind /M and the one before /N give two blanks
    // in the second row. An empty user is left out, and of the mode values tried here 0, -1 and
    // FALSE do not ask for exclusive mode.
    const connectCase cases[] = {
        {"A.CONNECT('/data/base')", "/data/base", "/D /data/base", ""},
        {"A.CONNECT('/data/base', 1, 'Ivan', 'pw')", "/data/base", "/D /data/base /M  /NIvan /Ppw", exclusive},
        {"A.ПОДКЛЮЧИТЬ('база', TRUE)", "база", "/D база /M ", exclusive},
        {"A.CONNECT('p', 0, '', 'x')", "p", "/D p /Px", ""},
        {"A.CONNECT('p', -1, 'u')", "p", "/D p /Nu", ""},
        {"A.CONNECT('p', FALSE)", "p", "/D p", ""},
    };
    set(u"A", "CREATEOBJECT('V77')");
    // The same object connects again and again without QUIT; the label stays app1, so no new
    // application is made for a repeated CONNECT.
    for (const connectCase& c : cases) {
        const std::size_t from = log->size();
        // Reset for each case, otherwise the 1 from the case before would hide an Initialize that
        // did not arrive.
        connectedAtInitialize = -1;
        const expressionTest::outcome o = run(c.call);
        EXPECT_EQ(o.shown, "TRUE") << c.call;
        // The order counts: the answer to RMTrade, "token", becomes the first argument of
        // Initialize, and the object "Text" is asked for last to find out whether the data opened.
        EXPECT_EQ(logShown(from),
                  "app1 RMTrade\napp1 Initialize('token', '" + c.command + "', '')\napp1 sub CreateObject('Text')\n")
            << c.call;
        // The blank at the front stays when the mode is empty, so the messages of a shared
        // connection have two blanks before "к БД".
        const std::string where = " к БД по адресу :[" + c.path + "]" + trace + "\n";
        EXPECT_EQ(o.printed, "Пытаемся подключиться " + c.mode + where + "Удачно подключился " + c.mode + where);
        EXPECT_EQ(connectedAtInitialize, 1) << c.call; // set before the attempt
        EXPECT_EQ(value("A.ISCONNECTED()"), "TRUE");
    }
}

TEST_F(V77, FailedConnectAnswersFalse)
{
    // RMTrade and Initialize still answer as usual; only the probe object is refused. So the
    // result of CONNECT depends on the probe and not on Initialize returning true.
    dataOpens = false;
    set(u"A", "CREATEOBJECT('V77')");
    const expressionTest::outcome o = run("A.CONNECT('p')");
    EXPECT_EQ(o.shown, "FALSE");
    const std::string where = " к БД по адресу :[p]" + trace + "\n";
    EXPECT_EQ(o.printed, "Пытаемся подключиться " + where + "Не получилось подключиться " + where);
    // The flag was already set during the attempt and has to be taken back after the failure,
    // which the next line checks.
    EXPECT_EQ(connectedAtInitialize, 1);
    EXPECT_EQ(value("A.ПОДКЛЮЧЕН()"), "FALSE");
}

TEST_F(V77, ArgumentErrorsSendNothing)
{
    set(u"A", "CREATEOBJECT('V77')");
    set(u"C", "A.CREATEOBJECT('Справочник.Товары')");
    const std::string count = state(localReturnStateArgCount);
    const std::string type = state(localReturnStateArgType);
    // Marked after C was created, because that creation writes an entry of its own.
    const std::size_t from = log->size();
    // Too few or too many arguments give the count state, a wrong kind of value the type state.
    // Numbers are not turned into text: FINDBYCODE(15) fails, while FINDBYCODE('15') is accepted
    // in CallsAndAnswers.
    for (const auto& [call, shown] : std::vector<std::pair<std::string, std::string>>{
             {"A.CONNECT('p', 'x')", type},
             {"A.CONNECT('p', 1, 'u', 'pw', 5)", count},
             {"A.CONNECT()", count},
             {"A.CONNECT(1)", type},
             {"A.CONNECT('p', 1, 2)", type},
             {"A.CONNECT('p', 1, 'u', FALSE)", type},
             {"A.ISCONNECTED(1)", count},
             {"A.CREATEOBJECT(1)", type},
             {"A.EVALUATE()", count},
             {"A.EXECUTEBATCH(1)", type},
             {"A.GETATTRIB('a', 'b')", count},
             {"A.GETATTRIBASOBJ77(TRUE)", type},
             {"C.GETITEM('0')", type},
             {"C.GETITEM(0, 1)", count},
             {"C.SELECTITEMS(TRUE)", type},
             {"C.FINDBYCODE(15)", type},
             {"A.METHODCALL()", count},
             {"A.METHODCALL(1)", type},
             {"A.METHODCALL('a', 1, 2)", count},
             {"A.__BOOKKEEPINGTOTALSDOQUERY215('a', 'b')", count},
             {"A.__BOOKKEEPINGTOTALSDOQUERY215('a', 'b', 41)", type},
         }) {
        const expressionTest::outcome o = run(call);
        EXPECT_EQ(o.shown, shown) << call;
        // The method's own trace must be absent, which shows that the arguments were refused
        // before the method printed anything.
        EXPECT_EQ(o.printed.find("classImplementationMethodFunction"), std::string::npos)
            << o.printed; // the engine's error lines only
    }
    EXPECT_EQ(logShown(from), "");
}

TEST_F(V77, CallsAndAnswers)
{
    set(u"A", "CREATEOBJECT('V77')");
    set(u"C", "A.CREATEOBJECT('Справочник.Товары')");
    // GETITEM and SELECTITEMS send their flag as text: 0 becomes '0', while no argument, 1, 5 and
    // -2 become '1'. METHODCALL passes on text, numbers and V77 objects; TRUE and a value list
    // arrive as an invalid value, shown as -.
    expectLines({
        {"A.EXECUTEBATCH('x=1')", "\"ran x=1\"", "app1 ExecuteBatch('x=1')\n"},
        {"A.ПОЛУЧИТЬАТРИБУТ('Фирма')", "\"attr Фирма\"", "app1 ПолучитьАтрибут('Фирма')\n"},
        {"C.GETITEM(0)", "1", "catalog ПолучитьЭлемент('0')\n"},
        {"C.GETITEM()", "1", "catalog ПолучитьЭлемент('1')\n"},
        {"C.GETITEM(1)", "1", "catalog ПолучитьЭлемент('1')\n"},
        {"C.ПОЛУЧИТЬЭЛЕМЕНТ(5)", "1", "catalog ПолучитьЭлемент('1')\n"},
        {"C.SELECTITEMS(0)", "3", "catalog ВыбратьЭлементы('0')\n"},
        {"C.ВЫБРАТЬЭЛЕМЕНТЫ(-2)", "3", "catalog ВыбратьЭлементы('1')\n"},
        {"C.FINDBYCODE('15')", "2", "catalog НайтиПоКоду('15')\n"},
        // What the server does not answer reads as "" or 0.
        {"C.GETATTRIB('Код')", "\"\"", "catalog ПолучитьАтрибут('Код')\n"},
        {"A.GETITEM()", "0", "app1 ПолучитьЭлемент('1')\n"},
        {"A.METHODCALL('Report')", "\"got -\"", "app1 Report()\n"},
        {"A.МЕТОДВЫЗВАТЬ('Report', 'x')", "\"got 'x'\"", "app1 Report('x')\n"},
        {"A.METHODCALL('Report', 2.5)", "\"got 2.5d\"", "app1 Report(2.5d)\n"},
        {"A.METHODCALL('Report', TRUE)", "\"got -\"", "app1 Report(-)\n"},
        {"A.METHODCALL('Report', C)", "\"got <catalog>\"", "app1 Report(<catalog>)\n"},
        {"A.METHODCALL('Report', CREATEOBJECT('VALUELIST'))", "\"got -\"", "app1 Report(-)\n"},
        {"A.METHODCALL('Отчет')", "\"\"", "app1 Отчет()\n"},
    });
}

TEST_F(V77, MemberTextsGoAsCodePage1251Bytes)
{
    struct bytesCase {
        std::string call;
        QByteArray member;
    };
    // The raw bytes are compared because the name kept in the log is already decoded and would not
    // show which encoding was sent.
    const bytesCase cases[] = {
        {"C.GETITEM(0)", "\xCF\xEE\xEB\xF3\xF7\xE8\xF2\xFC\xDD\xEB\xE5\xEC\xE5\xED\xF2(/const QString&/)"},
        {"C.SELECTITEMS()", "\xC2\xFB\xE1\xF0\xE0\xF2\xFC\xDD\xEB\xE5\xEC\xE5\xED\xF2\xFB(/const QString&/"},
        {"C.FINDBYCODE('1')", "\xCD\xE0\xE9\xF2\xE8\xCF\xEE\xCA\xEE\xE4\xF3(/const QString&/"},
        {"A.GETATTRIB('a')", "\xCF\xEE\xEB\xF3\xF7\xE8\xF2\xFC\xC0\xF2\xF0\xE8\xE1\xF3\xF2(/const QString&/)"},
        {"A.METHODCALL('Код', 1)", "\xCA\xEE\xE4(/const QVariant&/)"},
        {"A.__BOOKKEEPINGTOTALSDOQUERY215('', '', '41')", "\xC2\xFB\xEF\xEE\xEB\xED\xE8\xF2\xFC\xC7\xE0\xEF\xF0\xEE\xF1"
                                                          "(/const QString&/,/const QString&/,/const QString&/,,2)"},
        {"A.EVALUATE('1')", "EvalExpr(const QVariant&)"},
    };
    set(u"A", "CREATEOBJECT('V77')");
    set(u"C", "A.CREATEOBJECT('Справочник.Товары')");
    for (const bytesCase& c : cases) {
        run(c.call);
        // Needed before back(), which is undefined on an empty vector.
        ASSERT_FALSE(log->empty());
        // Only the last entry is looked at: the bookkeeping query first sends another call, and
        // the query itself comes after it. Hex text keeps a mismatch readable, since the bytes are
        // not valid UTF-8 in general.
        EXPECT_EQ(log->back().member.toHex(' '), c.member.toHex(' ')) << c.call;
    }
}

TEST_F(V77, ObjectsFromTheServer)
{
    set(u"A", "CREATEOBJECT('V77')");
    // GETATTRIBASOBJ77 sends two calls: it reads the attribute by name, then asks for a sub-object
    // whose member name is the attribute itself. The text answered by the first call does not
    // decide the result, as "Нет" gets one too and still fails.
    expectLines({
        {"A.СОЗДАТЬОБЪЕКТ('Справочник.Товары')", "<V77>", "app1 sub CreateObject('Справочник.Товары')\n"},
        {"A.CREATEOBJECT('Нет')", state(localReturnStateObjectCreate), "app1 sub CreateObject('Нет')\n"},
        {"A.GETATTRIBASOBJ77('Склад')", "<V77>", "app1 ПолучитьАтрибут('Склад')\napp1 sub Склад\n"},
        {"A.GETATTRIBASOBJ77('Нет')", state(localReturnStateObjectCreate),
         "app1 ПолучитьАтрибут('Нет')\napp1 sub Нет\n"},
    });
    // Objects from the server count as connected without any CONNECT.
    set(u"C", "A.CREATEOBJECT('Справочник.Товары')");
    set(u"W", "A.ПОЛУЧИТЬАТРИБУТКАКОБЪЕКТ77('Склад')");
    // The warehouse has no answer for EvalExpr, so the empty text comes back, but the log shows
    // that the call went to it and not to app1.
    expectLines({
        {"C.ISCONNECTED()", "TRUE", ""},
        {"W.ISCONNECTED()", "TRUE", ""},
        {"A.ISCONNECTED()", "FALSE", ""},
        {"W.EVALUATE('1')", "\"\"", "warehouse EvalExpr('1')\n"},
    });
    // The object from the server remembers the application object it came from; QUIT on A has to
    // reach C as well.
    EXPECT_EQ(objectOf(u"C")->parent.data(), objectOf(u"A")->comObject.data());
}

TEST_F(V77, BookkeepingQuery)
{
    struct queryCase {
        std::string call;
        std::string shown;
        std::string printed;
        std::string log;
    };
    const std::string tail = "] для функции BOOKKEEPINGTOTALSDOQUERY215 " + trace + "\n";
    // Sent before the account is checked, so it appears in the failing case too.
    const std::string first = "app1 использоватьСубконто('Товары', 0, 1, 1)\n";
    // A date of eight digits is turned round, 20200115 into 15.01.20. Other texts, the empty one
    // included, print a warning and are replaced by 01.01.20 for the first date and 31.01.20 for
    // the second. An empty account ends in an error before the query is sent.
    const queryCase cases[] = {
        {"A.__BOOKKEEPINGTOTALSDOQUERY215('20200115', '20201231', '41')", "\"rows 15.01.20\"",
         "date1 [15.01.20" + tail + "date2 [31.12.20" + tail + "Счет [41" + tail,
         first + "app1 ВыполнитьЗапрос('15.01.20', '31.12.20', '41', -, 2)\n"},
        {"A.__БУХГАЛТЕРСКИЕИТОГИВЫПОЛНИТЬЗАПРОС215('2020-01-15', '', '41.1')", "\"rows 01.01.20\"",
         "Сомнительный параметр date1 [2020-01-15" + tail + "Сомнительный параметр date2 [" + tail + "Счет [41.1" +
             tail,
         first + "app1 ВыполнитьЗапрос('01.01.20', '31.01.20', '41.1', -, 2)\n"},
        {"A.__BOOKKEEPINGTOTALSDOQUERY215('20200115', '20201231', '')", state(localReturnStateCodeError),
         "date1 [15.01.20" + tail + "date2 [31.12.20" + tail + "Расчет по группе счетов пока не реализован!! " + trace +
             "\n",
         first},
    };
    set(u"A", "CREATEOBJECT('V77')");
    for (const queryCase& c : cases) {
        const std::size_t from = log->size();
        const expressionTest::outcome o = run(c.call);
        EXPECT_EQ(o.shown, c.shown) << c.call;
        // A failure goes on with the engine's own error lines.
        EXPECT_EQ(o.ok ? o.printed : o.printed.substr(0, c.printed.size()), c.printed) << c.call;
        EXPECT_EQ(logShown(from), c.log) << c.call;
    }
}

TEST_F(V77, QuitReleasesTheServerAndWhatCameFromIt)
{
    set(u"A", "CREATEOBJECT('V77')");
    set(u"C", "A.CREATEOBJECT('Справочник.Товары')");
    ASSERT_EQ(value("A.CONNECT('p')"), "TRUE");
    // Taken after CONNECT, so that only the calls of QUIT are compared.
    const std::size_t from = log->size();
    const expressionTest::outcome o = run("A.QUIT()");
    EXPECT_EQ(o.shown, "TRUE");
    EXPECT_EQ(o.printed, "QUIT" + trace + "\n");
    EXPECT_EQ(logShown(from), "app1 ExecuteBatch('ExitSystem()')\n");
    EXPECT_TRUE(objectOf(u"A")->comObject.isNull());
    // C did not call QUIT itself; it loses its server because the server object came from A's
    // application.
    EXPECT_TRUE(objectOf(u"C")->comObject.isNull());

    // Nothing reaches a server any more; every call answers "" or 0.
    expectLines({
        {"A.ISCONNECTED()", "FALSE", ""},
        {"A.EVALUATE('1')", "\"\"", ""},
        {"A.GETITEM()", "0", ""},
        {"A.CREATEOBJECT('Справочник.Товары')", state(localReturnStateObjectCreate), ""},
        {"A.CONNECT('p')", "FALSE", ""},
        {"A.QUIT()", "TRUE", ""},
        {"C.ISCONNECTED()", "FALSE", ""},
        {"C.GETITEM()", "0", ""},
        {"C.FINDBYCODE('15')", "0", ""},
        {"C.EVALUATE('1')", "\"\"", ""},
        {"C.METHODCALL('Report', A)", "\"\"", ""},
        {"C.ЗАВЕРШИТЬРАБОТУСИСТЕМЫ()", "TRUE", ""},
    });
}

TEST_F(V77, QuitRefusedKeepsTheConnection)
{
    set(u"A", "CREATEOBJECT('V77')");
    ASSERT_EQ(value("A.CONNECT('p')"), "TRUE");
    // A number 0, a text that is no number and a missing answer each count as a refusal: the
    // object stays connected and can ask again.
    for (const QVariant& answer : {QVariant(0), QVariant("yes"), QVariant()}) {
        exitAnswer = answer;
        expectLines({
            {"A.QUIT()", "FALSE", "app1 ExecuteBatch('ExitSystem()')\n"},
            {"A.ISCONNECTED()", "TRUE", ""},
        });
    }
    // The text "1" is accepted like the number 1, so the answer need not be an integer.
    exitAnswer = QVariant("1");
    expectLines({{"A.QUIT()", "TRUE", "app1 ExecuteBatch('ExitSystem()')\n"}, {"A.ISCONNECTED()", "FALSE", ""}});
}

TEST_F(V77, QuitWithoutConnectionAsksNothing)
{
    set(u"A", "CREATEOBJECT('V77')");
    // The wrong call comes first and must leave the object usable, as the following QUIT still
    // answers TRUE.
    const expressionTest::outcome wrong = run("A.ЗАВЕРШИТЬРАБОТУСИСТЕМЫ(1)");
    EXPECT_EQ(wrong.shown, state(localReturnStateArgCount));
    // rfind() with start 0 can match only at the front, so this tests a prefix; the engine's error
    // lines may follow. The trace carries the method name as it was called.
    EXPECT_EQ(wrong.printed.rfind("ЗАВЕРШИТЬРАБОТУСИСТЕМЫ" + trace + "\n", 0), 0u) << wrong.printed; // before the check
    // Without a connection ExitSystem() is not sent, yet the server is released: EVALUATE no
    // longer reaches it, although an unconnected object could use it before QUIT.
    expectLines({{"A.QUIT()", "TRUE", ""}, {"A.EVALUATE('1')", "\"\"", ""}, {"A.QUIT()", "TRUE", ""}});
}

TEST_F(V77Lines, NothingRegisteredFailsCleanly)
{
    // Makes the outcome independent of a registration left by anything that ran earlier. The plain
    // fixture is used because V77 would register the fake server.
    localAxRegistry::remove("V77.Application");
    set(u"A", "CREATEOBJECT('V77')");
    const expressionTest::outcome o = run("A.CONNECT('p')");
    EXPECT_EQ(o.shown, "FALSE");
    // Searched for and not compared in full, since other lines may be printed along with it.
    EXPECT_NE(o.printed.find("Не получилось подключиться  к БД по адресу :[p]" + trace), std::string::npos)
        << o.printed;
    // The object exists without a server, so calls end in an ordinary answer: FALSE, a creation
    // error, the empty text, and TRUE for QUIT.
    EXPECT_EQ(value("A.ISCONNECTED()"), "FALSE");
    EXPECT_EQ(value("A.CREATEOBJECT('Справочник.Товары')"), state(localReturnStateObjectCreate));
    EXPECT_EQ(value("A.EVALUATE('1')"), "\"\"");
    EXPECT_EQ(value("A.QUIT()"), "TRUE");
}

TEST(V77Class, DeclarationMembers)
{
    const localClassDeclaration* d = localClassV77::getClassDeclaration();
    // Repeated calls must hand out the same declaration, not a new one each time.
    EXPECT_EQ(d, localClassV77::getClassDeclaration());
    EXPECT_EQ(u8(d->nameLat + u"|" + d->nameRus + u"|" + d->description),
              "V77|V77|класс доступа к базам данных 1C версии 7.7");
    EXPECT_EQ(d->linkCounterFunction, nullptr);
    EXPECT_EQ(d->methodFunction, nullptr);
    EXPECT_EQ(d->attribGetFunction, nullptr);
    std::string names;
    for (const localClassMember* m : d->members) {
        names += u8(m->name) + " ";
        EXPECT_EQ(m->set, nullptr);
        // SELF, and no other member, has no function to run; this fits A.SELF ending in the
        // unknown-method state above.
        EXPECT_EQ(m->name == u"SELF", m->exec == nullptr) << u8(m->name);
    }
    // The order of the members is fixed by this text as well. The blank at the front comes from
    // the first member, whose name is empty.
    EXPECT_EQ(names, " SELF TOSTRING СТРОКА __BOOKKEEPINGTOTALSDOQUERY215 __БУХГАЛТЕРСКИЕИТОГИВЫПОЛНИТЬЗАПРОС215 "
                     "CONNECT ПОДКЛЮЧИТЬ CREATEOBJECT СОЗДАТЬОБЪЕКТ EVALUATE ВЫЧИСЛИТЬ EXECUTEBATCH "
                     "ВЫПОЛНИТЬКОМАНДУ ISCONNECTED ПОДКЛЮЧЕН GETATTRIB ПОЛУЧИТЬАТРИБУТ GETATTRIBASOBJ77 "
                     "ПОЛУЧИТЬАТРИБУТКАКОБЪЕКТ77 GETITEM ПОЛУЧИТЬЭЛЕМЕНТ FINDBYCODE НАЙТИПОКОДУ METHODCALL "
                     "МЕТОДВЫЗВАТЬ QUIT ЗАВЕРШИТЬРАБОТУСИСТЕМЫ SELECTITEMS ВЫБРАТЬЭЛЕМЕНТЫ ");
}

// Calls no script can make: the static call, a missing argument vector, "~", and the
// constructor given an object without parent.
TEST(V77Class, MethodFunctionEdges)
{
    auto call = [](void* object, const std::u16string& name, std::vector<localValueDescription*>* args,
                   localReturnStateType& state, std::string& printed) {
        localValueDescription* result = nullptr;
        void* o = object;
        shellTest::coutCapture capture;
        const bool ok = localClassV77::classImplementationMethodFunction(state, nullptr, o, name, args, result);
        printed = shellTest::masked(capture.str());
        // The result is read only after success, and its text is taken before the reference is
        // given back.
        const std::string shown = ok ? expressionTest::show(*result) : "failed";
        // Done after a failure too, so the function has to set a result in both cases.
        result->linkCounterDec();
        return shown;
    };
    localReturnStateType state = localReturnStateOk;
    std::string printed;
    // An empty vector means no arguments and is valid; the null pointer passed further down is a
    // different case and gives the code error.
    std::vector<localValueDescription*> none;

    EXPECT_EQ(call(nullptr, u"TOSTRING", &none, state, printed), "failed");
    EXPECT_EQ(state, localReturnStateStaticCall);

    auto* app = new localAxObject(QStringLiteral("No.Server"));
    // A QPointer turns null when its object is deleted. As a child of app this object goes with
    // it, which makes the deletion visible further down.
    QPointer<localAxObject> sub = new localAxObject(QStringLiteral("No.Server"), app);
    std::unique_ptr<localClassV77> v77;
    {
        shellTest::coutCapture capture;
        v77 = std::make_unique<localClassV77>(app);
        // The exit is only part of the printed text: the constructor returns, and the test goes on
        // with the object.
        EXPECT_EQ(shellTest::masked(capture.str()),
                  "Error!!! exit(EXIT_FAILURE) func: localClassV77 file: ../lib/localInterpretatorUTF8 line: N\n");
    }
    EXPECT_EQ(v77->parent.data(), nullptr);
    EXPECT_EQ(call(v77.get(), u"TOSTRING", nullptr, state, printed), "failed");
    EXPECT_EQ(state, localReturnStateCodeError);
    EXPECT_EQ(call(v77.get(), u"NOSUCH", &none, state, printed), "failed");
    EXPECT_EQ(state, localReturnStateMethodUnknown);

    // Stands for the release of the object by the engine. The C++ object is read afterwards and
    // still belongs to the unique_ptr, so this call must let the server go without freeing the
    // object's memory.
    EXPECT_EQ(call(v77.get(), u"~", &none, state, printed), "TRUE");
    EXPECT_EQ(printed, "func: classImplementationMethodFunction file: ../lib/localInterpretatorUTF8 line: N\n"
                       "func: ~localClassV77 file: ../lib/localInterpretatorUTF8 line: N\n");
    EXPECT_TRUE(v77->comObject.isNull());
    EXPECT_TRUE(sub.isNull()); // the application object went with its children

    localValueDescription* result = nullptr;
    const void* object = v77.get();
    // SELF is a declared member, but reading it as an attribute fails like an unknown name.
    EXPECT_FALSE(localClassV77::classImplementationAttribGetFunction(state, nullptr, object, u"SELF", result));
    EXPECT_EQ(state, localReturnStateMethodUnknown);
}
