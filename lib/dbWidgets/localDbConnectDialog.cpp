// Server connection dialog: the fields of a server text and a password kept out of it.
#include "dbWidgets/localDbConnectDialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <algorithm>

#include "base/localDialogSeam.h"
#include "database/localDbConnection.h"

localDbConnectDialog::localDbConnectDialog(const QString& text)
{
    setWindowTitle(tr("Подключение к серверу"));
    localDbConnection::server_t server;
    QString reason;
    // A failed parse may have filled part of server, so it is reset and the dialog starts from the
    // defaults. The reason is not shown.
    if (text.isEmpty() || !localDbConnection::serverParse(text, server, reason)) server = localDbConnection::server_t();
    host = new QLineEdit(server.host.isEmpty() ? QStringLiteral("localhost") : server.host, this);
    port = new QSpinBox(this);
    port->setRange(0, 65535);
    // A spin box shows this text in place of its minimum, here 0. Port 0 thus means that none was
    // chosen, and serverText passes it on as 0.
    port->setSpecialValueText(tr("по умолчанию"));
    port->setValue(server.port > 0 ? server.port : 0);
    database = new QLineEdit(server.database, this);
    user = new QLineEdit(server.user, this);
    sslmode = new QComboBox(this);
    sslmode->addItem(tr("по умолчанию"), QString());
    for (const char* mode : {"disable", "allow", "prefer", "require", "verify-ca", "verify-full"})
        sslmode->addItem(QString::fromLatin1(mode), QString::fromLatin1(mode));
    // findData gives -1 for a mode that is not in the list, and max turns that into item 0, the
    // default. "require" is found at index 4.
    sslmode->setCurrentIndex(std::max(0, sslmode->findData(server.sslmode)));
    password = new QLineEdit(this);
    password->setEchoMode(QLineEdit::Password);
    password->setPlaceholderText(tr("из localDb.ini или ~/.pgpass"));
    buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Only these two fields decide whether OK is enabled.
    for (QLineEdit* field : {host, database})
        connect(field, &QLineEdit::textChanged, this, [this] { okEnabledUpdate(); });
    QFormLayout* form = new QFormLayout(this);
    form->addRow(tr("Сервер:"), host);
    form->addRow(tr("Порт:"), port);
    form->addRow(tr("База данных:"), database);
    form->addRow(tr("Пользователь:"), user);
    form->addRow(tr("Шифрование (sslmode):"), sslmode);
    form->addRow(tr("Пароль:"), password);
    form->addRow(buttons);
    // The texts were set before the signals were connected, so the button's first state has to be
    // worked out here.
    okEnabledUpdate();
    (database->text().isEmpty() ? database : password)->setFocus();
}

// The mode comes from the item's data, because the caption of the first item is translated text.
// The password is left out; localDbConnectDialogAsk hands it over separately.
QString localDbConnectDialog::serverText() const
{
    localDbConnection::server_t server;
    server.host = host->text().trimmed();
    server.port = port->value();
    server.database = database->text().trimmed();
    server.user = user->text().trimmed();
    server.sslmode = sslmode->currentData().toString();
    return localDbConnection::serverTextMake(server);
}

void localDbConnectDialog::okEnabledUpdate()
{
    // Trimmed just as in serverText, so a field of blanks counts as empty.
    buttons->button(QDialogButtonBox::Ok)
        ->setEnabled(!host->text().trimmed().isEmpty() && !database->text().trimmed().isEmpty());
}

// Both arguments are written only on acceptance; after Cancel the caller's values are unchanged.
bool localDbConnectDialogAsk(QString& text, QString& password)
{
    localDbConnectDialog dialog(text);
    const int result = localDialogSeam::exec(&dialog, dialog.windowTitle().toStdU16String());
    // An Accepted result counts only while OK is enabled, so a dialog accepted by another way than
    // the button still needs a host and a database.
    const bool accepted = result == QDialog::Accepted && dialog.buttons->button(QDialogButtonBox::Ok)->isEnabled();
    if (accepted) {
        text = dialog.serverText();
        password = dialog.password->text();
    }
    // Done on both paths, and after the copy above has been taken.
    dialog.password->clear();
    return accepted;
}
