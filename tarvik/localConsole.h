// localConsole: tarvik's console window: an output pane fed by standard output (COUT) over
// a line that runs what is typed as one statement in the global context. GUI thread.
#pragma once
#include <QWidget>

class QLineEdit;
class QPlainTextEdit;
class localContextUTF8;
class localCoutBuffer;

class localConsole : public QWidget {
    Q_OBJECT
public:
    localConsole(); // makes the console's context, the first and so the global one

    // Builds the console, routes standard output into it, prints the banner and shows it.
    static void startUp(localCoutBuffer* buffer);

public slots:
    void COUT(const QString& line);

private slots:
    void lineRun();

private:
    QPlainTextEdit* output;
    QLineEdit* line;
    localContextUTF8* context;
};
