// localMainWindow: the main-window base of the windows the widget set opens and of the
// MDI program's window; its close asks the user, then each running form inside. GUI thread.
#pragma once
#include <QMainWindow>

class localMainWindow : public QMainWindow {
    Q_OBJECT
public:
    localMainWindow(); // no parent, the window icon from the resources

protected:
    // The exit question; Yes then asks every running form inside, the first No keeps the window.
    void closeEvent(QCloseEvent* event) override;
};

// The running forms among the widget's descendants (recognised by their meta-object
// class name "localForm"), in the order findChildren gives.
QList<QWidget*> localFormsInside(QWidget* widget);
// Asks a running form through its closeEventBefor(); true when it agrees to close (or
// cannot be asked).
bool localFormCloseAgreed(QWidget* form);
