// Tests of the widget set's dialog handler: the real Qt dialogs (run under offscreen and
// answered by code on the live dialog, never by a person) and the headless form.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <functional>

#include "base/localString.h"
#include "support/test_stringSupport.h"
#include "widgets/localDialogsQt.h"

namespace {

// Runs action on the modal dialog once it is up; a dialog still up after 20 s is closed
// and the test fails (a box that does not close itself would otherwise hang the run).
struct modalAnswer {
    // Both timers end with this object, so it must live through the show call it answers and be
    // gone before the next dialog is answered.
    QTimer poll, guard;
    // Construct it before the blocking show call: the timers fire only once the dialog's own event
    // loop runs. With an empty action nothing polls and only the guard is armed.
    explicit modalAnswer(std::function<void(QWidget*)> action)
    {
        if (action) {
            QObject::connect(&poll, &QTimer::timeout, [this, action] {
                if (QWidget* modal = QApplication::activeModalWidget()) {
                    // Stopped before the action, or a box that the action merely looks at would be
                    // handed to it again every 10 ms.
                    poll.stop();
                    action(modal);
                }
            });
            poll.start(10);
        }
        QObject::connect(&guard, &QTimer::timeout, [] {
            ADD_FAILURE() << "the dialog did not close";
            // Closing the dialog lets the blocked show call return, so the test ends as failed
            // instead of hanging.
            if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
        });
        guard.setSingleShot(true);
        guard.start(20000);
    }
};

localDialogRequest requestOf(localDialogRequest::kind_t kind, const std::u16string& title, const std::u16string& text)
{
    localDialogRequest r;
    r.kind = kind;
    r.title = title;
    r.text = text;
    return r;
}

} // namespace

// Nobody presses a button here: the box has to go away after its one second, and the answer is
// still OK.
TEST(localDialogsQt, timedInformationBoxClosesItself)
{
    localDialogRequest r = requestOf(localDialogRequest::kindInformation, u"Сообщение", u"Привет");
    r.seconds = 1;
    r.detail = u"подробно";
    std::u16string seenTitle, seenText;
    // The locals are captured by reference, which holds because the action runs inside show, while
    // this function is still on the stack.
    modalAnswer watch([&](QWidget* w) { // only looks
        auto* box = qobject_cast<QMessageBox*>(w);
        // With another kind of widget both strings stay empty, so the comparisons after show fail.
        if (box == nullptr) return;
        seenTitle = box->windowTitle().toStdU16String();
        seenText = box->text().toStdU16String();
        EXPECT_EQ(box->detailedText(), QStringLiteral("подробно"));
        EXPECT_EQ(box->icon(), QMessageBox::Information);
        EXPECT_TRUE(box->isSizeGripEnabled());
    });
    const localDialogAnswer answer = localDialogsQt::show(r);
    EXPECT_EQ(answer.button, localDialogSeam::answerOk);
    EXPECT_EQ(seenTitle, u"Сообщение");
    EXPECT_EQ(seenText, u"Привет");
}

TEST(localDialogsQt, questionAnsweredOnTheLiveBox)
{
    localDialogRequest r = requestOf(localDialogRequest::kindQuestion, u"Выход", u"Вы уверены?");
    r.buttons = localDialogSeam::answerYes | localDialogSeam::answerNo;
    modalAnswer press([](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        // A failed ASSERT leaves only this lambda; the dialog then stays up until the guard closes
        // it.
        ASSERT_NE(box, nullptr);
        box->button(QMessageBox::No)->click();
    });
    EXPECT_EQ(localDialogsQt::show(r).button, localDialogSeam::answerNo);
}

TEST(localDialogsQt, integerInputAcceptedOrRejected)
{
    localDialogRequest r = requestOf(localDialogRequest::kindInteger, u"Число", u"Сколько?");
    r.number = 5;
    r.minimum = 0;
    r.maximum = 100;
    {
        // The inner block ends this helper, and with it its 20 s guard, before the second dialog
        // opens.
        modalAnswer enter([](QWidget* w) {
            auto* dialog = qobject_cast<QInputDialog*>(w);
            ASSERT_NE(dialog, nullptr);
            dialog->setIntValue(42);
            static_cast<QDialog*>(dialog)->accept(); // QFileDialog keeps its accept protected
        });
        const localDialogAnswer answer = localDialogsQt::show(r);
        EXPECT_TRUE(answer.accepted);
        EXPECT_EQ(answer.number, 42);
    }
    {
        modalAnswer cancel([](QWidget* w) { qobject_cast<QDialog*>(w)->reject(); });
        const localDialogAnswer answer = localDialogsQt::show(r);
        EXPECT_FALSE(answer.accepted);
        // A rejected input still carries the number from the request, so callers have to look at
        // accepted and not at the number.
        EXPECT_EQ(answer.number, 5);
    }
}

