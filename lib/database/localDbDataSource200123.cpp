// The keyed row source: construction and index choice, the FROM text, cell access, and the
// buffer: refills around a key, the search for where a refill must start, positions, ids.
#include "database/localDbDataSource200123.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <map>

#include "base/localDialogSeam.h"
#include "database/localDb.h"
#include "database/localDbConnection.h"
#include "database/localDbDialect.h"
#include "database/localDbKeys.h"
#include "database/localDbMessages.h"

namespace {

// Keeps a window of at most dataBuferLimit rows of a joined select, each row holding the current
// index's key cells first and the shown expressions after them. The constructor checks the
// connection and the indexes, lets idxInit choose idxCurrent, and fills the window from the fixed
// keys. To move, rowsGetRelativelyByKey finds a key at an offset and fillFromKeyVal refills from
// it. idxCurrent is null after a failed setup, and the methods that work on keys test it. The row
// layout follows idxCurrent, so after another idxInit the buffer must be refilled before it is
// read.
QString qs(const std::u16string& s) { return QString::fromStdU16String(s); }

// UNIQUE and expression flags of the table's indexes, read without boxes.
std::map<std::u16string, localDbDialect::indexShape_t> indexShapesGet(const std::u16string& connection,
                                                                      const std::u16string& table)
{
    const QSqlDatabase db = localDbConnection::database(qs(connection));
    return localDbDialect::of(db).indexShapesGet(db, table);
}

localDbFieldDescription* descriptionFind(std::vector<localDbFieldDescription>& fds, const std::u16string& name)
{
    // The result points into fds and holds only until that vector grows or is assigned anew.
    for (localDbFieldDescription& fd : fds)
        if (fd.name == name) return &fd;
    return nullptr;
}

} // namespace

localDbDataSource200123::localDbDataSource200123(std::u16string dbName_, std::vector<alias_t> aliases_,
                                                 std::vector<sqlExpression_t> sqlExpressions_,
                                                 std::vector<std::u16string> whereConditions_,
                                                 std::u16string defaultIdxName,
                                                 std::vector<std::u16string> keyValuesFixed_)
    : dbName(std::move(dbName_)), dataBufer(new std::vector<row_t>()), prepared(new localDbPreparedStatements()),
      keyValuesFixed(std::move(keyValuesFixed_)), sqlExpressions(std::move(sqlExpressions_)),
      aliases(std::move(aliases_)), whereConditions(std::move(whereConditions_))
{
    const localDbDialectScope quoting(dbName);
    const QString title = QStringLiteral("localDbDataSource200123");
    if (aliases.empty() || sqlExpressions.empty()) {
        localDbBox::critical(title, localDbMessage::headBr("localDbDataSource200123", __LINE__) +
                                        QStringLiteral("No table or no SQL expression given.<BR/>"));
        return;
    }
    if (!QSqlDatabase::contains(qs(dbName))) {
        localDbBox::critical(title, localDbMessage::headBr("localDbDataSource200123", __LINE__) +
                                        QStringLiteral("database ") + qs(dbName) + QStringLiteral(" not found!<BR/>"));
        return;
    }
    // Asked here as well as in idxInit so that a table without indexes gets a box of its own;
    // idxInit merely returns false for it.
    const std::vector<std::u16string> names = localDb::dbtGetIdxNames(dbName, aliases[0].dbtName);
    if (names.empty()) {
        localDbBox::warning(title, localDbMessage::headBr("localDbDataSource200123", __LINE__) +
                                       QStringLiteral("<BR/> Для таблицы ") + qs(aliases[0].dbtName) +
                                       QStringLiteral(" из БД ") + qs(dbName) +
                                       QStringLiteral(" не задано ни одного индексного файла!<BR/><BR/><BR/>"));
        return;
    }
    if (!idxInit(defaultIdxName)) {
        // idxInitWarned tells that idxInit has already shown a box, so the user does not get a
        // second one.
        if (!idxInitWarned)
            localDbBox::critical(title, localDbMessage::headLf("localDbDataSource200123", __LINE__) +
                                            QStringLiteral("Не удалось установить индекс ") +
                                            qs(defaultIdxName.empty() ? names.front() : defaultIdxName) +
                                            QStringLiteral("\n\n"));
        return;
    }
    // fillFromKeyVal sets this flag but never clears it, so it is cleared before the fill whose
    // outcome is wanted.
    fillFailed = false;
    fillFromKeyVal(keyValuesFixed);
    if (fillFailed) idxCurrent = nullptr; // its statement's boxes said why: a source that cannot be set up
}

