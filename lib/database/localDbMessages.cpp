// The database layer's texts and boxes: location heads, trace lines, error blocks, and the
// boxes through the dialog seam with the hold that keeps them back during a transaction.
#include "database/localDbMessages.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>
#include <iostream>
#include <iterator>

#include "base/localDialogSeam.h"
#include "database/localDbDialect.h"

// The braces fill localDbErrors in declaration order and all four fields are QString, so
// reordering the struct would swap texts without a compile error. The dialect's explanation goes
// directly before the query's database text with nothing between them, so any separator has to
// come from errorExplain itself.
localDbErrors localDbErrors::of(const QSqlDatabase& db, const QSqlQuery& query)
{
    const QSqlError dbError = db.lastError();
    const QSqlError queryError = query.lastError();
    return {dbError.databaseText(), dbError.driverText(),
            localDbDialect::of(db).errorExplain(queryError) + queryError.databaseText(), queryError.driverText()};
}

// The first two texts are still the connection's last error, which the refusal does not set. Only
// the query's pair describes the refusal, with the fixed driver text marking that the database was
// not asked.
localDbErrors localDbErrors::refused(const QSqlDatabase& db, const QString& reason)
{
    const QSqlError dbError = db.lastError();
    return {dbError.databaseText(), dbError.driverText(), reason, QStringLiteral("Statement not sent")};
}

namespace localDbMessage {

// The extern declaration in the header gives this const pointer external linkage; without that
// include it would be private to this file, and the default arguments elsewhere would not link.
const char* const sourcePath = "../lib/localDb";

namespace {

// Looks texts up in the "QObject" context; a text without a translation comes back as written. The
// source text is the lookup key, so editing a label, even its blanks, loses its translation.
QString tr(const char* text) { return QCoreApplication::translate("QObject", text); }

} // namespace

QString locationBr(const char* func, int line, const char* path)
{
    return QStringLiteral("func: ") + QString::fromUtf8(func) + QStringLiteral("<BR/> file: ") +
           QString::fromUtf8(path) + QStringLiteral("<BR/> line: ") + QString::number(line);
}

// For boxes that render rich text; headLf is the counterpart for plain text, where the breaks have
// to be line feeds.
QString headBr(const char* func, int line, const char* path)
{
    return locationBr(func, line, path) + QStringLiteral("<BR/><BR/>");
}

QString headLf(const char* func, int line, const char* path)
{
    return QStringLiteral("func: ") + QString::fromUtf8(func) + QStringLiteral("\n file: ") +
           QString::fromUtf8(path) + QStringLiteral("\n line: ") + QString::number(line) + QStringLiteral("\n\n");
}

QString location(const char* func, int line, const char* path)
{
    return QStringLiteral("func: ") + QString::fromUtf8(func) + QStringLiteral(" file: ") +
           QString::fromUtf8(path) + QStringLiteral(" line: ") + QString::number(line);
}

QString traceSuffix(const char* func, int line, const char* path)
{
    return QStringLiteral(" ") + location(func, line, path);
}

// Takes no path, so the line names the default sourcePath even when a widget with its own path
// prints it.
void locationLinePrint(const char* func, int line) { linePrint(location(func, line)); }

// The local time is read when the line is printed, so a message built earlier carries the time of
// its output.
void timedLinePrint(const QString& message, const char* func, int line, const char* path)
{
    const QString now = QDateTime::currentDateTime().toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
    linePrint(message + QStringLiteral(" ") + now + traceSuffix(func, line, path));
}

// std::endl flushes each line, so what was printed before an abrupt end of the process is not left
// in the buffer. The text goes out as UTF-8.
void linePrint(const QString& text) { std::cout << text.toStdString() << std::endl; }

QString errorLines(const localDbErrors& e)
{
    return tr("Db databaseText   : ") + e.dbDatabaseText + QStringLiteral("\n") + tr("Db driverText     : ") +
           e.dbDriverText + QStringLiteral("\n") + tr("Query databaseText: ") + e.queryDatabaseText +
           QStringLiteral("\n") + tr("Query  driverText : ") + e.queryDriverText;
}

// The closing pieces are translated one by one, while the statement is inserted unchanged after
// its label.
QString errorBlockWithSql(const localDbErrors& e, const QString& sql)
{
    return errorLines(e) + tr("\n)") + tr("\n)") + tr("SQL : ") + sql + tr("\n)");
}

// An empty text still leaves its line, so the position tells which text it is: with only a query
// database text "x" the result is "\n\nx\n\n".
QString errorTexts(const localDbErrors& e)
{
    return e.dbDatabaseText + QStringLiteral("\n") + e.dbDriverText + QStringLiteral("\n") + e.queryDatabaseText +
           QStringLiteral("\n") + e.queryDriverText + QStringLiteral("\n");
}

// The labels are plain literals outside translation, so the trace reads the same in each language.
// The quotes keep an empty text visible as ''.
void errorTracePrint(const localDbErrors& e)
{
    linePrint(QStringLiteral("dbMain.lastError().databaseText() = '") + e.dbDatabaseText + QStringLiteral("'"));
    linePrint(QStringLiteral("dbMain.lastError().driverText() = '") + e.dbDriverText + QStringLiteral("'"));
    linePrint(QStringLiteral("query.lastError().databaseText() = '") + e.queryDatabaseText + QStringLiteral("'"));
    linePrint(QStringLiteral("query.lastError().driverText() = '") + e.queryDriverText + QStringLiteral("'"));
}

QString queryFailedText(const char* func, int line, const QString& sql, const char* path)
{
    return headLf(func, line, path) + QStringLiteral("Ошибка при выполнении запроса: \n\n") + sql;
}

} // namespace localDbMessage