// The file dialog starts on the selected filter and reports the one chosen with the name.
TEST(localDialogsQt, fileDialogStartsOnTheSelectedFilterAndReportsTheChosenOne)
{
    textTest::tempFolder folder;
    // The file is created first so that an open dialog has an existing name to accept.
    textTest::fileBytesPut(folder / "a.c", "");
    localDialogRequest r = requestOf(localDialogRequest::kindFileOpen, u"Open file:", u"");
    r.directory = u16(folder.path);
    r.filter = u"A (*.a);;B (*.b);;C (*.c);;";
    // B is neither the first filter nor the one chosen later, so the start filter and the reported
    // filter are each proved separately.
    r.selectedFilter = u"B (*.b)";
    QString startedOn;
    modalAnswer choose([&](QWidget* w) {
        QFileDialog* dialog = qobject_cast<QFileDialog*>(w);
        ASSERT_NE(dialog, nullptr);
        // Read before the next line changes the filter.
        startedOn = dialog->selectedNameFilter();
        dialog->selectNameFilter(QStringLiteral("C (*.c)"));
        dialog->selectFile(QString::fromStdString(folder / "a.c"));
        static_cast<QDialog*>(dialog)->accept(); // QFileDialog keeps its accept protected
    });
    const localDialogAnswer answer = localDialogsQt::show(r);
    EXPECT_EQ(startedOn, QStringLiteral("B (*.b)"));
    EXPECT_TRUE(answer.accepted);
    EXPECT_EQ(u8(answer.text), folder / "a.c");
    EXPECT_EQ(answer.filter, u"C (*.c)");
}

TEST(localDialogsQt, ownDialogRunsAndGivesItsCode)
{
    QDialog dialog;
    localDialogRequest r = requestOf(localDialogRequest::kindExec, u"Строка", u"");
    // The dialog lives on this stack frame, so the request only lends it and show must leave it
    // undeleted.
    r.dialog = &dialog;
    modalAnswer finish([&dialog](QWidget* w) {
        EXPECT_EQ(w, &dialog);
        // 7 is neither accepted (1) nor rejected (0), which shows that the dialog's code comes
        // back unchanged.
        dialog.done(7);
    });
    EXPECT_EQ(localDialogsQt::show(r).button, 7);
}

// Offscreen the handler opens nothing: title and text on standard output, the default answer.
TEST(localDialogsQt, headlessWritesTitleAndTextAndAnswersTheDefault)
{
    // The tests above call show directly and get real dialogs even here; handle takes the text
    // route because no display is available.
    EXPECT_FALSE(localDialogsQt::displayAvailable());
    struct headlessCase {
        localDialogRequest::kind_t kind;
        int defaultButton;
        int button;
        bool accepted;
    };
    // With no default button the information box answers OK, while the question gives back the
    // default it was handed. The file and number requests end like a cancelled dialog, with
    // accepted false.
    const std::vector<headlessCase> cases = {
        {localDialogRequest::kindInformation, 0, localDialogSeam::answerOk, false},
        {localDialogRequest::kindQuestion, localDialogSeam::answerNo, localDialogSeam::answerNo, false},
        {localDialogRequest::kindFileOpen, 0, 0, false},
        {localDialogRequest::kindInteger, 0, 0, false},
    };
    for (const headlessCase& c : cases) {
        localDialogRequest r = requestOf(c.kind, u"Заголовок", u"Текст");
        r.defaultButton = c.defaultButton;
        // Google Test allows one stdout capture at a time, so each one is closed by
        // GetCapturedStdout before the next begins.
        testing::internal::CaptureStdout();
        const localDialogAnswer answer = localDialogsQt::handle(r);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "Заголовок\nТекст\n") << c.kind;
        EXPECT_EQ(answer.button, c.button) << c.kind;
        EXPECT_EQ(answer.accepted, c.accepted) << c.kind;
        EXPECT_TRUE(answer.text.empty()) << c.kind;
    }
    testing::internal::CaptureStdout();
    localDialogsQt::handle(requestOf(localDialogRequest::kindBeep, u"", u""));
    // A beep leaves no trace at all, not even the line ends that the other kinds write after title
    // and text.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}
