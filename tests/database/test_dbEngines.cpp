// The database layer on both engines from one table of cases: Lumra programs with their
// exact output on an SQLite file and on a PostgreSQL server database made from the same
// schema (TABLES, TABLEGET, FIELDS, TABLEFIELDS, RECORDGET with SELECT and NEXT,
// QUERYTOVALUETABLE, names with quotes and capitals, NULLs, a 64-bit id past 2^53, a
// 1 MB text); the connection texts that fail as a file that does not open does, and a lost
// session opened again.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <QSqlQuery>

#include "database/localDataBase.h"
#include "database/localDb.h"
#include "database/localDbConnection.h"
#include "database/localDbOldPagingQueries.h"
#include "database/localDbSql.h"
#include "support/dataBaseScriptSupport.h"
#include "support/dbEnginesSupport.h"
#include "support/engineFixture.h"
#include "support/rowSourceSupport.h"

using namespace dataBaseTest;
using namespace dbEnginesTest;
using namespace engineTest;

namespace {

// Runs program with SRC replaced by the quoted source text; the source text reads PATH in
// the output.
scriptOutcome sourceProgramRun(std::string program, const engineData& data)
{
    const std::string source = data.source();
    for (std::size_t at = program.find("SRC"); at != std::string::npos; at = program.find("SRC", at))
        program.replace(at, 3, "'" + source + "'");
    return programRunMasking(program, source);
}

const std::string sourceConnected = "db = CREATEOBJECT('DATABASE'); db.CONNECT(SRC); ";

using dbEngines = engines;

} // namespace

