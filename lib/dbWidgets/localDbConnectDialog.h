// Server connection dialog: host, port, database, user, sslmode and a password, giving the
// server text "postgresql://..." (never holding the password) and, apart, the password for
// that one connection. GUI thread; run through the dialog seam.
#pragma once
#include <QDialog>
#include <QString>

class QComboBox;
class QDialogButtonBox;
class QLineEdit;
class QSpinBox;

class localDbConnectDialog : public QDialog {
    Q_OBJECT
public:
    QLineEdit* host = nullptr;
    QSpinBox* port = nullptr; // 0: libpq's default
    QLineEdit* database = nullptr;
    QLineEdit* user = nullptr;
    QComboBox* sslmode = nullptr; // the first entry: none given
    QLineEdit* password = nullptr;
    QDialogButtonBox* buttons = nullptr;

    // A parentless dialog with its fields filled from the server text (host "localhost"
    // for an empty or unreadable one); OK enabled only while a host and a database are named.
    explicit localDbConnectDialog(const QString& text = QString());

    // The server text of the fields, without the password.
    QString serverText() const;

private:
    void okEnabledUpdate();
};

// Runs the dialog through the seam, filled from text; after OK, text holds the server text
// and password the password typed (empty when none). False and both untouched otherwise.
bool localDbConnectDialogAsk(QString& text, QString& password);
