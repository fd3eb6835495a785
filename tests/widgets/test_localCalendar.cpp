// Tests of the date chooser through the dialog seam: a preselected day, a day chosen with
// the keyboard, Escape, short and invalid texts, and the window it opens.
#include <gtest/gtest.h>

#include <QTableView>
#include <QTest>

#include "support/widgetTestSupport.h"
#include "widgets/localCalendar.h"
#include "widgets/localVCL.h"

using widgetTest::scriptedRecorder;

namespace {

// A seam answer that shows the live calendar, notes its date and window flags, presses
// the keys on its day table and gives the dialog's result.
localDialogScripted keysPress(std::vector<Qt::Key> keys, QDate* opened = nullptr, Qt::WindowFlags* flags = nullptr)
{
    return localDialogScripted::run([=](const localDialogRequest& request) {
        auto* dialog = static_cast<localCalendar*>(request.dialog);
        dialog->show();
        if (opened) *opened = dialog->calendar.selectedDate();
        if (flags) *flags = dialog->windowFlags();
        QTableView* days = dialog->calendar.findChild<QTableView*>();
        for (Qt::Key key : keys) QTest::keyClick(days, key);
        return dialog->result();
    });
}

} // namespace

TEST(localCalendar, chooseTheNextDayWithTheKeyboard)
{
    QDate opened;
    Qt::WindowFlags flags;
    scriptedRecorder recorder{keysPress({Qt::Key_Right, Qt::Key_Return}, &opened, &flags)};
    testing::internal::CaptureStdout();
    EXPECT_EQ(localVCL::dateChoose(u"20210320"), u"20210321");
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(opened, QDate(2021, 3, 20));
    EXPECT_TRUE(flags & Qt::FramelessWindowHint);
    EXPECT_FALSE(flags & Qt::X11BypassWindowManagerHint); // it must keep the keyboard
    EXPECT_EQ(printed.rfind(" func: dateSelected file: ../lib/localVCL line: ", 0), 0u) << printed;
    ASSERT_EQ(recorder.shown.size(), 1u);
    EXPECT_EQ(recorder.shown[0].kind, localDialogRequest::kindExec);
}

TEST(localCalendar, escapeGivesNothing)
{
    scriptedRecorder recorder{keysPress({Qt::Key_Right, Qt::Key_Escape})};
    EXPECT_EQ(localVCL::dateChoose(u"20210320"), u"");
}

TEST(localCalendar, shortOrInvalidTextsOpenOnToday)
{
    for (const char16_t* text : {u"", u"2021032", u"20211345", u"abcdefgh"}) {
        QDate opened;
        scriptedRecorder recorder{keysPress({Qt::Key_Return}, &opened)};
        testing::internal::CaptureStdout();
        const std::u16string chosen = localVCL::dateChoose(text);
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(opened, QDate::currentDate()) << u8(text);
        EXPECT_EQ(chosen, QDate::currentDate().toString(QStringLiteral("yyyyMMdd")).toStdU16String()) << u8(text);
    }
}

TEST(localCalendar, dateSetFromTextReadsTheFieldsAsFarAsPresent)
{
    localCalendar calendar(nullptr);
    calendar.dateSetFromText(u"19991231");
    EXPECT_EQ(calendar.calendar.selectedDate(), QDate(1999, 12, 31));
    calendar.dateSetFromText(u"20000229xyz"); // the rest is not read
    EXPECT_EQ(calendar.calendar.selectedDate(), QDate(2000, 2, 29));
    calendar.dateSetFromText(u"20010229"); // no such day: unchanged
    EXPECT_EQ(calendar.calendar.selectedDate(), QDate(2000, 2, 29));
}
