// The database layer's texts and boxes: location heads, trace lines, error blocks, and the
// boxes through the dialog seam with the hold that keeps them back during a transaction.
#include "database/localDbMessages.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <iostream>

#include "base/localDialogSeam.h"
#include "database/localDbDialect.h"

localDbErrors localDbErrors::of(const QSqlDatabase& db, const QSqlQuery& query)
{
    const QSqlError dbError = db.lastError();
    const QSqlError queryError = query.lastError();
    return {dbError.databaseText(), dbError.driverText(),
            localDbDialect::of(db).errorExplain(queryError) + queryError.databaseText(), queryError.driverText()};
}

localDbErrors localDbErrors::refused(const QSqlDatabase& db, const QString& reason)
{
    const QSqlError dbError = db.lastError();
    return {dbError.databaseText(), dbError.driverText(), reason, QStringLiteral("Statement not sent")};
}

namespace localDbMessage {

const char* const sourcePath = "../lib/localDb";

namespace {

QString tr(const char* text) { return QCoreApplication::translate("QObject", text); }

} // namespace

QString locationBr(const char* func, int line, const char* path)
{
    return QStringLiteral("func: ") + QString::fromUtf8(func) + QStringLiteral("<BR/> file: ") +
           QString::fromUtf8(path) + QStringLiteral("<BR/> line: ") + QString::number(line);
}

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

void locationLinePrint(const char* func, int line) { linePrint(location(func, line)); }

void timedLinePrint(const QString& message, const char* func, int line, const char* path)
{
    const QString now = QDateTime::currentDateTime().toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
    linePrint(message + QStringLiteral(" ") + now + traceSuffix(func, line, path));
}

void linePrint(const QString& text) { std::cout << text.toStdString() << std::endl; }

QString errorLines(const localDbErrors& e)
{
    return tr("Db databaseText   : ") + e.dbDatabaseText + QStringLiteral("\n") + tr("Db driverText     : ") +
           e.dbDriverText + QStringLiteral("\n") + tr("Query databaseText: ") + e.queryDatabaseText +
           QStringLiteral("\n") + tr("Query  driverText : ") + e.queryDriverText;
}

QString errorBlockWithSql(const localDbErrors& e, const QString& sql)
{
    return errorLines(e) + tr("\n)") + tr("\n)") + tr("SQL : ") + sql + tr("\n)");
}

QString errorTexts(const localDbErrors& e)
{
    return e.dbDatabaseText + QStringLiteral("\n") + e.dbDriverText + QStringLiteral("\n") + e.queryDatabaseText +
           QStringLiteral("\n") + e.queryDriverText + QStringLiteral("\n");
}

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

localDbBoxHold*& holdInnermost()
{
    static localDbBoxHold* innermost = nullptr;
    return innermost;
}

void boxShow(int kind, const QString& title, const QString& text)
{
    const std::u16string t = title.toStdU16String();
    const std::u16string x = text.toStdU16String();
    switch (kind) {
    case localDialogRequest::kindWarning: localDialogSeam::warning(t, x); break;
    case localDialogRequest::kindCritical: localDialogSeam::critical(t, x); break;
    case localDialogRequest::kindInformation: localDialogSeam::information(t, x); break;
    default: localDialogSeam::about(t, x); break;
    }
}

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

bool questionOkCancel(const QString& title, const QString& text)
{
    return localDialogSeam::questionOkCancel(title.toStdU16String(), text.toStdU16String());
}

} // namespace localDbBox

localDbBoxHold::localDbBoxHold() : outer(holdInnermost()) { holdInnermost() = this; }

localDbBoxHold::~localDbBoxHold() { release(false); }

bool localDbBoxHold::keep(int kind, const QString& title, const QString& text)
{
    localDbBoxHold* hold = holdInnermost();
    if (hold == nullptr) return false;
    hold->held.push_back({kind, title, text});
    return true;
}

void localDbBoxHold::release(bool committed)
{
    if (released) return;
    released = true;
    holdInnermost() = outer;
    std::vector<box_t> boxes;
    boxes.swap(held);
    for (const box_t& box : boxes) {
        if (!committed && box.kind == localDialogRequest::kindInformation) continue;
        if (outer != nullptr)
            outer->held.push_back(box);
        else
            boxShow(box.kind, box.title, box.text);
    }
}