namespace {

// Returns a reference to the static pointer, so callers both read and replace it. The open holds
// form a stack linked through outer, with this pointer at its top; it is shared by the whole
// process without a lock, hence GUI thread only.
localDbBoxHold*& holdInnermost()
{
    static localDbBoxHold* innermost = nullptr;
    return innermost;
}

// The user's words of the layer's box titles, which name the operation in the code and
// print so headless; boxes whose title is none of these read "База данных".
struct boxTitle_t {
    // Compared whole, as UTF-8 bytes: case, brackets and blanks count, so
    // "localDb::dbTableRecordDelete() " is found only with its trailing blank.
    const char* printed;
    // Still the untranslated source text: QT_TRANSLATE_NOOP only marks it for extraction under the
    // "localDialogSeam" context.
    const char* shown;
};
// Searched from the top, and the first match wins. A title already in the user's words needs a row
// too: "Просмотр таблицы" maps to itself, since without its row it would be shown as "База
// данных".
const boxTitle_t boxTitles[] = {
    {"dbtCreate", QT_TRANSLATE_NOOP("localDialogSeam", "Создание таблицы")},
    {"dbtCopy", QT_TRANSLATE_NOOP("localDialogSeam", "Копирование таблицы")},
    {"dbtAppendFromDbt", QT_TRANSLATE_NOOP("localDialogSeam", "Добавление строк из таблицы")},
    {"dbtDelete", QT_TRANSLATE_NOOP("localDialogSeam", "Удаление таблицы")},
    {"dbtRename", QT_TRANSLATE_NOOP("localDialogSeam", "Переименование таблицы")},
    {"idxDelete", QT_TRANSLATE_NOOP("localDialogSeam", "Удаление индекса")},
    {"localDb::dbtDeleteAfterAnswer", QT_TRANSLATE_NOOP("localDialogSeam", "Подтверждение удаления")},
    {"dbtAlter", QT_TRANSLATE_NOOP("localDialogSeam", "Изменение структуры таблицы")},
    {"dbtColumnsChange", QT_TRANSLATE_NOOP("localDialogSeam", "Изменение структуры таблицы")},
    {"dbtRecordEditById", QT_TRANSLATE_NOOP("localDialogSeam", "Изменение записи")},
    {"localDb::dbtRecordAppend", QT_TRANSLATE_NOOP("localDialogSeam", "Добавление записи")},
    {"localDb::dbTableRecordGetById", QT_TRANSLATE_NOOP("localDialogSeam", "Чтение записи")},
    {"localDb::dbTableRecordDelete() ", QT_TRANSLATE_NOOP("localDialogSeam", "Удаление записи")},
    {"localDb::dbtRecordDelete()", QT_TRANSLATE_NOOP("localDialogSeam", "Удаление записи")},
    {"localDb::dbtRecordCount", QT_TRANSLATE_NOOP("localDialogSeam", "Число записей")},
    {"localDb::dbtFieldGetMaxVal", QT_TRANSLATE_NOOP("localDialogSeam", "Наибольшее значение поля")},
    {"localDb::dbQueryExec()", QT_TRANSLATE_NOOP("localDialogSeam", "Выполнение запроса")},
    {"dbQueryExec", QT_TRANSLATE_NOOP("localDialogSeam", "Выполнение запроса")},
    {"queryExecToValueTable", QT_TRANSLATE_NOOP("localDialogSeam", "Выполнение запроса")},
    {"localDb::dbTableExist", QT_TRANSLATE_NOOP("localDialogSeam", "Поиск таблицы")},
    {"idxInit", QT_TRANSLATE_NOOP("localDialogSeam", "Индекс таблицы")},
    {"idxSet", QT_TRANSLATE_NOOP("localDialogSeam", "Индекс таблицы")},
    {"localDbDataSource200123", QT_TRANSLATE_NOOP("localDialogSeam", "Просмотр таблицы")},
    {"fillFromKeyVal", QT_TRANSLATE_NOOP("localDialogSeam", "Просмотр таблицы")},
    {"getTmpRowById", QT_TRANSLATE_NOOP("localDialogSeam", "Просмотр таблицы")},
    {"dbtRecordGetRelativelyByKeyAsVectorOfValues", QT_TRANSLATE_NOOP("localDialogSeam", "Просмотр таблицы")},
    {"localDbtBrowseWidget200123", QT_TRANSLATE_NOOP("localDialogSeam", "Просмотр таблицы")},
    {"localDbtBrowseWidgetOldVersion", QT_TRANSLATE_NOOP("localDialogSeam", "Просмотр таблицы")},
    {"BufferFillFromKeysVersion01", QT_TRANSLATE_NOOP("localDialogSeam", "Просмотр таблицы")},
    {"BufferFillByFirstVariant", QT_TRANSLATE_NOOP("localDialogSeam", "Просмотр таблицы")},
    {"keyPressEvent", QT_TRANSLATE_NOOP("localDialogSeam", "Просмотр таблицы")},
    {"mouseDoubleClickEvent", QT_TRANSLATE_NOOP("localDialogSeam", "Просмотр таблицы")},
    {"localDbTableView::keyPressEvent", QT_TRANSLATE_NOOP("localDialogSeam", "Просмотр таблицы")},
    {"localDb::dbTableBrowse()", QT_TRANSLATE_NOOP("localDialogSeam", "Просмотр таблицы")},
    {"test09", QT_TRANSLATE_NOOP("localDialogSeam", "Просмотр таблицы")},
    {"Просмотр таблицы", QT_TRANSLATE_NOOP("localDialogSeam", "Просмотр таблицы")},
    {"localDbManagerTableModel::localDbManagerTableModel", QT_TRANSLATE_NOOP("localDialogSeam", "Таблицы базы данных")},
    {"Warning", QT_TRANSLATE_NOOP("localDialogSeam", "Предупреждение")},
    {"Открыть базу", QT_TRANSLATE_NOOP("localDialogSeam", "Открытие базы данных")},
};

// The title as printed and the user's words that a shown box takes.
localDialogTitle boxTitleOf(const QString& title)
{
    // Kept in a named variable because the lambda below holds a reference to it during the search.
    const QByteArray printed = title.toUtf8();
    const boxTitle_t* found = std::find_if(std::begin(boxTitles), std::end(boxTitles),
                                           [&printed](const boxTitle_t& t) { return printed == t.printed; });
    const char* shown = found != std::end(boxTitles) ? found->shown : QT_TRANSLATE_NOOP("localDialogSeam", "База данных");
    // Both forms travel together: the title exactly as the caller gave it, for printing, and the
    // user's words for a box on screen.
    return {title.toStdU16String(), QString::fromUtf8(shown).toStdU16String()};
}

// Goes straight to the seam without asking for a hold, which lets release use it to show boxes
// that have already waited.
void boxShow(int kind, const QString& title, const QString& text)
{
    const localDialogTitle t = boxTitleOf(title);
    const std::u16string x = text.toStdU16String();
    switch (kind) {
    case localDialogRequest::kindWarning: localDialogSeam::warning(t, x); break;
    case localDialogRequest::kindCritical: localDialogSeam::critical(t, x); break;
    case localDialogRequest::kindInformation: localDialogSeam::information(t, x); break;
    // Takes kindAbout and also a kind not listed above, so a box of an unexpected kind is still
    // shown.
    default: localDialogSeam::about(t, x); break;
    }
}

// The hold is asked first, and the box is shown at once only when none is open. The four box
// functions below come through here, so a box sent directly to boxShow would appear in the middle
// of a transaction.
void boxAsk(int kind, const QString& title, const QString& text)
{
    if (!localDbBoxHold::keep(kind, title, text)) boxShow(kind, title, text);
}

} // namespace

