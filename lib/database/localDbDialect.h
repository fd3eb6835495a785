// The dialect seam: what differs between the engines under the layer (the table list, the
// column and index reads, the row identity, name quoting, the key column and the types of new
// columns, the transaction's start, the manager's rows, the session's set-up). One instance
// per engine, chosen by the connection's driver: SQLite (QSQLITE) and PostgreSQL (QPSQL).
// GUI thread.
#pragma once
#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <map>
#include <string>
#include <vector>

#include "database/localDbSql.h"

class QSqlDriver;

class localDbDialect {
public:
    struct indexShape_t {
        bool unique = false;
        bool onExpression = false;
    };
    // One row of the manager's list of schema objects.
    struct schemaObject_t {
        QString type; // "table", "index", "view", "trigger"
        QString name;
        QString sql;
    };

    // What a rebuild of a table carries over: its columns, its indexes (their key columns,
    // cid -2 for an expression) and triggers with their SQL text, its key counter.
    struct indexKey_t {
        int cid = 0;
        QString name;
        bool desc = false;
        QString collation; // empty: the default
    };
    struct index_t {
        QString name;
        bool unique = false;
        bool partial = false;
        QString origin; // "c" made by CREATE INDEX, "u" and "pk" by constraints
        QString sql;
        std::vector<indexKey_t> keys;
        qlonglong created = 0; // indexes come back in the order they were made
    };
    struct trigger_t {
        QString name;
        QString sql;
    };
    struct tableShape_t {
        QStringList columns;
        std::vector<index_t> indexes;
        std::vector<trigger_t> triggers;
        QVariant sequence; // its key counter, when it has one

        bool hasColumn(const QString& name) const { return columns.contains(name, Qt::CaseInsensitive); }
    };

    virtual ~localDbDialect() = default;

    static const localDbDialect& sqlite();
    static const localDbDialect& postgresql();
    // By the connection's driver; SQLite for any driver that is not PostgreSQL's.
    static const localDbDialect& of(const QSqlDatabase& db);
    static const localDbDialect& of(const QSqlDriver* driver);
    // The dialect names are quoted for while statements are built on this thread: SQLite
    // unless a localDbDialectScope chose another.
    static const localDbDialect& current();