localDbDataSource200123::~localDbDataSource200123() = default;

// Every index: its key columns resolved against the table's descriptions, the row identity
// appended to the keys of an index that is not UNIQUE and lacks it. An empty name picks the
// first; a non-unique index of a table without row identity is refused.
bool localDbDataSource200123::idxInit(const std::u16string& idxName)
{
    const localDbDialectScope quoting(dbName);
    // The old indexes go first: idxCurrent points into idxList, and their keyFields point into the
    // two description vectors that are replaced below.
    idxList.clear();
    idxCurrent = nullptr;
    idxInitWarned = false;
    identityKeyName.clear();
    if (aliases.empty()) return false;
    const std::u16string& table = aliases[0].dbtName;
    const std::u16string& alias = aliases[0].aliasName;
    // These unquoted names serve getId, which compares them with the expression texts. SQL gets
    // its quoted names from keyListSql.
    auto keyName = [&](const std::u16string& column) { return alias.empty() ? column : alias + u"." + column; };
    dbtFieldsDescriptions = localDb::dbtFieldsDescriptionsGet(dbName, table);
    const std::vector<std::u16string> names = localDb::dbtGetIdxNames(dbName, table);
    if (names.empty()) return false;
    const std::map<std::u16string, localDbDialect::indexShape_t> shapes = indexShapesGet(dbName, table);
    const std::vector<std::u16string> identityNames = localDb::dbtRowIdentityGet(dbName, table);
    rowIdentityFields.clear();
    rowIdentityFields.reserve(identityNames.size());
    // An identity column the table does not declare, such as SQLite's rowid, gets a description of
    // its own, typed INTEGER.
    for (const std::u16string& name : identityNames)
        if (descriptionFind(dbtFieldsDescriptions, name) == nullptr) rowIdentityFields.emplace_back(name, u"INTEGER");
    std::vector<localDbFieldDescription*> identity;
    // The pointers are taken only now that rowIdentityFields is complete. Adding to it later could
    // move its elements and leave identity and the keyFields of the indexes dangling.
    for (const std::u16string& name : identityNames) {
        localDbFieldDescription* fd = descriptionFind(dbtFieldsDescriptions, name);
        identity.push_back(fd != nullptr ? fd : descriptionFind(rowIdentityFields, name));
    }
    // Only a one-column identity can serve getId, which returns a single number.
    if (identity.size() == 1) identityKeyName = keyName(identity[0]->name);
    for (const std::u16string& name : names) {
        const auto shape = shapes.find(name);
        // An index on an expression has key parts that are no columns, so it is left out without a
        // box. Asking for it by name makes idxInit return false.
        if (shape != shapes.end() && shape->second.onExpression) continue;
        std::unique_ptr<idx_t> idx(new idx_t{name, {}, {}});
        for (const std::u16string& key : localDb::idxKeyFieldNamesGet(dbName, name)) {
            localDbFieldDescription* fd = descriptionFind(dbtFieldsDescriptions, key);
            // One unknown key column ends the whole setup, whichever index was asked for.
            if (fd == nullptr) {
                localDbBox::warning(QStringLiteral("idxInit"),
                                    localDbMessage::headBr("idxInit", __LINE__) + QStringLiteral(" Ключевое поле [") +
                                        qs(key) + QStringLiteral("] из индекса [") + qs(name) +
                                        QStringLiteral("] <BR/><BR/> отсутствует в таблице ") + qs(table) +
                                        QStringLiteral("<BR/><BR/>"));
                idxList.clear();
                idxCurrent = nullptr;
                idxInitWarned = true;
                return false;
            }
            idx->keyFields.push_back(fd);
            idx->keyFieldNames.push_back(keyName(key));
        }
        // An index without a known shape counts as not unique, so it gets the identity columns
        // appended.
        const bool unique = shape != shapes.end() && shape->second.unique;
        if (!unique && identity.empty()) {
            // The same test that chooses idxCurrent below. With an empty idxName, a first
            // candidate that cannot be walked therefore ends the setup instead of giving way to
            // the next index.
            if (name == idxName || (idxName.empty() && idxCurrent == nullptr)) {
                localDbBox::warning(QStringLiteral("idxInit"),
                                    localDbMessage::headBr("idxInit", __LINE__) + QStringLiteral("The index [") +
                                        qs(name) + QStringLiteral("] of table [") + qs(table) +
                                        QStringLiteral("] is not unique, and the table has no row identity (rowid "
                                                       "or primary key) to order equal keys by.<BR/>"));
                idxList.clear();
                idxInitWarned = true;
                return false;
            }
            continue; // never offered: it could not be walked
        }
        // Equal keys need a tie-breaker, or continuing after a key would skip its equals. With
        // rows ("A", 1) and ("A", 2) in an index on the name alone, going on after "A" loses the
        // second; with the identity appended, the walk goes on after ("A", 1). The identity goes
        // last, which keeps the index's own order, and a column already in the key is not
        // repeated.
        for (localDbFieldDescription* fd : unique ? std::vector<localDbFieldDescription*>() : identity)
            if (!idx->keyFields.empty() &&
                std::find(idx->keyFields.begin(), idx->keyFields.end(), fd) == idx->keyFields.end()) {
                idx->keyFields.push_back(fd);
                idx->keyFieldNames.push_back(keyName(fd->name));
            }
        // The pointer stays valid after the move below, because only ownership passes to idxList
        // and the object stays where it is.
        if (name == idxName || (idxName.empty() && idxCurrent == nullptr)) idxCurrent = idx.get();
        idxList.push_back(std::move(idx));
    }
    // Without key columns there is nothing to order by or continue from.
    if (idxCurrent != nullptr && idxCurrent->keyFields.empty()) idxCurrent = nullptr;
    return idxCurrent != nullptr;
}

