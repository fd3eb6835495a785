// The older browse widget's paging: the buffer fills. Their statements and the row reading
// are the layer's (localDbOldPagingQueries); every read is forward-only and stops after one
// page; NULL is read as "". The fills neither move the view nor repaint.
#include "database/localDb.h"
#include "database/localDbMessages.h"
#include "dbWidgets/localDbWidgetsMessages.h"
#include "dbWidgets/localDbtBrowseWidgetOldVersion.h"

using localDbWidgetsMessages::sourcePath;

namespace {

// Reads a page of the statement into the buffer; a failure adds the fill's warning.
void pageRead(const localDbOldPagingQueries& q, const localDbStatement& statement,
              std::vector<localDbOldPagingQueries::row_t>& buffer, bool atBack, const char* fill, int line)
{
    if (q.pageRead(statement, buffer, atBack)) return;
    localDbBox::warning(QString::fromUtf8(fill),
                        localDbMessage::queryFailedText(fill, line, statement.shown(), sourcePath));
}

} // namespace

// The table's last page, read in descending order and put in front, so ascending.
void localDbtBrowseWidgetOldVersion::BufferFillFromBottom()
{
    const localDbOldPagingQueries q = queries();
    buffer.clear();
    pageRead(q, q.fromBottom(), buffer, false, "BufferFillFromBottom", __LINE__);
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
    for (int n = m; n >= 0 && buffer.size() < rowsPerFetch; --n)
        pageRead(q, q.fromKeysStep(keyValues, n), buffer, true, "BufferFillFromKeysVersion02", __LINE__);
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
    const localDbOldPagingQueries q = queries();
    const std::vector<std::u16string> columnNames = q.tableColumnNamesGet();
    if (k == 3)
        localDbBox::about(QStringLiteral("BufferFillFromKeysVersion01"),
                          localDbMessage::headLf("BufferFillFromKeysVersion01", __LINE__, sourcePath) +
                              QStringLiteral("\n\n"));
    for (int n = k; n >= 0 && buffer.size() < rowsPerFetch; --n)
        pageRead(q, q.fromKeysVersion01Step(values, k, n, columnNames), buffer, true, "BufferFillFromKeysVersion01",
                 __LINE__);
}

// One statement for a page and one row more, shown in an about box before it runs; the
// buffer is emptied after it ran.
void localDbtBrowseWidgetOldVersion::BufferFillByFirstVariant()
{
    const localDbOldPagingQueries q = queries();
    const localDbStatement statement = q.firstVariant(q.tableColumnNamesGet());
    localDbBox::about(QStringLiteral("BufferFillByFirstVariant"),
                      localDbMessage::headLf("BufferFillByFirstVariant", __LINE__, sourcePath) + statement.shown() +
                          QStringLiteral("\n\n"));
    std::vector<row_t> rows;
    pageRead(q, statement, rows, true, "BufferFillByFirstVariant", __LINE__);
    buffer = std::move(rows);
}