TEST_P(dbEngines, scriptsReadTheSameOnBothEngines)
{
    classesLoad();
    const std::string record = sourceConnected + "r = db.RECORDGET('goods'); ";
    const programCase cases[] = {
        {"TABLES lists no view and no system table",
         sourceConnected + "l = db.TABLES(); ? l.SIZE(); ? l.VALUEGET(1); ? l.VALUEGET(2); ? l.VALUEGET(3);"
                           " ? l.VALUEGET(4); ? l.VALUEGET(5);",
         connectLines + "5\n"
                        "goods\n"
                        "numbers\n"
                        "Mixed \"Q\" Goods\n"
                        "big\n"
                        "notes\n"},
        {"TABLEGET trims and keeps letter case",
         sourceConnected + "t = db.TABLEGET(' \tgoods\n'); ? t.TOSTRING(); ? db.TABLEGET('Goods'); ? db.TABLEGET('cheap');"
                           " t = db.TABLEGET('Mixed \"Q\" Goods'); ? t.TOSTRING();",
         connectLines + "Таблица базы данных [goods] adr [0xADDR] in [db-TIME] adr [0xADDR]\n"
                        "0\n"
                        "0\n"
                        "Таблица базы данных [Mixed \"Q\" Goods] adr [0xADDR] in [db-TIME] adr [0xADDR]\n"},
        {"FIELDS and TABLEFIELDS",
         vtShow + sourceConnected +
             "g = db.goods; f = g.FIELDS(); vtShow(f); l = CREATEOBJECT('VALUELIST');"
             " ? db.TABLEFIELDS('Mixed \"Q\" Goods', l); ? l.SIZE(); ? l.VALUEGET(2);",
         connectLines + "NAME|TYPE|LENGTH|PRECISION|\n"
                        "СТРОКА:id|СТРОКА:|ЧИСЛО:0|ЧИСЛО:0|\n"
                        "СТРОКА:name|СТРОКА:VARCHAR|ЧИСЛО:50|ЧИСЛО:0|\n"
                        "СТРОКА:price|СТРОКА:NUMERIC|ЧИСЛО:10|ЧИСЛО:0|\n"
                        "СТРОКА:qty|СТРОКА:INTEGER|ЧИСЛО:24|ЧИСЛО:0|\n"
                        "ИСТИНА\n"
                        "2\n"
                        "Name\n"},
        {"RECORDGET with SELECT and NEXT",
         record + "? r.SELECT('qty > 5'); ? r.NEXT(); ? r.name + '/' + r.price + '/' + r.qty; ? r.NEXT();"
                  " ? r.SELECT('price IS NULL'); ? r.NEXT(); ? '[' + r.price + '][' + r.name + ']'; ? r.NEXT();"
                  " ? r.SELECT('no such');",
         connectLines +
             "Запись таблицы [goods] adr [0xADDR] classImplementationMethodFunction file: ../lib/localDb line: N\n"
             "Запись [Запись таблицы [goods] adr [0xADDR] ] adr [0xADDR] classImplementationMethodFunction file: "
             "../lib/localDb line: N\n"
             "ИСТИНА\n"
             "ИСТИНА\n"
             "Кофе/7.25/10\n"
             "ЛОЖЬ\n"
             "ИСТИНА\n"
             "ИСТИНА\n"
             "[][O'Brien]\n"
             "ЛОЖЬ\n"
             "ЛОЖЬ\n"},
        {"ids past 2^53 and names with quotes and capitals through records",
         sourceConnected + "r = db.RECORDGET('big'); r.SELECT('id > 9007199254740992 ORDER BY id'); r.NEXT();"
                           " ? r.id + ' ' + r.note; r.NEXT(); ? r.id; m = db.RECORDGET('Mixed \"Q\" Goods');"
                           " m.SELECT('id = 2'); m.NEXT(); ? '[' + m.Name + ']';",
         connectLines +
             "Запись таблицы [big] adr [0xADDR] classImplementationMethodFunction file: ../lib/localDb line: N\n"
             "Запись [Запись таблицы [big] adr [0xADDR] ] adr [0xADDR] classImplementationMethodFunction file: "
             "../lib/localDb line: N\n"
             "9007199254740993 past 2^53\n"
             "9223372036854775807\n"
             "Запись таблицы [Mixed \"Q\" Goods] adr [0xADDR] classImplementationMethodFunction file: ../lib/localDb "
             "line: N\n"
             "Запись [Запись таблицы [Mixed \"Q\" Goods] adr [0xADDR] ] adr [0xADDR] classImplementationMethodFunction "
             "file: ../lib/localDb line: N\n"
             "[]\n"},
        {"a 1 MB text cell read whole",
         sourceConnected + "r = db.RECORDGET('notes'); r.SELECT(); r.NEXT(); ? STRINGLEN(r.body);"
                           " ? STRINGPARTRIGHT(r.body, 8);",
         connectLines +
             "Запись таблицы [notes] adr [0xADDR] classImplementationMethodFunction file: ../lib/localDb line: N\n"
             "Запись [Запись таблицы [notes] adr [0xADDR] ] adr [0xADDR] classImplementationMethodFunction file: "
             "../lib/localDb line: N\n"
             "1048576\n"
             "abcdefgh\n"},
        {"QUERYTOVALUETABLE",
         vtShow + sourceConnected +
             "t = CREATEOBJECT('VALUETABLE'); ? db.QUERYTOVALUETABLE('select id, name, qty from goods order by id', t);"
             " vtShow(t); ? db.QUERYTOVALUETABLE('select n from numbers where n > 496 order by n', t); vtShow(t);",
         connectLines + "ИСТИНА\n"
                        "ID|NAME|QTY|\n"
                        "СТРОКА:1|СТРОКА:Tea|СТРОКА:3|\n"
                        "СТРОКА:2|СТРОКА:O'Brien|СТРОКА:|\n"
                        "СТРОКА:3|СТРОКА:Кофе|СТРОКА:10|\n"
                        "ИСТИНА\n"
                        "N|\n"
                        "СТРОКА:498|\n"
                        "СТРОКА:500|\n"},
    };
    for (const programCase& c : cases) {
        engineData data(GetParam(), engineSchema);
        ASSERT_TRUE(data.ready());
        testDialogRecorder boxes;
        const scriptOutcome o = sourceProgramRun(c.program, data);
        EXPECT_TRUE(o.ok) << c.title;
        EXPECT_EQ(o.output, c.output) << c.title;
        EXPECT_TRUE(boxes.shown.empty()) << c.title;
    }
}