std::u16string localDbDataSource200123::sqlFromGet() const
{
    // sqlName is given no connection, so the scope for dbName has to stand while the text is
    // built.
    const localDbDialectScope quoting(dbName);
    QString from;
    for (std::size_t i = 0; i < aliases.size(); ++i) {
        const alias_t& a = aliases[i];
        if (i > 0) from += QStringLiteral(" left join ");
        from += localDb::sqlName(a.dbtName) + QStringLiteral(" ") +
                (a.aliasName.empty() ? QString() : localDb::sqlName(a.aliasName));
        // The first table has nothing to its left, so its leftJoinCondition is ignored.
        if (i == 0) continue;
        // With no condition given, "on 0=1" matches nothing: each row on the left appears once
        // with NULL in the joined columns, instead of being multiplied by the whole table.
        from +=
            a.leftJoinCondition.empty() ? QStringLiteral(" on 0=1 ") : QStringLiteral(" on ") + qs(a.leftJoinCondition);
    }
    return from.toStdU16String();
}

QString localDbDataSource200123::cellGet(unsigned row, unsigned column) const
{
    if (column >= sqlExpressions.size()) return QStringLiteral(" illegal column!");
    // The caller counts columns from the first expression, while the row starts with the key. With
    // a two-column key, column 0 is cell 2.
    const std::size_t keys = idxCurrent != nullptr ? idxCurrent->keyFields.size() : 0;
    if (row >= dataBufer->size() || keys + column >= (*dataBufer)[row].size()) return QString();
    return (*dataBufer)[row][keys + column];
}

