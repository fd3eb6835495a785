// SQL window: the code editor over a result grid and a status line, running one statement
// at a time on a connection: a statement giving rows shows them in the query view's model
// (long cells cut), any other says how many rows it changed; errors go to the status line.
// Ctrl+Enter runs; a long statement stops with the program Stop (Ctrl+Break). On a server the
// statement runs on the window's own session in a worker (localDbStatementWorker), so the
// window repaints and the Stop cancels it there. GUI thread.
#pragma once
#include <QString>
#include <QWidget>
#include <memory>
#include <string>

#include "widgets/localUnsavedWork.h"

class QLabel;
class QSqlDatabase;
class localDbStatementWorker;
class QTableView;
class localDbtQueryModel;
class localVclWidgetEditor;

class localDbSqlWindow : public QWidget, public localUnsavedDocument {
    Q_OBJECT
public:
    // A parentless window over the connection, its editor empty.
    explicit localDbSqlWindow(const QString& connection);
    ~localDbSqlWindow() override;

    // The statement to run: the selection when there is one, else the whole text; without
    // its final ";" and blanks. Empty, with the reason, when it holds more than one statement.
    static QString statementGet(const QString& text, QString& refusal);
    // Runs the editor's statement (statementGet); the outcome in the status line. True when
    // it ran.
    bool statementRun();

    QString connectionName;
    localVclWidgetEditor* editor = nullptr;
    QTableView* resultView = nullptr;
    localDbtQueryModel* resultModel = nullptr;
    QLabel* statusLine = nullptr;

    // The guarded document: the SQL text, saved to a file of the user's choice.
    QWidget* documentWidget() override { return this; }
    std::u16string documentName() const override;
    bool documentModified() const override;
    bool documentSave() override;
    void documentDiscard() override;
    std::u16string documentKind() const override { return u"sql"; }
    std::u16string documentText() const override;

private:
    void statusSet(const QString& text, bool error);
    // The statement on the server's worker: the Stop reaches the server as a cancel request;
    // a server that does not end it in time has the window's session cut, a failure.
    bool serverStatementRun(const QSqlDatabase& db, const QString& sql);
    // The count of rows the grid shows ("+": more unread) or of rows changed (grid emptied).
    void rowsShown(bool more);
    void changesShown(qlonglong rows);

    std::unique_ptr<localDbStatementWorker> worker; // made by the first server statement
};

// Opens an SQL window over the connection in the published MDI area (or a window of its
// own), titled; the caller does not keep it.
localDbSqlWindow* localDbSqlWindowShow(const QString& connection, const std::u16string& title);
