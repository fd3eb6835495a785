// Reading the rows of a statement: through QSqlQuery, or straight from the SQLite statement
// Qt prepared when the driver runs on this program's SQLite library, cell for cell the same.
#include <QLocale>
#include <QSqlDriver>
#include <QSqlRecord>
#include <QSqlResult>
#include <dlfcn.h>
#include <map>
#include <sqlite3.h>

#include "database/localDbProgress.h"
#include "database/localDbSql.h"

namespace {

// True when the SQLite library the driver's plugin calls is the one linked here, so that
// its handles may be used with these calls: the plugin's own sqlite3_step is ours.
bool sameSqliteLibrary(const QSqlDriver* driver)
{
    // Keyed by the driver's meta object, so the library lookup below is done once for each driver
    // class and a negative answer is remembered too.
    static std::map<const QMetaObject*, bool> known; // one entry a driver class
    const QMetaObject* meta = driver->metaObject();
    const auto found = known.find(meta);
    if (found != known.end()) return found->second;
    bool same = false;
    Dl_info plugin;
    // The meta object's address lies in the binary that defines the driver class, which is how
    // dladdr finds the plugin's file. RTLD_NOLOAD only yields a handle to what is loaded already;
    // dlclose gives back that one reference and doesn't unload a plugin in use.
    if (dladdr(meta, &plugin) != 0 && plugin.dli_fname != nullptr) {
        if (void* module = dlopen(plugin.dli_fname, RTLD_LAZY | RTLD_NOLOAD)) {
            // Two copies of SQLite in one process have separate code and global state, and a
            // handle made by one must not reach the other. Equal function addresses show that
            // there is one copy; a missing symbol or another address sends reading through Qt.
            same = dlsym(module, "sqlite3_step") == reinterpret_cast<void*>(&sqlite3_step);
            dlclose(module);
        }
    }
    known.emplace(meta, same);
    return same;
}

// The SQLite statement behind a query Qt prepared; null when the driver is no SQLite of
// this library or the statement is gone (the connection was closed).
sqlite3_stmt* sqliteStatementOf(const QSqlQuery& query)
{
    const QSqlDriver* driver = query.driver();
    if (driver == nullptr || query.result() == nullptr) return nullptr;
    const QVariant db = driver->handle();
    const QVariant statement = query.result()->handle();
    // The type name is compared before the cast, because the QVariant holds a raw pointer whose
    // type depends on the driver; casting another driver's handle would read foreign memory.
    if (!db.isValid() || qstrcmp(db.typeName(), "sqlite3*") != 0) return nullptr;
    if (!statement.isValid() || qstrcmp(statement.typeName(), "sqlite3_stmt*") != 0) return nullptr;
    sqlite3_stmt* stmt = *static_cast<sqlite3_stmt* const*>(statement.constData());
    if (stmt == nullptr || !sameSqliteLibrary(driver)) return nullptr;
    return stmt;
}

// One check serves the whole program, not one per connection: setting it for a second connection
// replaces the check that the first one calls, and null silences it for both.
bool (*progressCheck)() = nullptr; // the check of localDbProgressCheckSet, GUI thread

// SQLite interrupts the running statement when this returns anything but 0. With the check removed
// it returns 0, so a handler still installed on another connection lets statements go on.
int progressCall(void*) { return progressCheck != nullptr && progressCheck() ? 1 : 0; }

} // namespace

bool localDbProgressCheckSet(const QSqlDatabase& db, bool (*check)())
{
    const QSqlDriver* driver = db.driver();
    if (driver == nullptr) return false;
    const QVariant handle = driver->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0 || !sameSqliteLibrary(driver)) return false;
    sqlite3* connection = *static_cast<sqlite3* const*>(handle.constData());
    if (connection == nullptr) return false;
    progressCheck = check;
    constexpr int steps = 10000; // a fraction of a millisecond between calls
    // The count is in SQLite's virtual machine instructions, not rows, so a long scan that yields
    // no row is interrupted as well. A count of 0 with a null callback removes the handler.
    sqlite3_progress_handler(connection, check != nullptr ? steps : 0, check != nullptr ? progressCall : nullptr, nullptr);
    return true;
}

QStringList localDbColumnNamesGet(const QSqlQuery& query)
{
    QStringList names;
    const QSqlRecord record = query.record();
    sqlite3_stmt* stmt = sqliteStatementOf(query);
    // SQLite's own names keep the quotes that Qt strips, so MAX("price") stays as written. They
    // are used only if both sides count the same columns; otherwise index i might mean different
    // columns, and Qt's names are taken.
    const bool real = stmt != nullptr && sqlite3_column_count(stmt) == record.count();
    for (int i = 0; i < record.count(); ++i) {
        const void* name = real ? sqlite3_column_name16(stmt, i) : nullptr;
        names.append(name != nullptr ? QString::fromUtf16(static_cast<const char16_t*>(name)) : record.fieldName(i));
    }
    return names;
}