// A bare table name with capitals: every method of the database classes quotes names for the
// engine of its own connection (PostgreSQL folds an unquoted name to lower case).
TEST_P(dbEngines, methodsQuoteNamesForTheirConnectionsEngine)
{
    classesLoad();
    engineData data(GetParam(), "CREATE TABLE \"Stock\" (id $KEY, qty INTEGER); INSERT INTO \"Stock\" (qty) VALUES (4);");
    ASSERT_TRUE(data.ready());
    testDialogRecorder boxes;
    const scriptOutcome o =
        sourceProgramRun(sourceConnected + "r = db.RECORDGET('Stock'); ? r.SELECT(); ? r.NEXT(); ? r.qty;", data);
    EXPECT_TRUE(o.ok);
    EXPECT_EQ(o.output,
              connectLines +
                  "Запись таблицы [Stock] adr [0xADDR] classImplementationMethodFunction file: ../lib/localDb line: N\n"
                  "Запись [Запись таблицы [Stock] adr [0xADDR] ] adr [0xADDR] classImplementationMethodFunction file: "
                  "../lib/localDb line: N\n"
                  "ИСТИНА\n"
                  "ИСТИНА\n"
                  "4\n");
    EXPECT_TRUE(boxes.shown.empty());
}

// Paging by key reaches every row once in order, down and up, on both engines: a unique
// text key, two columns, 200 equal keys, NULL and empty text, numbers (9 before 10), and a
// WHERE condition; the oracle is the engine's own CLI with NULL first.
TEST_P(dbEngines, rowSourcePagingReachesEveryRowOnceInOrder)
{
    const std::string pagingSchema =
        "CREATE TABLE t (id $KEY, code TEXT, parentid INTEGER, grp INTEGER, opt TEXT, num INTEGER, flag INTEGER);"
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000)"
        " INSERT INTO t (id, code, parentid, grp, opt, num, flag) SELECT i, 'C' || CAST((i * 7919) % 10007 + 100000"
        " AS TEXT), i / 100, CASE WHEN i <= 200 THEN 5 ELSE i END, CASE WHEN i % 7 = 0 THEN NULL WHEN i % 11 = 0"
        " THEN '' ELSE 'o' || CAST(i % 500 + 1000 AS TEXT) END, i % 20, i % 3 FROM n;"
        "CREATE UNIQUE INDEX bycode ON t (code);"
        "CREATE UNIQUE INDEX byparent ON t (parentid, code);"
        "CREATE INDEX bygrp ON t (grp);"
        "CREATE INDEX byopt ON t (opt);"
        "CREATE INDEX bynum ON t (num);";
    engineData data(GetParam(), pagingSchema, QStringLiteral("pagingDesk"));
    ASSERT_TRUE(data.ready());
    const struct {
        std::u16string index;
        std::u16string where;
        std::string oracle;
    } cases[] = {
        {u"bycode", u"", "SELECT id FROM t ORDER BY code;"},
        {u"byparent", u"", "SELECT id FROM t ORDER BY parentid, code;"},
        {u"bygrp", u"", "SELECT id FROM t ORDER BY grp, id;"},
        {u"byopt", u"", "SELECT id FROM t ORDER BY opt NULLS FIRST, id;"},
        {u"bynum", u"", "SELECT id FROM t ORDER BY num, id;"},
        {u"bycode", u"t.flag = 1", "SELECT id FROM t WHERE flag = 1 ORDER BY code;"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(u8(c.index) + " " + u8(c.where));
        testDialogRecorder boxes;
        rowSourceTest::source_t source(data.connection(), {{u"t", u"t", u""}}, {{u"t.id", u""}},
                                       c.where.empty() ? rowSourceTest::texts{} : rowSourceTest::texts{c.where},
                                       c.index, {});
        ASSERT_TRUE(source.indexed());
        ASSERT_EQ(source.dataBufer->size(), 256u);
        source.fillFromKeyVal({});
        int fills = 1;
        const std::vector<QString> expected = rowSourceTest::idsOf(data.cli(c.oracle));
        std::vector<QString> sent;
        localDbStatementObserverSet([&sent](const QString& sql) { sent.push_back(sql); });
        source.fillFromKeyVal({});
        EXPECT_EQ(rowSourceTest::pagedDown(source, fills), expected);
        EXPECT_EQ(rowSourceTest::pagedUp(source, fills), expected);
        localDbStatementObserverSet(nullptr);
        EXPECT_TRUE(boxes.shown.empty()) << boxesText(boxes);
        // Each page follows an index: no statement sorts the rows it reads whole (a sort
        // of every row past the key made each page cost the table's size on the server).
        if (GetParam() != engine::postgresqlServer) continue;
        std::string explained = "SET enable_sort = off;";
        for (std::size_t i = 0; i < sent.size(); ++i)
            explained += "SELECT 'statement " + std::to_string(i) + "'; EXPLAIN " + sent[i].toStdString();
        const std::string plans = data.cli(explained);
        const std::size_t sorted = plans.find("->  Sort  (");
        if (sorted != std::string::npos) {
            const std::size_t mark = plans.rfind("statement ", sorted);
            const std::size_t i = std::stoul(plans.substr(mark + 10));
            ADD_FAILURE() << sent[i].toStdString() << "\n" << plans.substr(mark, sorted + 200 - mark);
        }
    }
}