std::vector<std::u16string> localDbDataSource200123::rowAsStdWStringsGet(unsigned row) const
{
    std::vector<std::u16string> key;
    if (idxCurrent == nullptr || row >= dataBufer->size()) return key;
    // The leading cells are the key, so the result can go straight to fillFromKeyVal or
    // rowsGetRelativelyByKey as keyValues.
    const row_t& cells = (*dataBufer)[row];
    for (std::size_t i = 0; i < idxCurrent->keyFields.size() && i < cells.size(); ++i)
        key.push_back(localDbKeyText(cells[i]));
    return key;
}

QString localDbDataSource200123::keyListSql() const
{
    QString list;
    if (idxCurrent == nullptr) return list;
    // The columns follow the index's order, since fillFromKeyVal uses this list both at the head
    // of the select and for ORDER BY.
    for (const localDbFieldDescription* fd : idxCurrent->keyFields)
        list += (list.isEmpty() ? QString() : QStringLiteral(", ")) +
                localDb::sqlNameQualified(aliases[0].aliasName, fd->name);
    return list;
}

QString localDbDataSource200123::selectListSql() const
{
    QString list;
    for (std::size_t i = 0; i < sqlExpressions.size(); ++i) {
        if (i > 0) list += QStringLiteral(",");
        // The expression goes in as written, as it may be any SQL; only its alias is quoted.
        list += qs(sqlExpressions[i].sqlExpression);
        if (!sqlExpressions[i].aliasName.empty())
            list += QStringLiteral(" as ") + localDb::sqlName(sqlExpressions[i].aliasName);
    }
    return list;
}

std::u16string localDbDataSource200123::selectListGet() const
{
    // selectListSql sets no scope itself and relies on its caller's, so this entry point supplies
    // one.
    const localDbDialectScope quoting(dbName);
    return selectListSql().toStdU16String();
}

QString localDbDataSource200123::mainIdSql() const
{
    return localDb::sqlNameQualified(aliases.empty() ? std::u16string() : aliases[0].aliasName,
                                     localDbFieldDescription::PrimaryKeyName);
}

// The key columns as statements write and compare them.
std::vector<localDbKeyColumn> localDbDataSource200123::keyColumns() const
{
    std::vector<localDbKeyColumn> keys;
    if (idxCurrent == nullptr) return keys;
    // Entry i describes cell i of a buffer row; rowOf relies on this when it picks how to read a
    // key cell.
    for (const localDbFieldDescription* fd : idxCurrent->keyFields)
        keys.push_back(
            {localDb::sqlNameQualified(aliases[0].aliasName, fd->name), localDbKeyKindOf(*fd), fd->isNumeric()});
    return keys;
}