namespace {

// Binds one value as Qt's driver binds it (null texts and byte arrays as NULL); false for a
// type it would bind otherwise.
bool valueBind(sqlite3_stmt* stmt, int at, const QVariant& value)
{
    int result = SQLITE_OK;
    switch (value.typeId()) {
    case QMetaType::UnknownType: result = sqlite3_bind_null(stmt, at); break;
    case QMetaType::LongLong: result = sqlite3_bind_int64(stmt, at, value.toLongLong()); break;
    case QMetaType::Double: result = sqlite3_bind_double(stmt, at, value.toDouble()); break;
    case QMetaType::QByteArray: {
        const QByteArray* blob = static_cast<const QByteArray*>(value.constData());
        // SQLITE_TRANSIENT makes SQLite copy the bytes during the call, so the blob need not
        // outlive it.
        result = sqlite3_bind_blob64(stmt, at, blob->constData(), static_cast<sqlite3_uint64>(blob->size()),
                                     SQLITE_TRANSIENT);
        break;
    }
    case QMetaType::QString: {
        const QString* text = static_cast<const QString*>(value.constData());
        if (value.isNull() || text->isNull())
            result = sqlite3_bind_null(stmt, at);
        else
            result = sqlite3_bind_text16(stmt, at, text->utf16(), static_cast<int>(text->size() * 2), SQLITE_STATIC);
        break;
    }
    // Reported as not bindable instead of guessed at: directStart then gives up, and the statement
    // is run through Qt, which has its own conversion for such types.
    default: return false;
    }
    return result == SQLITE_OK;
}

bool utf8Database(sqlite3* db)
{
    sqlite3_stmt* pragma = nullptr;
    bool utf8 = false;
    if (sqlite3_prepare_v2(db, "PRAGMA encoding", -1, &pragma, nullptr) == SQLITE_OK &&
        sqlite3_step(pragma) == SQLITE_ROW)
        utf8 = qstrcmp(reinterpret_cast<const char*>(sqlite3_column_text(pragma, 0)), "UTF-8") == 0;
    sqlite3_finalize(pragma);
    return utf8;
}

bool asciiIs(const unsigned char* bytes, int size)
{
    // Gathers the bits of all bytes and tests once: 0x41 and 0x42 give 0x43, below 0x80, while one
    // byte 0xC3 sets the top bit for the whole result. Zero bytes count as ASCII.
    unsigned char any = 0;
    for (int i = 0; i < size; ++i) any |= bytes[i];
    return any < 0x80;
}

// A null QString stands for SQL NULL in the cell texts, so an empty value must be turned into a
// non-null empty string to remain distinct from it.
QString nonNull(QString text) { return text.isNull() ? QStringLiteral("") : text; }

} // namespace

// The text of a cell read through Qt. It has to agree with text(), which does the same from the
// SQLite statement: NULL as a null string, whole numbers in decimal, blobs as upper-case hex, so
// the bytes 0A FF read "0AFF".
QString localDbRows::cellText(const QVariant& value)
{
    if (value.isNull()) return QString();
    switch (value.typeId()) {
    case QMetaType::QString: return nonNull(*static_cast<const QString*>(value.constData()));
    case QMetaType::LongLong: return QString::number(*static_cast<const qlonglong*>(value.constData()));
    case QMetaType::QByteArray:
        return nonNull(QString::fromLatin1(static_cast<const QByteArray*>(value.constData())->toHex().toUpper()));
    default: return nonNull(value.toString());
    }
}

QString localDbRows::blobShown(qsizetype size)
{
    return QStringLiteral("[BLOB: ") + QString::number(size) + QStringLiteral(" bytes]");
}

localDbStorage localDbRows::storage(int column) const
{
    if (statement == nullptr) {
        const QVariant value = query->value(column);
        if (value.isNull()) return localDbStorage::null;
        switch (value.typeId()) {
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::UInt:
        case QMetaType::ULongLong: return localDbStorage::integer;
        case QMetaType::Double: return localDbStorage::real;
        case QMetaType::QByteArray: return localDbStorage::blob;
        default: return localDbStorage::text;
        }
    }
    switch (sqlite3_column_type(statement, column)) {
    case SQLITE_NULL: return localDbStorage::null;
    case SQLITE_INTEGER: return localDbStorage::integer;
    case SQLITE_FLOAT: return localDbStorage::real;
    case SQLITE_BLOB: return localDbStorage::blob;
    default: return localDbStorage::text;
    }
}

QByteArray localDbRows::bytes(int column) const
{
    if (statement == nullptr) return query->value(column).toByteArray();
    // The blob is fetched before its size, the order SQLite asks for, since fetching may convert
    // the value. The pointer is valid only until the next step or reset, hence the copy into the
    // QByteArray.
    const void* blob = sqlite3_column_blob(statement, column);
    return QByteArray(static_cast<const char*>(blob), sqlite3_column_bytes(statement, column));
}