namespace {

// "name TYPE len" of each column as the layer reads the table.
std::string fieldsShown(const std::u16string& connection, const std::u16string& table)
{
    std::string text;
    for (const localDbFieldDescription& fd : localDb::dbtFieldsDescriptionsGet(connection, table))
        text += u8(fd.name) + " " + u8(fd.sqlType) + " " + std::to_string(fd.sqlLen) + "; ";
    return text;
}

// Answers every box OK and keeps them.
struct boxesAnswered : localDialogRecorder {
    boxesAnswered() { onUnscripted = [](const localDialogRequest&) {}; }
};

} // namespace

// Making, copying, retyping and rebuilding tables on both engines: columns read back as
// declared, rows and indexes kept, and new rows numbered after the copied ids.
TEST_P(dbEngines, tablesMadeCopiedAndAlteredReadBackAsDeclared)
{
    engineData data(GetParam(), engineSchema + "CREATE INDEX goodsname ON goods (name);", QStringLiteral("alterDesk"));
    ASSERT_TRUE(data.ready());
    const std::u16string c = data.connection();
    boxesAnswered boxes;
    const std::vector<localDbFieldDescription> made = {
        {u"Title", u"CHAR(20)"}, {u"qty", u"INT"}, {u"price", u"NUMERIC(10,2)"}};
    ASSERT_TRUE(localDb::dbtCreate(c, u"Made Here", made));
    EXPECT_EQ(fieldsShown(c, u"Made Here"), "id  0; Title CHAR 20; qty INT 24; price NUMERIC 10; ");
    data.cli("INSERT INTO \"Made Here\" (\"Title\", qty) VALUES ('x', 5);");
    EXPECT_EQ(data.cli("SELECT id, \"Title\", qty FROM \"Made Here\";"), "1|x|5\n");

    ASSERT_TRUE(localDb::dbtCopy(c, u"goods", u"goods2"));
    data.cli("INSERT INTO goods2 (name) VALUES ('new');");
    EXPECT_EQ(data.cli("SELECT id, name FROM goods2 ORDER BY id;"), "1|Tea\n2|O'Brien\n3|Кофе\n4|new\n");

    ASSERT_TRUE(localDb::dbtColumnsChange(c, u"goods", {{u"qty", u"quantity", u"NUMERIC(12,3)"}}));
    EXPECT_EQ(fieldsShown(c, u"goods"), "id  0; name VARCHAR 50; price NUMERIC 10; quantity NUMERIC 12; ");
    EXPECT_EQ(data.cli("SELECT id, quantity FROM goods ORDER BY id;"), "1|3\n2|\n3|10\n");

    data.cli("DROP VIEW cheap;"); // PostgreSQL refuses to drop a table a view names (the rebuild rolls back)
    std::vector<localDbFieldDescription> fds = localDb::dbtFieldsDescriptionsGet(c, u"goods");
    fds.erase(fds.begin() + 2); // price
    ASSERT_TRUE(localDb::dbtAlter(c, u"goods", fds)) << boxesText(boxes);
    EXPECT_EQ(fieldsShown(c, u"goods"), "id  0; name VARCHAR 50; quantity NUMERIC 12; ");
    EXPECT_EQ(data.cli("SELECT id, name, quantity FROM goods ORDER BY id;"), "1|Tea|3\n2|O'Brien|\n3|Кофе|10\n");
    EXPECT_EQ(localDb::dbtGetIdxNames(c, u"goods"), std::vector<std::u16string>{u"goodsname"});
    data.cli("INSERT INTO goods (name) VALUES ('later');");
    EXPECT_EQ(data.cli("SELECT max(id) FROM goods;"), "4\n");
    EXPECT_EQ(boxesText(boxes).find("Unable"), std::string::npos) << boxesText(boxes);
}