// Passes k = n .. fixed: the first k keys equal to the values, key k after its value; each
// appends at most what still fits, ascending in index order.
void localDbDataSource200123::fillFromKeyVal(const std::vector<std::u16string>& keyValues)
{
    const localDbDialectScope quoting(dbName);
    localDialogSeam::beep();
    const std::size_t keyCount = idxCurrent != nullptr ? idxCurrent->keyFields.size() : 0;
    if (keyCount == 0) {
        localDbBox::critical(QStringLiteral("fillFromKeyVal"),
                             localDbMessage::locationBr("fillFromKeyVal", __LINE__) + QStringLiteral(" <BR/><BR/>") +
                                 QStringLiteral(" Для данного виджета (таблицы) не задано ни одного индексного поля. "
                                                " <BR/><BR/> Информация отображаться не будет.  <BR/><BR/>"
                                                "database: unkbown table: unkbown<BR/>"));
        return;
    }
    // Values beyond the key's length are ignored.
    const int n = static_cast<int>(std::min(keyCount, keyValues.size()));
    const QString keyList = keyListSql();
    const QString head = QStringLiteral("select ") + keyList + QStringLiteral(",") + selectListSql() +
                         QStringLiteral(" from ") + qs(sqlFromGet());
    const QString nullsFirst = localDbDialect::of(QSqlDatabase::database(qs(dbName), false)).ascendingSuffix();
    // An empty nullsFirst means the engine already sorts NULL first, and the plain key list will
    // do. Otherwise only keys that can be NULL in this pass get the suffix: PostgreSQL's default
    // index order has NULL last, so a needless suffix would stop it from reading the rows in index
    // order.
    auto tailFor = [&](int k, int count) {
        QString order = keyList;
        if (!nullsFirst.isEmpty()) {
            order.clear();
            int i = 0;
            for (const localDbFieldDescription* fd : idxCurrent->keyFields) {
                order += (order.isEmpty() ? QString() : QStringLiteral(", ")) +
                         localDb::sqlNameQualified(aliases[0].aliasName, fd->name) +
                         (localDbKeyNullsPossible(i, k, count) ? nullsFirst : QString());
                ++i;
            }
        }
        // The limit is the whole buffer size in each pass, not the room left, which keeps the
        // statement text the same from fill to fill. bufferFillFromRows stops when the buffer is
        // full.
        return QStringLiteral(" order by  ") + order + QStringLiteral(" limit ") + QString::number(dataBuferLimit) +
               QStringLiteral(";");
    };
    dataBufer->clear();
    // With fewer values than fixed keys the fixed part cannot be kept, so the buffer stays empty
    // rather than showing rows outside it.
    if (n < static_cast<int>(keyValuesFixed.size()) || dataBuferLimit == 0) return;
    const std::vector<localDbKeyColumn> keys = keyColumns();
    auto read = [&](localDbStatement condition, int k, int compared) {
        localDbWhereConditionsAppend(condition, whereConditions);
        localDbStatement statement;
        statement << head;
        // The condition is empty when reading from the very start without any whereConditions.
        if (!condition.sent().isEmpty()) statement << QStringLiteral(" where ") << condition;
        statement << tailFor(k, compared);
        if (localDbRows* rows = prepared->exec(dbName, statement)) {
            bufferFillFromRows(*rows, true);
            // Rows may still be unread here, because bufferFillFromRows stops at the buffer's
            // limit.
            rows->finish();
        } else {
            // The flag outlasts the later passes, so the constructor can test it once after the
            // whole fill.
            fillFailed = true;
            localDbBox::warning(QStringLiteral("fillFromKeyVal"),
                                localDbMessage::queryFailedText("fillFromKeyVal", __LINE__, statement.shown()));
        }
    };
    if (n == 0 && !nullsFirst.isEmpty()) {
        // From the start on an engine that sorts NULL last: the first key's NULL rows, then
        // the others, each in an index's order (one statement would sort the whole table).
        const std::vector<std::u16string> none{localDbKeyText(QString())};
        // No fixed part needs keeping here: n is 0 and not below the number of fixed values, so
        // there are none.
        read(localDbKeyCondition(keys, none, 0, localDbKeyIsNull, localDbKeyStyle::source), 0, 1);
        if (dataBufer->size() < dataBuferLimit)
            read(localDbKeyCondition(keys, none, 0, QStringLiteral(">"), localDbKeyStyle::source), 0, 1);
        return;
    }
    // For the key (name, id) at ("A", 5) with nothing fixed, the passes read name = "A" and id =
    // 5, then name = "A" and id > 5, then name > "A". Together they give the rows from that key
    // onward, the key's own row included, in index order.
    for (int k = n;; --k) {
        read(localDbKeyCondition(keys, keyValues, k, QStringLiteral(">"), localDbKeyStyle::source), k, n);
        // Tested after the read, so the pass for k equal to the number of fixed values still runs
        // and no lower one does. With one fixed value the pass k = 0, which would leave that
        // value, never happens.
        if (k <= static_cast<int>(keyValuesFixed.size()) || dataBufer->size() >= dataBuferLimit) break;
    }
}

// Searches the rows the source shows (its joins and WHERE conditions included), so that a
// refill from the key found never skips rows.
std::vector<std::u16string> localDbDataSource200123::rowsGetRelativelyByKey(std::vector<std::u16string> keyValues,
                                                                            std::int32_t offset, bool strict)
{
    const localDbDialectScope quoting(dbName);
    if (idxCurrent == nullptr) return {};
    localDbKeySearch search;
    search.connection = dbName;
    search.from = qs(sqlFromGet());
    search.keys = keyColumns();
    // Only the key columns are selected, since the result is a key and the shown expressions are
    // not needed to find it.
    for (const localDbKeyColumn& key : search.keys) search.selectFields.push_back(key.sql);
    search.whereConditions = whereConditions;
    search.fixedCount = static_cast<std::uint32_t>(keyValuesFixed.size());
    search.prepared = prepared.get();
    search.classKept = true;
    return search.run(keyValues, offset, strict);
}