namespace localDbBox {

void warning(const QString& title, const QString& text) { boxAsk(localDialogRequest::kindWarning, title, text); }
void critical(const QString& title, const QString& text) { boxAsk(localDialogRequest::kindCritical, title, text); }
void information(const QString& title, const QString& text)
{
    boxAsk(localDialogRequest::kindInformation, title, text);
}
void about(const QString& title, const QString& text) { boxAsk(localDialogRequest::kindAbout, title, text); }

// Bypasses boxAsk because the caller needs the answer before it can go on. Under an open hold the
// question therefore appears ahead of boxes that were asked for earlier and still wait.
bool questionOkCancel(const QString& title, const QString& text)
{
    return localDialogSeam::questionOkCancel(boxTitleOf(title), text.toStdU16String());
}

} // namespace localDbBox

// The initializer reads the current top before the body replaces it; the other way round, outer
// would point to this hold itself.
localDbBoxHold::localDbBoxHold() : outer(holdInnermost()) { holdInnermost() = this; }

// Covers an early return or an exception, treating it as a rollback; after an explicit release the
// call does nothing.
localDbBoxHold::~localDbBoxHold() { release(false); }

// Boxes are stored in the order asked, which release preserves. The result tells boxAsk whether
// the box was taken or must be shown now.
bool localDbBoxHold::keep(int kind, const QString& title, const QString& text)
{
    localDbBoxHold* hold = holdInnermost();
    if (hold == nullptr) return false;
    hold->held.push_back({kind, title, text});
    return true;
}

void localDbBoxHold::release(bool committed)
{
    // Makes a second call harmless, in particular the destructor's after an explicit release; the
    // first call's committed value stands.
    if (released) return;
    released = true;
    // Taken off the stack before a box is shown: a box asked for while another is on screen must
    // not land in this finished hold. Since this restores outer as the top, nested holds have to
    // end innermost first.
    holdInnermost() = outer;
    std::vector<box_t> boxes;
    // The loop runs over a local list, so nothing that happens while a box is on screen can change
    // the vector being walked.
    boxes.swap(held);
    for (const box_t& box : boxes) {
        // After a rollback only the information boxes go; warnings, errors and about boxes still
        // reach the user.
        if (!committed && box.kind == localDialogRequest::kindInformation) continue;
        // An inner hold passes its boxes up instead of showing them, because the outer transaction
        // may still be undone. An information box released here with committed true is dropped
        // after all if the outer hold then releases with false.
        if (outer != nullptr)
            outer->held.push_back(box);
        else
            boxShow(box.kind, box.title, box.text);
    }
}
