// The SQL window: the statement taken from the editor, run under the program Stop, its rows
// in the query view's model or its count of changed rows in the status line.
#include "dbWidgets/localDbSqlWindow.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QShortcut>
#include <QSplitter>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableView>
#include <QTextDocumentFragment>
#include <QVBoxLayout>

#include "base/localInterrupt.h"
#include "database/localDbConnection.h"
#include "database/localDbDialect.h"
#include "database/localDbProgress.h"
#include "database/localDbStatementWorker.h"
#include "dbWidgets/localDbtQTableView.h"
#include "widgets/editor/localVclWidgetEditor.h"
#include "widgets/localProgramRun.h"
#include "widgets/localVCL.h"

namespace {

// The position after the quoted name or literal, comment, or single character at i.
qsizetype tokenSkip(const QString& s, qsizetype i)
{
    // Takes one SQL statement from an editor, runs it and shows its rows or its count of changes.
    // The helpers here step over text token by token, so statementGet can tell a separating
    // semicolon from one inside a literal or comment. statementRun then executes the statement
    // directly through QSqlQuery, or hands it to serverStatementRun when the dialect is a
    // server's. Both paths poll stopAsked during the run and end in rowsShown, changesShown or an
    // error in statusSet. The unsaved-work methods pass on to the editor, so the SQL text is what
    // is guarded, not the results.
    const qsizetype n = s.size();
    const QChar c = s[i];
    if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`')) {
        for (++i; i < n; ++i) {
            if (s[i] != c) continue;
            // In 'it''s' the quote at 3 is followed by another at 4, so both are passed and the
            // result is 7, after the closing quote at 6.
            if (i + 1 < n && s[i + 1] == c) { // a doubled quote stays inside
                ++i;
                continue;
            }
            return i + 1;
        }
        // An unclosed quote takes the rest of the text, so a semicolon in it does not end the
        // statement.
        return n;
    }
    if (c == QLatin1Char('[')) {
        const qsizetype end = s.indexOf(QLatin1Char(']'), i + 1);
        return end < 0 ? n : end + 1;
    }
    if (c == QLatin1Char('-') && i + 1 < n && s[i + 1] == QLatin1Char('-')) {
        const qsizetype end = s.indexOf(QLatin1Char('\n'), i + 2);
        return end < 0 ? n : end + 1;
    }
    if (c == QLatin1Char('/') && i + 1 < n && s[i + 1] == QLatin1Char('*')) {
        const qsizetype end = s.indexOf(QStringLiteral("*/"), i + 2);
        return end < 0 ? n : end + 2;
    }
    return i + 1;
}

bool commentAt(const QString& s, qsizetype i)
{
    return i + 1 < s.size() && ((s[i] == QLatin1Char('-') && s[i + 1] == QLatin1Char('-')) ||
                                (s[i] == QLatin1Char('/') && s[i + 1] == QLatin1Char('*')));
}

// Only blanks, comments and semicolons from `from` on.
bool restEmpty(const QString& s, qsizetype from)
{
    // Quoted text counts as content: tokenSkip is used here for comments alone. It returns a
    // position beyond i, so the loop always advances.
    for (qsizetype i = from; i < s.size();) {
        if (s[i].isSpace() || s[i] == QLatin1Char(';')) {
            ++i;
        } else if (commentAt(s, i)) {
            i = tokenSkip(s, i);
        } else {
            return false;
        }
    }
    return true;
}

// The progress check while a statement runs: windows repaint, the Stop is taken.
bool stopAsked() { return localInterrupt::pending() && localInterrupt::pendingServe(); }

} // namespace

localDbSqlWindow::localDbSqlWindow(const QString& connection) : QWidget(nullptr), connectionName(connection)
{
    editor = new localVclWidgetEditor();
    resultModel = new localDbtQueryModel();
    // setModel takes no ownership, so the window becomes the model's parent and deletes it.
    resultModel->setParent(this);
    resultView = new QTableView();
    resultView->setModel(resultModel);
    resultView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    statusLine = new QLabel();
    statusLine->setTextInteractionFlags(Qt::TextSelectableByMouse);
    statusLine->setWordWrap(true);
    QSplitter* split = new QSplitter(Qt::Vertical);
    split->addWidget(editor);
    split->addWidget(resultView);
    QVBoxLayout* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(split, 1);
    layout->addWidget(statusLine);
    statusSet(tr("Ctrl+Enter: выполнить инструкцию (выделенную или весь текст); Ctrl+Break: остановить"), false);
    // Return is the main key and Enter the one on the keypad; Qt treats them as different keys.
    for (const QKeySequence& key : {QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)}) {
        QShortcut* run = new QShortcut(key, this);
        // Limits the keys to focus inside this widget; with the default window-wide context,
        // several SQL windows in one MDI area would make them ambiguous.
        run->setContext(Qt::WidgetWithChildrenShortcut);
        connect(run, &QShortcut::activated, this, [this] { statementRun(); });
    }
    connect(editor->document(), &QTextDocument::modificationChanged, this,
            [this] { localUnsavedWork::get()->documentChanged(this); });
    // modificationChanged fires when the flag flips, so further typing in an already modified text
    // is reported through this signal.
    connect(editor, &QPlainTextEdit::textChanged, this, [this] { localUnsavedWork::get()->documentChanged(this); });
    resize(640, 480);
}

// Defined here, where localDbStatementWorker is a complete type, as the unique_ptr needs for its
// deletion.
localDbSqlWindow::~localDbSqlWindow() = default; // the worker's session ends with it

// An empty result comes with a refusal text, and a returned statement leaves refusal empty;
// statementRun relies on this.
QString localDbSqlWindow::statementGet(const QString& text, QString& refusal)
{
    refusal.clear();
    if (text.contains(QChar(0))) {
        refusal = tr("Текст инструкции содержит символ U+0000.");
        return QString();
    }
    qsizetype end = text.size();
    for (qsizetype i = 0; i < text.size();) {
        // In "select ';'; -- x" the literal at 7 is skipped as a whole, so end becomes 10 and the
        // result is "select ';'".
        if (text[i] == QLatin1Char(';')) {
            end = i;
            break;
        }
        i = tokenSkip(text, i);
    }
    // "select 1;;" passes, since further semicolons count as blank; "select 1; select 2" is
    // refused.
    if (end < text.size() && !restEmpty(text, end + 1)) {
        refusal = tr("Выполняется одна инструкция за раз: выделите нужную.");
        return QString();
    }
    const QString statement = text.left(end).trimmed();
    // A text of nothing but comments is not empty after trimming, hence the second test.
    if (statement.isEmpty() || restEmpty(statement, 0)) {
        refusal = tr("Нет инструкции.");
        return QString();
    }
    return statement;
}

void localDbSqlWindow::statusSet(const QString& text, bool error)
{
    statusLine->setText(text);
    statusLine->setStyleSheet(error ? QStringLiteral("color: #b00000") : QString());
}

bool localDbSqlWindow::statementRun()
{
    if (localProgramRun::active()) return false; // a program holds the engine and the Stop
    const QTextCursor cursor = editor->textCursor();
    // The selection goes through a document fragment because QTextCursor::selectedText separates
    // lines with U+2029, and tokenSkip needs a newline to end a "--" comment.
    const QString text = cursor.hasSelection() ? cursor.selection().toPlainText() : editor->toPlainText();
    QString refusal;
    const QString sql = statementGet(text, refusal);
    if (sql.isEmpty()) {
        statusSet(refusal, true);
        return false;
    }
    QSqlDatabase db = localDbConnection::database(connectionName);
    if (!db.isOpen()) {
        statusSet(tr("База данных не открыта."), true);
        return false;
    }
    if (localDbDialect::of(db).server()) return serverStatementRun(db, sql);
    QSqlQuery query(db);
    bool ran = false;
    bool stopped = false;
    {
        localProgramRun running; // Ctrl+Break and the Stop button reach stopAsked
        localDbProgressCheckSet(db, stopAsked);
        ran = query.exec(sql);
        // The check is removed right after exec, so later work on this connection does not poll
        // the Stop.
        localDbProgressCheckSet(db, nullptr);
        stopped = localInterrupt::requested();
    }
    // Success is judged by ran, not by stopped: a Stop that comes too late to interrupt the
    // statement still leaves its result shown.
    if (!ran) {
        statusSet(stopped ? tr("Прервано пользователем.") : tr("Ошибка: ") + query.lastError().text(), true);
        return false;
    }
    if (query.isSelect()) {
        // The query is moved into the model, which goes on reading rows from it; it must not be
        // used here afterwards.
        resultModel->setQuery(std::move(query));
        rowsShown(resultModel->canFetchMore());
    } else {
        changesShown(query.numRowsAffected());
    }
    return true;
}

bool localDbSqlWindow::serverStatementRun(const QSqlDatabase& db, const QString& sql)
{
    if (!worker) worker = std::make_unique<localDbStatementWorker>();
    localDbStatementWorker::outcome_t outcome;
    bool stopped = false;
    {
        localProgramRun running; // Ctrl+Break and the Stop button reach stopAsked
        outcome = worker->run(db, sql, stopAsked);
        stopped = localInterrupt::requested();
    }
    // Tested before ran, because after a cut the statement may or may not have taken effect and
    // neither other message would be true.
    if (outcome.cut) {
        statusSet(tr("Сервер не ответил на остановку: соединение окна разорвано, исход инструкции неизвестен."), true);
        return false;
    }
    if (!outcome.ran) {
        statusSet(stopped ? tr("Прервано пользователем.") : tr("Ошибка: ") + outcome.error, true);
        return false;
    }
    if (outcome.select) {
        resultModel->rowsSet(outcome.columns, std::move(outcome.rows));
        rowsShown(outcome.more);
    } else {
        changesShown(outcome.changed);
    }
    return true;
}

// Call it after the model is filled, as the count comes from the model: 256 rows with more unread
// show "256+".
void localDbSqlWindow::rowsShown(bool more)
{
    resultView->resizeColumnsToContents();
    statusSet(tr("Строк: %1%2").arg(resultModel->rowCount()).arg(more ? QStringLiteral("+") : QString()), false);
}

void localDbSqlWindow::changesShown(qlonglong rows)
{
    // Emptied so that rows of an earlier statement do not stand above the new count.
    resultModel->clear();
    statusSet(tr("Изменено строк: %1").arg(rows), false);
}

std::u16string localDbSqlWindow::documentName() const { return editor->fileName; }

bool localDbSqlWindow::documentModified() const { return editor->document()->isModified(); }

bool localDbSqlWindow::documentSave() { return editor->documentSave(); }

void localDbSqlWindow::documentDiscard() { editor->documentDiscard(); }

std::u16string localDbSqlWindow::documentText() const { return editor->toPlainText().toStdU16String(); }

localDbSqlWindow* localDbSqlWindowShow(const QString& connection, const std::u16string& title)
{
    localDbSqlWindow* window = new localDbSqlWindow(connection);
    localVCL::showWidgetTitled(window, title, false);
    window->editor->setFocus(Qt::OtherFocusReason);
    return window;
}