// The older browse widget's pages on both engines: NULL keys first going forward and the
// bottom page read backwards ending with the largest keys, as the keyed row source orders.
TEST_P(dbEngines, olderPagingShowsNullKeysFirst)
{
    engineData data(GetParam(),
                    "CREATE TABLE t (id $KEY, code VARCHAR(10), title VARCHAR(10));"
                    "INSERT INTO t (id, code, title) VALUES (1, 'b', 'x'), (2, NULL, 'x'), (3, 'a', NULL),"
                    " (4, 'a', 'y'), (5, NULL, NULL), (6, 'b', NULL);",
                    QStringLiteral("olderDesk"));
    ASSERT_TRUE(data.ready());
    testDialogRecorder boxes;
    localDbOldPagingQueries q;
    q.connection = u"olderDesk";
    q.table = u"t";
    q.selectFields = {u"id"};
    q.keys =
        localDbOldPagingQueries::keysOf({u"code", u"title"}, localDb::dbtFieldsDescriptionsGet(u"olderDesk", u"t"));
    const std::vector<std::u16string> ids{u"id"};
    const struct {
        const char* title;
        localDbStatement statement;
        std::size_t idCell;
        std::uint32_t rows;
        bool atBack;
        const char* read;
    } cases[] = {
        {"from the first row", q.fromKeysStep({}, 0), 0, 100, true, "5 2 3 4 6 1"},
        {"after a first key", q.fromKeysStep({u"a", u"y"}, 0), 0, 100, true, "6 1"},
        {"within a first key", q.fromKeysStep({u"b", u""}, 1), 0, 100, true, "1"},
        {"the older first page", q.firstVariant(ids), 2, 100, true, "5 2 3 4 6 1"},
        {"an older step after a first key", q.fromKeysVersion01Step({u"a", u"y"}, 2, 0, ids), 2, 100, true, "6 1"},
        {"the bottom page", q.fromBottom(), 0, 3, false, "4 6 1"},
    };
    for (const auto& c : cases) {
        localDbOldPagingQueries page = q;
        page.rowsPerFetch = c.rows;
        std::vector<localDbOldPagingQueries::row_t> rows;
        ASSERT_TRUE(page.pageRead(c.statement, rows, c.atBack)) << c.title << boxesText(boxes);
        std::string read;
        for (const localDbOldPagingQueries::row_t& row : rows)
            read += (read.empty() ? "" : " ") + row.at(c.idCell).toStdString();
        EXPECT_EQ(read, c.read) << c.title << ": " << c.statement.shown().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(engine, dbEngines, testing::Values(engine::sqlite, engine::postgresqlServer), engineName);

namespace {

// A DATABASE object's CONNECT(text), then after, in a fresh context: the output.
struct connectOutcome {
    std::string output;
};

connectOutcome connectRun(const std::string& text, const std::string& after = "")
{
    std::unique_ptr<localContextUTF8> context = shellTest::contextNew();
    localReturnStateType state = localReturnStateOk;
    shellTest::coutCapture capture;
    localInterpretatorUTF8::textExec(
        state, shellTest::w("db = CREATEOBJECT('DATABASE'); ? db.CONNECT('" + text + "'); " + after), context.get());
    return {capture.str()};
}

} // namespace

// Refused connections: no server on the socket, a wrong password (from PGPASSWORD), a
// password in the text; each one box "Ошибка открытия базы" with the driver's words, CONNECT
// false, nothing run afterwards (the query and the table list fail), and the password in no
// box and no line.
TEST(connectServer, refusedConnectionsBehaveAsAFileThatDoesNotOpen)
{
    if (serverHost().empty()) GTEST_SKIP() << "no PostgreSQL test cluster (LOCAL_PG_HOST unset)";
    classesLoad();
    serverDatabase database;
    ASSERT_TRUE(database.created);
    const std::string secret = "wrong-secret-4711";
    const struct {
        const char* title;
        std::string text;
        const char* pgpassword; // null: unset
        const char* boxPart;
    } cases[] = {
        {"no server on the socket", "postgresql://lumra@%2Ftmp%2Flumra-no-such-server/x", nullptr, "No such file"},
        {"a wrong password", serverText(database.name, "lumrapw"), "wrong-secret-4711", "password authentication failed"},
        {"no password at all", serverText(database.name, "lumrapw"), nullptr, "password"},
        {"a password in the text",
         "postgresql://lumrapw:" + secret + "@" + serverText(database.name).substr(19), nullptr, "refused"},
    };
    for (const auto& c : cases) {
        if (c.pgpassword != nullptr) qputenv("PGPASSWORD", c.pgpassword);
        testDialogRecorder boxes;
        const connectOutcome o =
            connectRun(c.text, "t = CREATEOBJECT('VALUETABLE'); ? db.QUERYTOVALUETABLE('select 1', t); ? db.TABLES();");
        qunsetenv("PGPASSWORD");
        const std::string shown = boxesText(boxes);
        EXPECT_NE(o.output.find("ЛОЖЬ\nЛОЖЬ\n0\n"), std::string::npos) << c.title << o.output;
        EXPECT_NE(shown.find("Ошибка открытия базы"), std::string::npos) << c.title << shown;
        EXPECT_NE(shown.find(c.boxPart), std::string::npos) << c.title << shown;
        EXPECT_EQ(shown.find(secret), std::string::npos) << c.title;
        EXPECT_EQ(o.output.find(secret), std::string::npos) << c.title;
    }
    qputenv("PGPASSWORD", "pw-right-7Qx");
    testDialogRecorder boxes;
    const connectOutcome o = connectRun(serverText(database.name, "lumrapw"));
    qunsetenv("PGPASSWORD");
    EXPECT_NE(o.output.find("ИСТИНА\n"), std::string::npos) << o.output;
    EXPECT_TRUE(boxes.shown.empty()) << boxesText(boxes);
}

// A server connection whose session ended (the server restarted, an administrator ended it):
// the statement that meets it fails with its box, the next one opens the connection again.
TEST(connectServer, aLostSessionIsOpenedAgainByTheNextStatement)
{
    if (serverHost().empty()) GTEST_SKIP() << "no PostgreSQL test cluster (LOCAL_PG_HOST unset)";
    engineData data(engine::postgresqlServer, engineSchema, QStringLiteral("lostDesk"));
    ASSERT_TRUE(data.ready());
    QSqlDatabase db = QSqlDatabase::database(QStringLiteral("lostDesk"), false);
    ASSERT_TRUE(localDbConnection::serverOpen(db, QString::fromStdString(data.source()), QStringLiteral("t")));
    data.cli("SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE datname = current_database() AND pid <> "
             "pg_backend_pid()");
    testDialogRecorder boxes;
    QSqlQuery query;
    EXPECT_FALSE(localDb::dbQueryExec(u"lostDesk", u"select count(*) from goods", query));
    EXPECT_EQ(boxes.shown.size(), 1u) << boxesText(boxes);
    ASSERT_TRUE(localDb::dbQueryExec(u"lostDesk", u"select count(*) from goods", query));
    ASSERT_TRUE(query.next());
    EXPECT_EQ(query.value(0).toInt(), 3);
    EXPECT_EQ(boxes.shown.size(), 1u) << boxesText(boxes);
}