// Keeps a pointer to the caller's query, which must therefore outlive this object.
localDbRows::localDbRows(QSqlQuery& q) : query(&q) { qtStart(); }

void localDbRows::qtStart()
{
    // A null statement is the switch that sends next, text, bytes, storage and finish through Qt.
    // It is cleared together with both row flags, so nothing of an earlier direct run remains.
    statement = nullptr;
    rowPending = false;
    rowsEnded = false;
    columns = query->record().count(); // once: a record per row costs more than the row
}

bool localDbRows::qtRun(const localDbStatement& sent)
{
    if (!sent.rerun(*query)) return false;
    qtStart();
    return true;
}

// Tries to run the prepared statement directly in SQLite. False leaves statement null, and the
// caller is expected to follow with qtRun, as localDbPreparedStatements::exec does; no error is
// shown from here.
bool localDbRows::directStart(const localDbStatement& sent)
{
    statement = nullptr;
    if (!sent.refusal().isEmpty()) return false;
    sqlite3_stmt* stmt = sqliteStatementOf(*query);
    const QVariantList& values = sent.boundValues();
    // Statements that write are left to Qt, as is one whose number of parameters differs from the
    // values given, since binding by position would then leave a gap or run past the end.
    if (stmt == nullptr || sqlite3_stmt_readonly(stmt) == 0 || sqlite3_bind_parameter_count(stmt) != values.size())
        return false;
    if (stmt != encodingOf) {
        utf8 = utf8Database(sqlite3_db_handle(stmt));
        encodingOf = stmt;
    }
    // SQLite refuses to bind to a statement that has been stepped and not reset, so the reset has
    // to come before the values.
    sqlite3_reset(stmt);
    for (int i = 0; i < values.size(); ++i)
        if (!valueBind(stmt, i + 1, values[i])) return false;
    // The first step is taken here so that a failure at the start can still fall back to Qt. The
    // row it yields is not lost: rowPending makes the first next() hand it out without stepping
    // again.
    const int first = sqlite3_step(stmt);
    if (first != SQLITE_ROW && first != SQLITE_DONE) {
        sqlite3_reset(stmt); // Qt runs it again and reports what fails
        return false;
    }
    statement = stmt;
    rowPending = first == SQLITE_ROW;
    rowsEnded = !rowPending;
    columns = sqlite3_column_count(stmt);
    return true;
}

bool localDbRows::next()
{
    if (statement == nullptr) return query->next();
    // After directStart found a row, the first call returns true without a step and later calls
    // step. Once the rows have ended it keeps returning false; stepping again after the reset
    // would restart the statement from its first row.
    if (rowPending || rowsEnded) {
        rowPending = false;
        return !rowsEnded;
    }
    if (sqlite3_step(statement) == SQLITE_ROW) return true;
    sqlite3_reset(statement); // done, or failed on a later row: reading ends there, as in Qt
    rowsEnded = true;
    return false;
}

QString localDbRows::text(int column) const
{
    if (statement == nullptr) return cellText(query->value(column));
    switch (sqlite3_column_type(statement, column)) {
    case SQLITE_NULL: return QString();
    case SQLITE_INTEGER: return QString::number(sqlite3_column_int64(statement, column));
    case SQLITE_FLOAT:
        return QString::number(sqlite3_column_double(statement, column), 'g', QLocale::FloatingPointShortest);
    case SQLITE_BLOB: return nonNull(QString::fromLatin1(bytes(column).toHex().toUpper()));
    default: break;
    }
    // The text is fetched before its length, so that the length counts UTF-8 bytes. If a byte is
    // not ASCII, the value is fetched again as UTF-16 below, after which the first pointer must no
    // longer be used.
    if (utf8) { // ASCII text reads the same in UTF-8 and UTF-16: no conversion inside SQLite
        const unsigned char* bytes = sqlite3_column_text(statement, column);
        const int size = sqlite3_column_bytes(statement, column);
        if (asciiIs(bytes, size)) return nonNull(QString::fromLatin1(reinterpret_cast<const char*>(bytes), size));
    }
    const void* units = sqlite3_column_text16(statement, column);
    // The size is in bytes and a QChar takes two, so 6 bytes make 3 characters. Passing the length
    // keeps a zero character inside the text from cutting it short.
    return nonNull(QString(static_cast<const QChar*>(units), sqlite3_column_bytes16(statement, column) / 2));
}

void localDbRows::finish()
{
    if (statement != nullptr) {
        // The reset ends the read that would otherwise stay open on the database when not all rows
        // were taken. The flags then make next() return false until the statement is started
        // again.
        sqlite3_reset(statement);
        rowPending = false;
        rowsEnded = true;
    } else {
        query->finish();
    }
}
