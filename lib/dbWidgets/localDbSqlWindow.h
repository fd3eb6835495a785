// SQL window: the code editor over a result grid and a status line, running one statement
// at a time on a connection: a statement giving rows shows them in the query view's model
// (long cells cut), any other says how many rows it changed; errors go to the status line.
// Ctrl+Enter runs; a long statement stops with the program Stop (Ctrl+Break). GUI thread.
#pragma once
#include <QString>
#include <QWidget>
#include <string>

#include "widgets/localUnsavedWork.h"

class QLabel;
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
};

// Opens an SQL window over the connection in the published MDI area (or a window of its
// own), titled; the caller does not keep it.
localDbSqlWindow* localDbSqlWindowShow(const QString& connection, const std::u16string& title);
