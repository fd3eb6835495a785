// Rows of kept statements: read straight from SQLite they match the QSqlQuery read cell for
// cell (storage classes, encodings, bound values, failures), and a reopened connection
// prepares its statements afresh.
#include <gtest/gtest.h>

#include <QSqlError>

#include "database/localDbSql.h"
#include "support/dialogRecorder.h"
#include "support/sqliteFixture.h"

namespace {

// The column has no declared type, so SQLite stores each value as it is given and 2.0 is not
// turned into an integer. The list covers NULL, text with a zero character inside or not well
// formed, the limits of 64-bit integers, doubles and blobs. Row k has index k - 1 in the results.
const char* const valuesSql =
    "CREATE TABLE vals (k INTEGER PRIMARY KEY, v);"
    "INSERT INTO vals (v) VALUES (NULL), (''), ('abc'), ('Привет, мир'), ('😀'), ('a' || char(0) || 'b'),"
    " (char(55357)), (CAST(x'ff41' AS TEXT)), (0), (-9223372036854775808), (9223372036854775807), (1.5), (0.1),"
    " (2.0), (-0.0), (1e20), (1e-7), (1.7976931348623157e308), (x''), (x'00ff41'), (CAST('текст' AS BLOB));";

// QString's == treats null and empty text as equal, so the null state is kept and compared on its
// own. Without it a NULL read as empty text would pass unnoticed.
struct cell_t {
    QString text;
    bool null;
    bool operator==(const cell_t& o) const { return text == o.text && null == o.null; }
};

// The flag direct records which way the rows were really read, so a test can tell that both ways
// were used and not one of them twice. With ran false the statement failed and there are no rows.
struct read_t {
    std::vector<std::vector<cell_t>> rows;
    bool direct = false;
    bool ran = false;
};

// Runs the statement on a fresh set of kept statements and reads every row.
read_t readAll(const sqliteFixture& db, const localDbStatement& statement, bool direct)
{
    localDbPreparedStatements kept;
    kept.directReadSet(direct);
    read_t read;
    // A null pointer means the statement failed. Otherwise the rows belong to the kept statements
    // and are not deleted here; they must be used before kept goes out of scope.
    localDbRows* rows = kept.exec(db.connection(), statement);
    if (rows == nullptr) return read;
    read.ran = true;
    read.direct = rows->direct();
    // The loop also ends when a later row fails, so the rows read may be fewer than the statement
    // would give.
    while (rows->next()) {
        std::vector<cell_t> row;
        for (int i = 0; i < rows->columnCount(); ++i) row.push_back({rows->text(i), rows->text(i).isNull()});
        read.rows.push_back(row);
    }
    rows->finish();
    return read;
}

localDbStatement plain(const QString& sql)
{
    localDbStatement s;
    s << sql;
    return s;
}

std::vector<std::pair<std::u16string, std::u16string>> boxesOf(const testDialogRecorder& boxes)
{
    std::vector<std::pair<std::u16string, std::u16string>> shown;
    for (const localDialogRequest& r : boxes.shown) shown.emplace_back(r.title, r.text);
    return shown;
}

} // namespace

TEST(localDbRows, directReadMatchesQtReadInBothEncodings)
{
    for (const char* encoding : {"UTF-8", "UTF-16le"}) {
        SCOPED_TRACE(encoding);
        sqliteFixture db(std::string("PRAGMA encoding='") + encoding + "';" + valuesSql);
        const localDbStatement all = plain(QStringLiteral("select v, typeof(v), k from vals order by k"));
        const read_t direct = readAll(db, all, true);
        const read_t qt = readAll(db, all, false);
        EXPECT_TRUE(direct.direct);
        EXPECT_FALSE(qt.direct);
        // The count is asserted first because the checks below index into the rows, and two empty
        // results would also be equal.
        ASSERT_EQ(direct.rows.size(), 21u);
        EXPECT_EQ(direct.rows, qt.rows);
        EXPECT_TRUE(direct.rows[0][0].null);                              // NULL
        EXPECT_FALSE(direct.rows[1][0].null);                             // empty text is no NULL
        EXPECT_EQ(direct.rows[3][0].text, QStringLiteral("Привет, мир")); // non-ASCII text
        EXPECT_EQ(direct.rows[15][0].text, QStringLiteral("1e+20"));
    }
}

