// The database layer's texts and boxes: the one place where location heads, trace lines
// and error blocks are formatted, and where boxes go to the dialog seam (held back while a
// transaction of the layer holds the database file). GUI thread.
#pragma once
#include <QString>
#include <vector>

class QSqlDatabase;
class QSqlQuery;

// The four error texts that failure boxes and lines show: the connection's last error and
// the query's, or the reason a statement was refused before it was sent.
struct localDbErrors {
    QString dbDatabaseText;
    QString dbDriverText;
    QString queryDatabaseText;
    QString queryDriverText;

    static localDbErrors of(const QSqlDatabase& db, const QSqlQuery& query);
    // A statement refused by the layer itself: the reason stands as the query's text.
    static localDbErrors refused(const QSqlDatabase& db, const QString& reason);
};

namespace localDbMessage {

// Source path that every location names; the database widgets pass their own.
extern const char* const sourcePath; // "../lib/localDb"

// "func: F<BR/> file: ../lib/localDb<BR/> line: L", the location without its break.
QString locationBr(const char* func, int line, const char* path = sourcePath);
// locationBr, then "<BR/><BR/>"
QString headBr(const char* func, int line, const char* path = sourcePath);
// "func: F\n file: ../lib/localDb\n line: L\n\n"
QString headLf(const char* func, int line, const char* path = sourcePath);
// "func: F file: ../lib/localDb line: L"
QString location(const char* func, int line, const char* path = sourcePath);
// " func: F file: ../lib/localDb line: L": the location after a blank
QString traceSuffix(const char* func, int line, const char* path = sourcePath);
// The location printed as a line of its own.
void locationLinePrint(const char* func, int line);
// message, " ", the time as "dd.MM.yyyy HH:mm:ss", then the trace suffix; printed.
void timedLinePrint(const QString& message, const char* func, int line, const char* path = sourcePath);
// Prints a text and a line feed, flushed.
void linePrint(const QString& text);

// The four labelled lines ("Db databaseText   : " ...), joined by line feeds, none after the last.
QString errorLines(const localDbErrors& e);
// errorLines, then "\n)", "\n)", "SQL : " and the statement, "\n)".
QString errorBlockWithSql(const localDbErrors& e, const QString& sql);
// The four texts alone, each followed by a line feed.
QString errorTexts(const localDbErrors& e);
// Prints the four "dbMain.lastError()..." / "query.lastError()..." lines.
void errorTracePrint(const localDbErrors& e);
// "Ошибка при выполнении запроса: \n\n" and the statement, after the line-feed head.
QString queryFailedText(const char* func, int line, const QString& sql, const char* path = sourcePath);

} // namespace localDbMessage

// Boxes of the layer, each through the dialog seam. While a localDbBoxHold lives they wait
// and are shown when it ends; questions are never held.
namespace localDbBox {
void warning(const QString& title, const QString& text);
void critical(const QString& title, const QString& text);
void information(const QString& title, const QString& text);
void about(const QString& title, const QString& text);
// OK and Cancel, Cancel the default; true only for OK.
bool questionOkCancel(const QString& title, const QString& text);
} // namespace localDbBox

// Holds the layer's boxes back while a transaction is open. release(committed) shows them;
// after a rollback the information boxes of the undone steps are dropped, since what they
// report did not happen. Destruction without release shows them as after a rollback.
class localDbBoxHold {
public:
    localDbBoxHold();
    ~localDbBoxHold();
    localDbBoxHold(const localDbBoxHold&) = delete;
    localDbBoxHold& operator=(const localDbBoxHold&) = delete;

    void release(bool committed);
    // Keeps a box in the innermost hold; false when none is open.
    static bool keep(int kind, const QString& title, const QString& text);

private:
    struct box_t {
        int kind;
        QString title;
        QString text;
    };
    std::vector<box_t> held;
    localDbBoxHold* outer;
    bool released = false;
};
