// QUERYTOVALUETABLE: one statement of a script run on a DATABASE's connection, its first
// 100 rows as texts in a value table, or a failure box and the six-row error table.
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include "base/localString.h"
#include "database/localDataBase.h"
#include "database/localDbConnection.h"
#include "database/localDbMessages.h"
#include "database/localDbSql.h"
#include "values/localValueTable.h"

namespace {

const unsigned rowsLimit = 100;

void cellSet(localValueTable* table, unsigned row, unsigned column, const QString& text)
{
    localValueDescription value;
    value.setValString(text.toStdU16String());
    table->setValueByIdx(row, column, value);
}

// A result column's name: the field name trimmed of tabs, line feeds and spaces, else
// "field" and its position from 1.
std::u16string columnNameGet(const QString& fieldName, int position)
{
    const std::u16string trimmed = localString::trimL(localString::trimR(fieldName.toStdU16String()));
    if (!trimmed.empty()) return trimmed;
    return u"field" + QString::number(position + 1).toStdU16String();
}

// The two columns Type and Text and one row per error piece; the first row's text stays 0.
void errorTableFill(localValueTable* table, const QString& sql, const localDbErrors& e)
{
    table->columnAdd(u"Type");
    table->columnAdd(u"Text");
    const struct {
        const char* type;
        const QString* text;
    } rows[] = {
        {"Unable to execute query", nullptr},           {"SQL : ", &sql},
        {"Db databaseText: ", &e.dbDatabaseText},       {"Db driverText: ", &e.dbDriverText},
        {"Query databaseText: ", &e.queryDatabaseText}, {"Query  driverText: ", &e.queryDriverText},
    };
    for (const auto& r : rows) {
        const unsigned row = table->rowNew(0) - 1;
        cellSet(table, row, 0, QString::fromUtf8(r.type));
        if (r.text != nullptr) cellSet(table, row, 1, *r.text);
    }
}

void failureShow(const QString& sql, const localDbErrors& e)
{
    localDbBox::critical(QStringLiteral("queryExecToValueTable"),
                         localDbMessage::headLf("queryExecToValueTable", __LINE__) +
                             QStringLiteral("Unable to execute query \n") + QStringLiteral("SQL : '") + sql +
                             QStringLiteral("'\n\n") + localDbMessage::errorLines(e) + QStringLiteral("\n"));
}

// The box and the error table of a statement that did not run; false.
bool failed(localValueTable* table, const QString& sql, const localDbErrors& errors)
{
    failureShow(sql, errors);
    errorTableFill(table, sql, errors);
    return false;
}

} // namespace

// The table is emptied (rows, then columns; the current row kept); columns are made from the
// first row, so a statement without rows leaves none. The query is forward-only and read to
// the 101st row at most. A connection without an open file, or text holding U+0000, runs
// nothing and fails as a failed statement does.
bool localDataBase::queryExecToValueTable(localValueTable* table, const std::u16string& sql)
{
    table->rows.clear();
    table->columns.clear();
    const QString text = QString::fromStdU16String(sql);
    localDbStatement statement;
    statement << text;
    if (!connectionOpen())
        return failed(table, text, localDbErrors::refused(connection, QStringLiteral("No database file is open")));
    localDbConnection::schemaRefresh(connection);
    QSqlQuery query(connection);
    query.setForwardOnly(true);
    if (!statement.run(query))
        return failed(table, text,
                      statement.refusal().isEmpty() ? localDbErrors::of(connection, query)
                                                    : localDbErrors::refused(connection, statement.refusal()));
    unsigned taken = 0;
    while (query.next() && taken < rowsLimit) {
        const QSqlRecord record = query.record();
        if (taken == 0)
            for (int i = 0; i < record.count(); ++i) table->columnAdd(columnNameGet(record.fieldName(i), i));
        ++taken;
        const unsigned row = table->rowNew(0) - 1;
        for (int i = 0; i < record.count(); ++i)
            cellSet(table, row, static_cast<unsigned>(i), localDbRows::cellText(query.value(i))); // a BLOB in hexadecimal
    }
    return true;
}
