// The older browse widget's paging queries: the row reader and the buffer fills. Their
// statements come from localDbOldPagingQueries; every read is forward-only and stops after
// one page; NULL is read as "". The fills neither move the view nor repaint.
#include <QSqlQuery>
#include <QSqlRecord>

#include "database/localDb.h"
#include "database/localDbMessages.h"
#include "dbWidgets/localDbWidgetsMessages.h"
#include "dbWidgets/localDbtBrowseWidgetOldVersion.h"

using localDbWidgetsMessages::sourcePath;

namespace {

// Runs a statement into a fresh forward-only query; a failure adds the fill's warning.
bool statementRun(const std::u16string& connection, const localDbStatement& statement, QSqlQuery& query,
                  const char* fill, int line)
{
    query = QSqlQuery();
    if (localDbStatementExec(connection, statement, query, true)) return true;
    localDbBox::warning(QString::fromUtf8(fill),
                        localDbMessage::queryFailedText(fill, line, statement.shown(), sourcePath));
    return false;
}

std::vector<std::u16string> columnNamesOf(const std::u16string& connection, const std::u16string& table)
{
    std::vector<std::u16string> names;
    for (const localDbFieldDescription& fd : localDb::dbtFieldsDescriptionsGet(connection, table))
        names.push_back(localDbOldPagingQueries::columnNameOf(fd));
    return names;
}

} // namespace

void localDbtBrowseWidgetOldVersion::bufferRowAdd(QSqlQuery& query, bool atBack)
{
    row_t row;
    const int count = query.record().count();
    row.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const QVariant value = query.value(i);
        row.push_back(value.isNull() ? QStringLiteral("") : value.toString());
    }
    if (atBack)
        buffer.push_back(std::move(row));
    else
        buffer.insert(buffer.begin(), std::move(row));
}

// The next record is reached before the count is tested: a full page leaves one unread.
bool localDbtBrowseWidgetOldVersion::bufferRowsRead(QSqlQuery& query, bool atBack)
{
    for (unsigned added = 0;; ++added) {
        if (!query.next()) return false;
        if (added == rowsPerFetch) return true;
        bufferRowAdd(query, atBack);
    }
}

bool localDbtBrowseWidgetOldVersion::bufferRowsAppend(QSqlQuery& query) { return bufferRowsRead(query, true); }

// The table's last page, read in descending order and put in front, so ascending.
void localDbtBrowseWidgetOldVersion::BufferFillFromBottom()
{
    const localDbStatement statement = queries().fromBottom();
    buffer.clear();
    QSqlQuery query;
    statementRun(dbName, statement, query, "BufferFillFromBottom", __LINE__);
    bufferRowsRead(query, false);
}

void localDbtBrowseWidgetOldVersion::BufferFillFromKeyVal(const std::vector<std::u16string>& keyValues)
{
    if (idxFields.empty()) {
        localDbBox::critical(
            QStringLiteral("BufferFillFromKeyVal"),
            localDbMessage::locationBr("BufferFillFromKeyVal", __LINE__, sourcePath) + QStringLiteral(" <BR/><BR/>") +
                QStringLiteral(" Для данного виджета (таблицы) не задано ни одного индексного поля.  <BR/><BR/>") +
                QStringLiteral(" Информация отображаться не будет.  <BR/><BR/>") + QStringLiteral("database: ") +
                QString::fromStdU16String(dbName) + QStringLiteral(" table: ") + QString::fromStdU16String(dbtName) +
                QStringLiteral("<BR/>"));
        return;
    }
    BufferFillFromKeysVersion02(keyValues);
}

// Steps n = m .. 0 while the buffer holds less than a page: rows equal to the key first,
// then the rows after it within ever shorter common prefixes, all ascending.
void localDbtBrowseWidgetOldVersion::BufferFillFromKeysVersion02(std::vector<std::u16string> keyValues)
{
    const localDbOldPagingQueries q = queries();
    const int m = static_cast<int>(std::min(idxFields.size(), keyValues.size()));
    buffer.clear();
    QSqlQuery query;
    for (int n = m; n >= 0 && buffer.size() < rowsPerFetch; --n) {
        const localDbStatement statement = q.fromKeysStep(keyValues, n);
        statementRun(dbName, statement, query, "BufferFillFromKeysVersion02", __LINE__);
        bufferRowsRead(query, true);
    }
}

bool localDbtBrowseWidgetOldVersion::BufferFillFromTop()
{
    BufferFillFromKeyVal({u"", u"", u"", u""});
    return true;
}

// The older four-value fill over one to four key fields; its rows hold the key fields and
// then every column of the table. Three key fields show an about box first.
void localDbtBrowseWidgetOldVersion::BufferFillFromKeysVersion01(const std::u16string& key1,
                                                                 const std::u16string& key2,
                                                                 const std::u16string& key3,
                                                                 const std::u16string& key4)
{
    buffer.clear();
    const int k = static_cast<int>(idxFields.size());
    if (k < 1 || k > 4) return;
    std::vector<std::u16string> values{key1, key2, key3, key4};
    values.resize(static_cast<std::size_t>(k));
    const std::vector<std::u16string> columnNames = columnNamesOf(dbName, dbtName);
    const localDbOldPagingQueries q = queries();
    if (k == 3)
        localDbBox::about(QStringLiteral("BufferFillFromKeysVersion01"),
                          localDbMessage::headLf("BufferFillFromKeysVersion01", __LINE__, sourcePath) +
                              QStringLiteral("\n\n"));
    QSqlQuery query;
    for (int n = k; n >= 0 && buffer.size() < rowsPerFetch; --n) {
        const localDbStatement statement = q.fromKeysVersion01Step(values, k, n, columnNames);
        statementRun(dbName, statement, query, "BufferFillFromKeysVersion01", __LINE__);
        bufferRowsRead(query, true);
    }
}

// One statement for a page and one row more, shown in an about box before it runs; the
// buffer is emptied after it ran.
void localDbtBrowseWidgetOldVersion::BufferFillByFirstVariant()
{
    const localDbStatement statement = queries().firstVariant(columnNamesOf(dbName, dbtName));
    localDbBox::about(QStringLiteral("BufferFillByFirstVariant"),
                      localDbMessage::headLf("BufferFillByFirstVariant", __LINE__, sourcePath) + statement.shown() +
                          QStringLiteral("\n\n"));
    QSqlQuery query;
    statementRun(dbName, statement, query, "BufferFillByFirstVariant", __LINE__);
    buffer.clear();
    bufferRowsRead(query, true);
}