    // True for an engine reached through a server (no file).
    virtual bool server() const = 0;
    // A name part that goes into SQL without quotes.
    virtual bool plainNameIs(const std::u16string& word) const = 0;
    // After the driver opened db: checks that it is a database of this engine and sets the
    // session up; false with the error that tells why.
    virtual bool sessionStart(QSqlDatabase& db, QSqlError& error) const = 0;
    // Makes the connection see tables another connection changed (SQLite's schema cookie).
    virtual void schemaRefresh(const QSqlDatabase& db) const = 0;
    // The user tables, in the order they were made; no views, no system tables.
    virtual QStringList userTableNamesGet(const QSqlDatabase& db) const = 0;
    // No table, view, index or trigger holds the name in any letter case.
    virtual bool nameFree(const QSqlDatabase& db, const QString& name) const = 0;
    // Statements whose rows have the result column "name" (and "type", the declared type
    // text, for the columns): a table's columns, an index's key columns, a table's indexes.
    virtual localDbStatement columnsStatement(const std::u16string& table) const = 0;
    virtual localDbStatement indexColumnsStatement(const std::u16string& index) const = 0;
    virtual localDbStatement indexNamesStatement(const std::u16string& table) const = 0;
    // UNIQUE and expression flags of the table's indexes, read without boxes.
    virtual std::map<std::u16string, indexShape_t> indexShapesGet(const QSqlDatabase& db,
                                                                  const std::u16string& table) const = 0;
    // The columns that name one row for an update or delete: the primary key, else SQLite's
    // rowid; empty when the table has none.
    virtual std::vector<std::u16string> rowIdentityGet(const QSqlDatabase& db, const std::u16string& table) const = 0;
    // What follows "id " in a new table: the 64-bit key the database numbers itself.
    virtual QString keyColumnDeclaration() const = 0;
    // The type a new column is declared with, for the declared text the layer gives.
    virtual QString columnTypeDeclaration(const QString& declared) const = 0;
    // Statements run after a table was made with those (column name, declared type) pairs
    // (PostgreSQL keeps each declared text as the column's comment).
    virtual std::vector<localDbStatement> afterCreate(const std::u16string& table,
                                                      const std::vector<std::pair<std::u16string, QString>>& columns) const;
    // Makes the table's own numbering continue after the ids rows were copied in with.
    virtual void keySequenceCatchUp(const QSqlDatabase& db, const std::u16string& table) const;
    // The sort direction of a key column in the row searches: NULL first going forward. A
    // column that holds no NULL or a single value in the rows searched (the keys up to the
    // compared one) takes the plain direction, which an index's order serves.
    virtual QString orderDirection(bool forward, bool nullsPossible = true) const;
    // What follows a key column in an ascending ORDER BY so that NULL comes first (SQLite's
    // order; PostgreSQL sorts NULL last unless told); as above, only where NULLs are possible.
    virtual QString ascendingSuffix() const { return QString(); }
    // What follows a key column in a descending ORDER BY so that NULL comes last, as above.
    virtual QString descendingSuffix() const { return QString(); }
    // True when the layer's transaction tries a savepoint before BEGIN (PostgreSQL accepts
    // BEGIN inside a transaction with a warning; SQLite refuses it).
    virtual bool savepointFirst() const { return false; }
    // The manager's list: tables, indexes, views and triggers with their SQL text.
    virtual std::vector<schemaObject_t> schemaObjectsGet(const QSqlDatabase& db) const = 0;
    // What an error means where its text does not say it plainly (a lock wait that ran out),
    // put before the database's own text; empty for none.
    virtual QString errorExplain(const QSqlError&) const { return QString(); }
    // True when the error says the connection to the server is gone: the layer then closes
    // it, so that the next use opens it again.
    virtual bool connectionLost(const QSqlError&) const { return false; }
    // The shape of a table before a rebuild.
    virtual tableShape_t tableShapeRead(const QSqlDatabase& db, const std::u16string& table) const = 0;
    // The rebuilt table's key counter no lower than the old one, so that ids of deleted rows
    // are not given out again.
    virtual void sequenceKeep(const QSqlDatabase& db, const std::u16string& table, const QVariant& sequence) const = 0;
    // Renames the rebuilt table to the old name (dbtRename, its boxes).
    virtual bool rebuiltRename(const QSqlDatabase& db, const std::u16string& connection, const std::u16string& from,
                               const std::u16string& to) const = 0;
    // Gives the columns of newTypes (name, declared type) their new types, keeping the rows,
    // inside the caller's transaction; false with the reason.
    virtual bool columnsRetype(const QSqlDatabase& db, const std::u16string& connection, const std::u16string& table,
                               const std::vector<std::pair<QString, QString>>& newTypes, QString& reason) const = 0;
    // Foreign keys not enforced while a table is rebuilt: true when they were and must be
    // turned on again by foreignKeysResume; the first row that breaks one, as a reason.
    virtual bool foreignKeysSuspend(const QSqlDatabase&) const { return false; }
    virtual void foreignKeysResume(const QSqlDatabase&) const {}
    virtual QString foreignKeyViolation(const QSqlDatabase&) const { return QString(); }
    // True for a system table that is never listed (SQLite's sqlite_ tables).
    virtual bool systemTableIs(const QString& name) const = 0;
};

// Closes db when the error of its last statement says the server is gone.
void localDbConnectionLostCheck(QSqlDatabase& db, const QSqlError& error);

// Sets the dialect of db (or of the registered connection of that name) as the current one
// for its lifetime, and restores the one before.
class localDbDialectScope {
public:
    explicit localDbDialectScope(const QSqlDatabase& db);
    explicit localDbDialectScope(const QString& connection);
    explicit localDbDialectScope(const std::u16string& connection);
    ~localDbDialectScope();
    localDbDialectScope(const localDbDialectScope&) = delete;
    localDbDialectScope& operator=(const localDbDialectScope&) = delete;

private:
    const localDbDialect* before;
};

// letter-or-"_" { letter | digit | "_" }, digits ASCII (the shape both engines accept bare).
bool localDbWordIs(const std::u16string& word);
