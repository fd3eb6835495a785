// localMdiMainWindow: morvane's main window: the MDI area where every window the library
// shows opens, and a docked read-only message panel fed by standard output (COUT) over a
// line that runs what is typed in the program context. GUI thread.
#pragma once
#include "widgets/localMainWindow.h"

class QDockWidget;
class QLineEdit;
class QMdiArea;
class QTextEdit;

class localMdiMainWindow : public localMainWindow {
    Q_OBJECT
public:
    localMdiMainWindow(); // publishes "localMdiArea" and "localMessagePanel"

public slots:
    // Appends the line to the message panel and opens its dock.
    void COUT(const QString& line);

protected:
    void closeEvent(QCloseEvent* event) override; // closes without asking

private slots:
    void lineRun();

private:
    QMdiArea* area;
    QTextEdit* panel;
    QLineEdit* line;
    QDockWidget* dock;
};
