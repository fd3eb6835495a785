// SQL text of the database layer: statements built twice, as sent (values as "?" bound
// in order) and as shown in boxes and traces (values as literals); values checked against
// their column types before binding; the layer's transaction. GUI thread.
#pragma once
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <functional>
#include <list>
#include <string>

#include "database/localDb.h"
#include "database/localDbMessages.h"

// One value ready for binding: what is bound, how statements show it, or why it is refused.
struct localDbValue {
    QVariant bound;
    QString literal;
    QString refusal; // empty when the value may be sent

    // CHAR text; INT, INTEGER and NUME whole numbers; NUMERIC and unkn numbers; a null value
    // or an empty number NULL; any other type refused.
    static localDbValue ofField(const localDb::fieldValue_t& field);
    // CHAR text; INT and INTEGER whole numbers; NUME and NUMERIC numbers rounded to dec when
    // dec > 0; an empty number NULL; any other type refused.
    static localDbValue ofDescription(const localDbFieldDescription& field);
};

// Why SQL text may not be sent (it holds U+0000, where SQLite would cut it), or empty.
QString localDbTextRefusal(const QString& text);

class localDbStatement {
public:
    // SQL text that is the same sent and shown; text holding U+0000 refuses the statement.
    localDbStatement& operator<<(const QString& text);
    // A table, column or index name through localDb::sqlName.
    localDbStatement& name(const std::u16string& name);
    // A value: "?" in the sent text, its literal in the shown one.
    localDbStatement& value(const localDbValue& value);
    // Another statement's text and values, appended.
    localDbStatement& operator<<(const localDbStatement& other);

    const QString& sent() const { return sentText; }
    const QString& shown() const { return shownText; }
    // The first refusal of a value or a text; empty when the statement may be sent.
    const QString& refusal() const { return refusalText; }
    // The values in order, as bound.
    const QVariantList& boundValues() const { return values; }

    // Runs on query (its connection): plain exec without values, else prepared and bound.
    // False when a value was refused (nothing sent) or the statement failed.
    bool run(QSqlQuery& query) const;
    // Binds the values by position to a query already prepared with sent() and runs it.
    bool rerun(QSqlQuery& query) const;

private:
    QString sentText;
    QString shownText;
    QVariantList values;
    QString refusalText;
};

// localDb::dbQueryExec for a built statement: the same boxes, showing the shown text. A
// forward-only query reads its rows once, without keeping them.
bool localDbStatementExec(const std::u16string& connection, const localDbStatement& statement, QSqlQuery& query,
                          bool forwardOnly = false);

struct sqlite3_stmt;

// A value's storage class as SQLite keeps it.
enum class localDbStorage { null, integer, real, text, blob };

// The names of the query's result columns as SQLite gives them (Qt's driver drops every
// double quote from a field name, so that "c""q" reads as cq); Qt's field names when the
// driver's statement cannot be reached.
QStringList localDbColumnNamesGet(const QSqlQuery& query);

// The rows of a statement being read. A statement of localDbPreparedStatements is read
// straight from the SQLite statement Qt prepared, when Qt's driver runs on the same SQLite
// library as this program; any other query through QSqlQuery. Both read the same cells.
class localDbRows {
public:
    explicit localDbRows(QSqlQuery& query);

    // The next row; false after the last (or when SQLite fails on a later row, as Qt does).
    bool next();
    int columnCount() const { return columns; }
    // True while the rows are read straight from SQLite.
    bool direct() const { return statement != nullptr; }
    // A cell as QVariant::toString of the Qt read writes it, text never null, a BLOB as its
    // bytes in hexadecimal (upper case); NULL a null QString.
    QString text(int column) const;
    // A cell's storage class, and a BLOB cell's bytes.
    localDbStorage storage(int column) const;
    QByteArray bytes(int column) const;
    // A value Qt read, as text() writes it.
    static QString cellText(const QVariant& value);
    // A BLOB as the grids show it: its size, never its bytes as text.
    static QString blobShown(qsizetype size);
    // Ends the read: the statement is reset, so that no read transaction stays open.
    void finish();

private:
    friend class localDbPreparedStatements;
    // Binds the values on the SQLite statement behind the query and steps to the first row;
    // false, with nothing run, when the query must run through Qt: not SQLite's own library,
    // not read-only, values of other types or count, or a failure Qt then reports.
    bool directStart(const localDbStatement& statement);
    // Runs the statement through Qt and reads its rows through QSqlQuery.
    bool qtRun(const localDbStatement& statement);
    void qtStart();

    QSqlQuery* query;
    sqlite3_stmt* statement = nullptr; // set while read directly
    int columns = 0;
    bool rowPending = false; // the first row, stepped when the statement ran, not yet handed out
    bool rowsEnded = false;
    bool utf8 = false;                  // the database's text is UTF-8
    sqlite3_stmt* encodingOf = nullptr; // the statement utf8 was read for
};

// Statements kept prepared by their sent text, for a caller that sends the same ones again
// and again (refills, searches): a kept statement is only bound and run. Queries are
// forward-only; the caller finishes each read, so no read transaction stays open.
class localDbPreparedStatements {
public:
    // As localDbStatementExec, on a kept statement; its rows, or null after the same boxes.
    // The rows stay valid until the next exec.
    localDbRows* exec(const std::u16string& connection, const localDbStatement& statement);
    // Off: every statement is read through QSqlQuery (tests compare the two reads).
    void directReadSet(bool on) { directRead = on; }

private:
    struct kept_t {
        QString sent;
        QSqlQuery query;
        localDbRows rows;
        kept_t(const QString& text, const QSqlDatabase& db) : sent(text), query(db), rows(query) {}
    };
    std::list<kept_t> kept; // most recently used first
    bool directRead = true;
};
// Installs a function that sees the shown text of every statement localDbStatementExec
// sends (the paging benchmark replays them through the sqlite3 CLI); empty for none.
void localDbStatementObserverSet(std::function<void(const QString&)> observer);

// The layer's transaction: its own when none is open (a rollback then leaves the file's
// bytes as they were), else a savepoint inside the caller's. Holds the layer's boxes back
// until it ends; ending without commit rolls back.
class localDbTransaction {
public:
    explicit localDbTransaction(const QSqlDatabase& db);
    ~localDbTransaction();
    localDbTransaction(const localDbTransaction&) = delete;
    localDbTransaction& operator=(const localDbTransaction&) = delete;

    // False when the savepoint could not be set: failureShow then tells why.
    bool begun() const { return open; }
    // Commits; a commit that fails rolls back and shows a critical box titled title. True when
    // committed. The held boxes follow.
    bool commit(const QString& title);
    void rollback();
    // The critical box of a transaction that could not begin.
    void failureShow(const QString& title) const;

private:
    QSqlDatabase db;
    localDbBoxHold hold;
    localDbErrors errors;
    bool open = false;
    bool outermost = false; // begun by BEGIN, not by a savepoint
};

// Runs one statement of the layer's own on db without any box; true when it ran.
bool localDbQuietExec(const QSqlDatabase& db, const QString& sql);