// A lower bound in the buffer's order: NULL first, numbers as numbers.
std::int32_t localDbDataSource200123::rowNumberGetByKey(const std::vector<std::u16string>& keyValues) const
{
    if (idxCurrent == nullptr) return -1;
    // The row found need not hold the key itself: with keys 1, 3 and 5 in the buffer, key 4 gives
    // row 2.
    return localDbKeyRowLowerBound(*dataBufer, keyColumns(), keyValues);
}

std::int64_t localDbDataSource200123::getId(std::int32_t row) const
{
    if (row < 0 || static_cast<std::size_t>(row) >= dataBufer->size()) return 0;
    const std::u16string alias = aliases.empty() ? std::u16string() : aliases[0].aliasName;
    const std::u16string target = alias.empty() ? std::u16string(u"id") : alias + u".id";
    // This list mirrors the cells of a buffer row, so a position in it is a cell number. With key
    // names tov.code and tov.id and the expressions of testInit01, it reads tov.code, tov.id,
    // tov.code, tov.descr, and "tov.id" is cell 1. Names match by exact text, so an expression
    // that merely computes the id is not found.
    std::vector<std::u16string> columns;
    if (idxCurrent != nullptr) columns = idxCurrent->keyFieldNames;
    for (const sqlExpression_t& e : sqlExpressions) columns.push_back(e.sqlExpression);
    auto found = std::find(columns.begin(), columns.end(), target);
    if (found == columns.end() && !identityKeyName.empty()) // no id: the row identity when it is one column
        found = std::find(columns.begin(), columns.end(), identityKeyName);
    // 65535 marks "not found" in the printed line and then fails the size test below, which gives
    // 0.
    const std::size_t column = found == columns.end() ? 65535 : static_cast<std::size_t>(found - columns.begin());
    localDbMessage::timedLinePrint(QStringLiteral("idColumn=[") + QString::number(column) + QStringLiteral("]"),
                                   "getId", __LINE__);
    const row_t& cells = (*dataBufer)[static_cast<std::size_t>(row)];
    if (column >= columns.size() || column >= cells.size()) return 0;
    localDbMessage::timedLinePrint(QStringLiteral("idQString=[") + cells[column] + QStringLiteral("]"), "getId",
                                   __LINE__);
    bool ok = false;
    const qlonglong id = cells[column].toLongLong(&ok, 10);
    // A cell that is no whole number, such as an empty text or "12.5", gives 0, the same result as
    // for a missing row or column.
    return ok ? id : 0;
}

localDbDataSource200123::row_t localDbDataSource200123::getTmpRowById(std::int64_t id) const
{
    const localDbDialectScope quoting(dbName);
    if (idxCurrent == nullptr) return {};
    localDbValue idValue;
    idValue.bound = static_cast<qlonglong>(id);
    idValue.literal = QString::number(id);
    localDbStatement statement;
    // The whereConditions are left out, so a row the source itself filters away can still be
    // fetched by id. The cells have the layout of a buffer row, key first, but the buffer is not
    // touched.
    statement << QStringLiteral("select ") << keyListSql() << QStringLiteral(",") << selectListSql()
              << QStringLiteral(" from ") << qs(sqlFromGet()) << QStringLiteral(" where ") << mainIdSql()
              << QStringLiteral("=");
    statement.value(idValue) << QStringLiteral(";");
    localDbRows* rows = prepared->exec(dbName, statement);
    if (rows == nullptr) {
        localDbBox::warning(QStringLiteral("getTmpRowById"),
                            localDbMessage::queryFailedText("getTmpRowById", __LINE__, statement.shown()));
        return {};
    }
    // Only the first row counts, though joins may yield several. An id that is not found gives an
    // empty row without a box; a failed statement gives one with a box.
    const row_t row = rows->next() ? rowOf(*rows, keyColumns()) : row_t();
    rows->finish();
    return row;
}