TEST(localDbRows, boundValuesMatchQtBinding)
{
    sqliteFixture db(valuesSql);
    // Null and empty text stand next to each other because they must reach SQLite as different
    // values, and the text "9" must stay text and not become a number.
    const QVariant values[] = {QVariant(),
                               QVariant(qlonglong(-7)),
                               QVariant(1.5),
                               QVariant(QString()),
                               QVariant(QStringLiteral("")),
                               QVariant(QStringLiteral("О'к")),
                               QVariant(QStringLiteral("9"))};
    // Each way reads a statement of its own: a read may not change the values the other binds.
    auto statementOf = [](const QVariant& v) {
        // The literal is only for showing the statement, so a fixed x does: were it sent in place
        // of the bound value, the typeof column would give it away. The value is used three times,
        // as a result, for its type and in a comparison with the table's values.
        localDbValue value;
        value.bound = v;
        value.literal = QStringLiteral("x");
        localDbStatement s;
        s << QStringLiteral("select ");
        s.value(value) << QStringLiteral(", typeof(");
        s.value(value) << QStringLiteral("), (select count(*) from vals where v < ");
        s.value(value) << QStringLiteral(")");
        return s;
    };
    for (const QVariant& v : values) {
        SCOPED_TRACE(v.toString().toStdString());
        const read_t direct = readAll(db, statementOf(v), true);
        const read_t qt = readAll(db, statementOf(v), false);
        EXPECT_TRUE(direct.direct);
        EXPECT_EQ(direct.rows, qt.rows);
    }
    // A null text is NULL, an empty one text, either way.
    for (bool direct : {true, false}) {
        // Column 1 is the typeof result, which names the type that SQLite received.
        EXPECT_EQ(readAll(db, statementOf(QVariant(QString())), direct).rows.at(0).at(1).text, QStringLiteral("null"));
        EXPECT_EQ(readAll(db, statementOf(QVariant(QStringLiteral(""))), direct).rows.at(0).at(1).text,
                  QStringLiteral("text"));
    }
}

TEST(localDbRows, failuresReadAsThroughQt)
{
    sqliteFixture db(valuesSql);
    // The first row fails: Qt runs it again and the same box tells why.
    const localDbStatement first = plain(QStringLiteral("select abs(-9223372036854775808)"));
    // Each way gets its own recorder, made just before the read, so that the boxes of the two can
    // be compared.
    testDialogRecorder directBoxes;
    EXPECT_FALSE(readAll(db, first, true).ran);
    testDialogRecorder qtBoxes;
    EXPECT_FALSE(readAll(db, first, false).ran);
    ASSERT_EQ(directBoxes.shown.size(), 1u);
    EXPECT_EQ(boxesOf(directBoxes), boxesOf(qtBoxes));
    // A later row fails: the rows before it are read, no box.
    const localDbStatement later =
        plain(QStringLiteral("select case when k = 3 then abs(-9223372036854775808) else k end from vals order by k"));
    testDialogRecorder none;
    const read_t direct = readAll(db, later, true);
    // Rows 1 and 2 are read and row 3 fails, which ends the reading as if there were no more rows.
    EXPECT_EQ(direct.rows.size(), 2u);
    EXPECT_EQ(direct.rows, readAll(db, later, false).rows);
    EXPECT_TRUE(none.shown.empty());
}

TEST(localDbRows, reopenedConnectionPreparesAfresh)
{
    sqliteFixture db(valuesSql);
    // Both fixtures are open at once, so the second needs a connection name of its own. Its table
    // has the same shape with another value at k = 1, which shows the file a cell was read from.
    sqliteFixture other("CREATE TABLE vals (k INTEGER PRIMARY KEY, v); INSERT INTO vals VALUES (1, 'other');",
                        QStringLiteral("dbOther"));
    testDialogRecorder boxes;
    localDbPreparedStatements kept;
    localDbValue one;
    one.bound = qlonglong(1);
    one.literal = QStringLiteral("1");
    localDbStatement s;
    s << QStringLiteral("select v from vals where k = ");
    s.value(one);
    // The statement is the same at both calls, so the second one could find the kept statement of
    // the first. A failed statement or a missing row gives "none", which can't be mistaken for the
    // NULL expected at first.
    auto firstCell = [&]() {
        localDbRows* rows = kept.exec(db.connection(), s);
        const QString cell = rows != nullptr && rows->next() ? rows->text(0) : QStringLiteral("none");
        if (rows != nullptr) rows->finish();
        return cell;
    };
    EXPECT_TRUE(firstCell().isNull());
    QSqlDatabase connection = QSqlDatabase::database(db.connectionQt(), false);
    // SQLite refuses to close a connection while prepared statements on it remain, so the kept
    // ones have to be released by then.
    connection.close();
    EXPECT_FALSE(connection.lastError().isValid()); // the kept statements did not hold the file open
    // The connection keeps its name and gets another file. The next read must therefore notice the
    // reopening, because neither the name nor the statement's text has changed.
    connection.setDatabaseName(QString::fromStdString(other.path));
    ASSERT_TRUE(connection.open());
    EXPECT_EQ(firstCell(), QStringLiteral("other"));
    EXPECT_TRUE(boxes.shown.empty());
}
