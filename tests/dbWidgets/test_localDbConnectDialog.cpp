// Tests of the server connection dialog answered through the dialog seam: the server text
// made from the fields (default port, user, sslmode, names that need percent-encoding) and
// read back the same by the layer, the password kept apart from it, the fields filled from a
// text, OK refused without a database, and a cancel.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include "database/localDbConnection.h"
#include "dbWidgets/localDbConnectDialog.h"
#include "support/widgetTestSupport.h"

using widgetTest::scriptedRecorder;

namespace {

struct fields_t {
    QString host;
    int port; // 0: the default
    QString database;
    QString user;
    QString sslmode; // empty: the default
    QString password;
};

// The dialog's answer: the fields typed, then OK as a user presses it (ignored while disabled).
localDialogScripted typed(const fields_t& f)
{
    return localDialogScripted::run([f](const localDialogRequest& request) {
        auto* dialog = static_cast<localDbConnectDialog*>(static_cast<QDialog*>(request.dialog));
        dialog->host->setText(f.host);
        dialog->port->setValue(f.port);
        dialog->database->setText(f.database);
        dialog->user->setText(f.user);
        dialog->sslmode->setCurrentIndex(dialog->sslmode->findData(f.sslmode));
        dialog->password->setText(f.password);
        dialog->buttons->button(QDialogButtonBox::Ok)->click();
        return dialog->result();
    });
}

} // namespace

TEST(localDbConnectDialog, theFieldsMakeAServerTextThatReadsBackTheSame)
{
    const struct {
        fields_t fields;
        const char* text;
    } cases[] = {
        {{"db.example.org", 0, "shop", "", "", ""}, "postgresql://db.example.org/shop"},
        {{"db.example.org", 5432, "shop", "ann", "", "s3cret"}, "postgresql://ann@db.example.org:5432/shop"},
        {{"10.0.0.7", 6543, "shop", "ann", "require", ""}, "postgresql://ann@10.0.0.7:6543/shop?sslmode=require"},
        {{" /tmp/my sock ", 0, "Склад 1", "a@b:c", "verify-full", "p@ss:/?w"},
         "postgresql://a%40b%3Ac@%2Ftmp%2Fmy%20sock/%D0%A1%D0%BA%D0%BB%D0%B0%D0%B4%201?sslmode=verify-full"},
        {{"::1", 15432, "a/b?c#d&e", "", "", ""}, "postgresql://%3A%3A1:15432/a%2Fb%3Fc%23d%26e"},
    };
    for (const auto& c : cases) {
        const fields_t& f = c.fields;
        QString text;
        QString password;
        {
            scriptedRecorder recorder{typed(f)};
            ASSERT_TRUE(localDbConnectDialogAsk(text, password)) << c.text;
            ASSERT_EQ(recorder.shown.size(), 1u);
            EXPECT_EQ(recorder.shown[0].kind, localDialogRequest::kindExec);
        }
        EXPECT_EQ(text.toStdString(), c.text);
        EXPECT_EQ(password, f.password) << c.text;
        localDbConnection::server_t server;
        QString reason;
        ASSERT_TRUE(localDbConnection::serverParse(text, server, reason)) << c.text << ": " << reason.toStdString();
        EXPECT_EQ(server.host, f.host.trimmed()) << c.text;
        EXPECT_EQ(server.port, f.port == 0 ? -1 : f.port) << c.text;
        EXPECT_EQ(server.database, f.database) << c.text;
        EXPECT_EQ(server.user, f.user) << c.text;
        EXPECT_EQ(server.sslmode, f.sslmode) << c.text;
        // Filled from its own text, the dialog gives that text again, and no password.
        localDbConnectDialog again(text);
        EXPECT_EQ(again.serverText(), text);
        EXPECT_TRUE(again.password->text().isEmpty());
    }
}

TEST(localDbConnectDialog, withoutADatabaseOrCancelledNothingIsGiven)
{
    QString text = QStringLiteral("postgresql://ann@h/kept");
    QString password = QStringLiteral("old");
    {
        scriptedRecorder recorder{typed({"h", 0, "  ", "ann", "", "pw"})};
        EXPECT_FALSE(localDbConnectDialogAsk(text, password));
    }
    {
        scriptedRecorder recorder{localDialogScripted::cancel()};
        EXPECT_FALSE(localDbConnectDialogAsk(text, password));
    }
    EXPECT_EQ(text, QStringLiteral("postgresql://ann@h/kept"));
    EXPECT_EQ(password, QStringLiteral("old"));
    localDbConnectDialog empty;
    EXPECT_EQ(empty.host->text(), QStringLiteral("localhost"));
    EXPECT_FALSE(empty.buttons->button(QDialogButtonBox::Ok)->isEnabled());
    empty.database->setText(QStringLiteral("d"));
    EXPECT_TRUE(empty.buttons->button(QDialogButtonBox::Ok)->isEnabled());
}
