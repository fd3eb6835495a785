// SQL text of the database layer: statements built twice, as sent (values as "?" bound
// in order) and as shown in boxes and traces (values as literals); values checked against
// their column types before binding; the layer's transaction. GUI thread.
#pragma once
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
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

class localDbStatement {
public:
    // SQL text that is the same sent and shown.
    localDbStatement& operator<<(const QString& text);
    // A table, column or index name through localDb::sqlName.
    localDbStatement& name(const std::u16string& name);
    // A value: "?" in the sent text, its literal in the shown one.
    localDbStatement& value(const localDbValue& value);
    // Another statement's text and values, appended.
    localDbStatement& operator<<(const localDbStatement& other);

    const QString& sent() const { return sentText; }
    const QString& shown() const { return shownText; }
    // The first value's refusal; empty when every value may be sent.
    const QString& refusal() const { return refusalText; }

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

// localDb::dbQueryExec for a built statement: the same boxes, showing the shown text.
bool localDbStatementExec(const std::u16string& connection, const localDbStatement& statement, QSqlQuery& query);

// Statements kept prepared by their sent text, for a caller that sends the same ones again
// and again (refills, searches): a kept statement is only bound and run. Queries are
// forward-only; the caller finishes each after reading, so no read transaction stays open.
class localDbPreparedStatements {
public:
    // As localDbStatementExec, on a kept query; null after the same boxes.
    QSqlQuery* exec(const std::u16string& connection, const localDbStatement& statement);

private:
    std::list<std::pair<QString, QSqlQuery>> kept; // most recently used first
};
// Installs a function that sees the shown text of every statement localDbStatementExec
// sends (the paging benchmark replays them through the sqlite3 CLI); empty for none.
void localDbStatementObserverSet(std::function<void(const QString&)> observer);

// The layer's transaction: a savepoint, so that it also nests in a caller's transaction.
// Holds the layer's boxes back until it ends; ending without commit rolls back.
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
};

// Runs one statement of the layer's own on db without any box; true when it ran.
bool localDbQuietExec(const QSqlDatabase& db, const QString& sql);