bool localDbDataSource200123::bufferFillFromQuery(QSqlQuery& query, bool atEnd)
{
    localDbRows rows(query);
    return bufferFillFromRows(rows, atEnd);
}

// The next row is fetched before the room is tested, as a cursor reads: true when a row
// was left unread.
bool localDbDataSource200123::bufferFillFromRows(localDbRows& rows, bool atEnd)
{
    // The buffer may already hold more rows than the limit allows. Subtracting unsigned sizes
    // would then wrap to a huge room, so the room is set to 0.
    const std::size_t room = dataBuferLimit > dataBufer->size() ? dataBuferLimit - dataBufer->size() : 0;
    const std::vector<localDbKeyColumn> keys = keyColumns();
    std::size_t taken = 0;
    for (;;) {
        const bool advanced = rows.next();
        // With room for 2, a third row makes this true, while a result of exactly 2 rows ends with
        // false. A caller can tell from this whether more rows follow.
        if (!advanced || taken >= room) return advanced;
        // Rows put in front must arrive in descending order, nearest first: 5, 4, 3 inserted one
        // by one before 6 leave 3, 4, 5, 6.
        if (atEnd)
            dataBufer->push_back(rowOf(rows, keys));
        else
            dataBufer->insert(dataBufer->begin(), rowOf(rows, keys));
        ++taken;
    }
}

localDbDataSource200123::row_t localDbDataSource200123::rowFromQueryGet(const QSqlQuery& query) const
{
    row_t row;
    const int columns = query.record().count();
    row.reserve(static_cast<std::size_t>(columns));
    // Reads the row the query stands on without moving it. No key kinds are applied here, unlike
    // in rowOf.
    for (int i = 0; i < columns; ++i) row.push_back(localDbRows::cellText(query.value(i)));
    return row;
}

localDbDataSource200123::row_t localDbDataSource200123::rowOf(const localDbRows& rows,
                                                              const std::vector<localDbKeyColumn>& keys) const
{
    row_t row;
    row.reserve(static_cast<std::size_t>(rows.columnCount()));
    for (int i = 0; i < rows.columnCount(); ++i) {
        // Key cells are read by their kind because they are compared and sent back as key values
        // later. A blob among the expressions is kept only as a text made from its size, so its
        // bytes cannot be recovered from the buffer.
        if (static_cast<std::size_t>(i) < keys.size())
            row.push_back(localDbKeyCellRead(rows, i, keys[static_cast<std::size_t>(i)].kind));
        else if (rows.storage(i) == localDbStorage::blob)
            row.push_back(localDbRows::blobShown(rows.bytes(i).size()));
        else
            row.push_back(rows.text(i));
    }
    return row;
}

void localDbDataSource200123::testInit01()
{
    // Only the settings change here. idxInit and a new fill have to follow before idxCurrent and
    // the buffer match them.
    sqlExpressions = {{u"tov.code", u""}, {u"tov.descr", u""}};
    aliases = {{u"tov", u"Ref03", u""}};
    whereConditions.clear();
}

void localDbDataSource200123::testInit02()
{
    sqlExpressions = {{u"Analog.id", u""},
                      {u"Analog.code", u""},
                      {u"Analog.Element", u""},
                      {u"tov1.DescriptionFull", u""},
                      {u"tov2.DescriptionFull", u""}};
    // Ref01 appears twice, so the expressions and conditions must name tov1 or tov2 to tell the
    // two uses apart. Analog comes first, which makes it the table whose indexes idxInit reads.
    aliases = {{u"Analog", u"Ref05", u""}, {u"tov1", u"Ref01", u""}, {u"tov2", u"Ref01", u""}};
    whereConditions = {u"tov1.id=(Analog.Element & 281474976710655)", u"tov2.id=(Analog.Analog & 281474976710655)"};
}
