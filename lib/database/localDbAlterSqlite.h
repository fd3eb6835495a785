// SQLite's side of rebuilding a table, for the SQLite dialect (localDbAlterSqlite.cpp).
#pragma once
#include <QSqlDatabase>
#include <QString>
#include <string>
#include <utility>
#include <vector>

#include "database/localDbDialect.h"

namespace localDbAlterSqlite {

// Declares the steps of an SQLite table rebuild: reading a table's shape, setting its sequence,
// renaming, retyping columns, and suspending, resuming and checking foreign keys. The caller
// passes an open handle to each step. rename and columnsRetype also take the connection's name,
// and columnsRetype has a reason text to fill.
localDbDialect::tableShape_t tableShapeRead(const QSqlDatabase& db, const std::u16string& table);
void sequenceSet(const QSqlDatabase& db, const std::u16string& table, const QVariant& sequence);
bool rename(const QSqlDatabase& db, const std::u16string& connection, const std::u16string& from,
            const std::u16string& to);
bool columnsRetype(const QSqlDatabase& db, const std::u16string& connection, const std::u16string& table,
                   const std::vector<std::pair<QString, QString>>& newTypes, QString& reason);
bool foreignKeysSuspend(const QSqlDatabase& db);
void foreignKeysResume(const QSqlDatabase& db);
QString foreignKeyCheck(const QSqlDatabase& db);

} // namespace localDbAlterSqlite
