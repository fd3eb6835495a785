// Tests of the application functions: the timed box and the data-file and save-file
// names through the dialog seam, the event line, and the captioned frame as drawn.
#include <gtest/gtest.h>

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <filesystem>
#include <iostream>
#include <regex>
#include <unistd.h>

#include "base/localString.h"
#include "support/test_stringSupport.h"
#include "support/widgetTestSupport.h"
#include "widgets/localCoutBuffer.h"
#include "widgets/localVCL.h"

using widgetTest::scriptedRecorder;

namespace {

// Runs the test body in a folder "w" below a fresh temporary folder, so that the data
// file's default name "../lib/Holvind200215.sqlite" lands in that folder's "lib".
struct dataFolder {
    // The destructor body runs before members are destroyed, so the working folder is already back
    // at its old place when this member goes.
    textTest::tempFolder top;
    // Taken by the member initialiser, before the constructor body changes the working folder;
    // read any later it would name "w".
    std::string old = std::filesystem::current_path();
    dataFolder()
    {
        // The folder must exist first, because current_path throws for a missing one. From "w",
        // "../lib" resolves to top/lib.
        std::filesystem::create_directories(top / "w");
        std::filesystem::current_path(top / "w");
        // An invalid QVariant removes the dynamic property. The application object outlives the
        // single test, so a name left by one would be found by the next.
        qApp->setProperty("dataFileName", QVariant());
    }
    ~dataFolder()
    {
        std::filesystem::current_path(old);
        qApp->setProperty("dataFileName", QVariant());
    }
    // Kept out of the constructor, so that a test chooses whether the default file exists. The one
    // byte "x" is no database; the tests need the file to be there, not to open.
    void defaultMake() const
    {
        std::filesystem::create_directories(top / "lib");
        textTest::fileBytesPut(top / "lib/Holvind200215.sqlite", "x");
    }
};

// The line number stays open, so that edits in the library do not break the match. Since
// regex_match must cover the whole output, a second line or a missing line end fails too.
const std::regex traceLine("defaultName=\\.\\./lib/Holvind200215\\.sqlite func: applicationGetDataFullFileName "
                           "file: \\.\\./lib/localVCL line: [0-9]+\n");

// Hands back two results: the name through the reference and the captured output as the return
// value. Callers therefore check the output first, which fills the name for the checks after it.
std::string dataFileGet(QString& name)
{
    testing::internal::CaptureStdout();
    name = localVCL::applicationGetDataFullFileName();
    return testing::internal::GetCapturedStdout();
}

} // namespace

TEST(localVclMessageBoxTimed, textCutTitleAndSeconds)
{
    // These lengths sit on both sides of the limit. With 511 characters the shown text is 507 plus
    // three dots, 510 again, and the full text moves to the detail. The letter takes two bytes in
    // UTF-8 but one UTF-16 unit, so a limit counted in bytes would fail the first case.
    const std::u16string text510(510, u'ж'), text511 = std::u16string(510, u'ж') + u"z";
    struct boxCase {
        const char* name;
        std::u16string text, title;
        int seconds;
        std::u16string shownText, detail, shownTitle;
    };
    // An empty title is replaced by the application's name, read here at run time so that the test
    // does not depend on how the test program is called.
    const std::u16string appName = QCoreApplication::applicationName().toStdU16String();
    // The seconds 3, 0 and -1 must reach the request unchanged, zero and negative included.
    const std::vector<boxCase> cases = {
        {"510 characters whole", text510, u"T", 3, text510, u"", u"T"},
        {"511 characters cut", text511, u"T", 0, std::u16string(507, u'ж') + u"...", text511, u"T"},
        {"empty title", u"x", u"", -1, u"x", u"", appName},
    };
    for (const boxCase& c : cases) {
        // A fresh recorder for each case answers the box by script, so that nobody has to press
        // OK, and starts with an empty list of shown requests.
        scriptedRecorder recorder{localDialogScripted::button(localDialogSeam::answerOk)};
        localVCL::messageBoxTimed(c.text, c.title, c.seconds);
        // ASSERT rather than EXPECT, because shown[0] is read next and must exist.
        ASSERT_EQ(recorder.shown.size(), 1u) << c.name;
        const localDialogRequest& r = recorder.shown[0];
        EXPECT_EQ(r.kind, localDialogRequest::kindInformation) << c.name;
        EXPECT_EQ(r.text, c.shownText) << c.name;
        EXPECT_EQ(r.detail, c.detail) << c.name;
        EXPECT_EQ(r.title, c.shownTitle) << c.name;
        EXPECT_EQ(r.seconds, c.seconds) << c.name;
        EXPECT_TRUE(r.arrowCursor) << c.name;
    }
}

TEST(localVclDataFile, storedNameIsKeptSilently)
{
    dataFolder folder;
    textTest::fileBytesPut(folder.top / "mine.sqlite", "x");
    const QString mine = QString::fromStdString(folder.top / "mine.sqlite");
    // Must follow the construction of the folder, which clears this property. The file was made
    // above, so the stored name points to something that exists.
    qApp->setProperty("dataFileName", mine);
    QString name;
    EXPECT_EQ(dataFileGet(name), "");
    EXPECT_EQ(name, mine);
}

// No dialog answer is scripted here: the default file exists, so the name is expected without a
// question. It comes back relative, as written in the library, and is stored in the property for
// later calls.
TEST(localVclDataFile, defaultFileIsTakenWithItsTraceLine)
{
    dataFolder folder;
    folder.defaultMake();
    QString name;
    EXPECT_TRUE(std::regex_match(dataFileGet(name), traceLine));
    EXPECT_EQ(name, QStringLiteral("../lib/Holvind200215.sqlite"));
    EXPECT_EQ(qApp->property("dataFileName").toString(), name);
}

// The three calls build on each other through the "dataFileName" property: the cancel stores a
// name without a file, the second call therefore asks again, and the third finds a valid name.
// Their order must stay.
TEST(localVclDataFile, dialogAnsweredOrCancelled)
{
    // Without defaultMake the default file is missing, which is what brings up the dialog.
    dataFolder folder;
    textTest::fileBytesPut(folder.top / "chosen.sqlite", "x");
    const std::u16string chosen = u16(folder.top / "chosen.sqlite");
    {
        // Each recorder has its own block, so that its script and its list end before the next one
        // begins.
        scriptedRecorder recorder{localDialogScripted::cancel()};
        QString name;
        EXPECT_TRUE(std::regex_match(dataFileGet(name), traceLine));
        EXPECT_EQ(name, QStringLiteral("../lib/Holvind200215.sqlite")); // the missing default is stored
        EXPECT_EQ(qApp->property("dataFileName").toString(), name);
        ASSERT_EQ(recorder.shown.size(), 1u);
        const localDialogRequest& r = recorder.shown[0];
        EXPECT_EQ(r.kind, localDialogRequest::kindFileOpen);
        EXPECT_EQ(r.title, u"Открыть базу данных");
        EXPECT_EQ(r.filter, u"*.sqlite *.sqlite");
        EXPECT_EQ(r.directory, QDir::currentPath().toStdU16String());
    }
    {
        // The stored default still has no file, so it does not count as a choice, and the trace
        // line is printed again before the question.
        scriptedRecorder recorder{localDialogScripted::name(chosen)}; // asked again
        QString name;
        EXPECT_TRUE(std::regex_match(dataFileGet(name), traceLine));
        EXPECT_EQ(name.toStdU16String(), chosen);
        EXPECT_EQ(recorder.shown.size(), 1u);
    }
    QString again; // a valid choice is asked for once
    EXPECT_EQ(dataFileGet(again), "");
    EXPECT_EQ(again.toStdU16String(), chosen);
}

TEST(localVclSaveFileName, answeredCancelledAndFullDevice)
{
    textTest::tempFolder folder;
    const std::string file = folder / "saved.prg";
    {
        scriptedRecorder recorder{localDialogScripted::name(u16(file))};
        // The returned name tells the caller that the file was written; a cancel and a failed
        // write both return an empty one. The text goes in as UTF-16 and is compared as UTF-8
        // bytes, so a byte order mark or a changed line end would fail.
        EXPECT_EQ(localVCL::saveFileNameGet(4, u"? \"Привет\"\n", u"Save", u"/tmp", u"*.prg"), u16(file));
        EXPECT_EQ(textTest::fileBytesGet(file), "? \"Привет\"\n");
        ASSERT_EQ(recorder.shown.size(), 1u);
        EXPECT_EQ(recorder.shown[0].kind, localDialogRequest::kindFileSave);
        EXPECT_EQ(recorder.shown[0].title, u"Save");
        EXPECT_EQ(recorder.shown[0].directory, u"/tmp");
        EXPECT_EQ(recorder.shown[0].filter, u"*.prg");
    }
    {
        scriptedRecorder recorder{localDialogScripted::cancel()};
        EXPECT_EQ(localVCL::saveFileNameGet(4, u"text", u"Save", u"", u""), u"");
        // Counts the folder's entries from the first to the end iterator. The one entry is
        // saved.prg from the block above, so this check depends on that block having run.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path), {}), 1); // nothing new
    }
    {
        // On Linux this device can be opened, but writing to it fails as on a full disk. The error
        // thus appears while writing or closing, and a check of the opening alone would miss it.
        scriptedRecorder recorder{localDialogScripted::name(u"/dev/full")}; // the failure box answers OK itself
        testing::internal::CaptureStdout();
        EXPECT_EQ(localVCL::saveFileNameGet(4, u"text", u"Save", u"", u""), u"");
        // Ends the capture and drops what the failure path printed; the test makes no claim about
        // it.
        testing::internal::GetCapturedStdout();
        // The first request is the file dialog, the second the box reporting the failure.
        ASSERT_EQ(recorder.shown.size(), 2u);
        EXPECT_EQ(recorder.shown[1].kind, localDialogRequest::kindCritical);
        EXPECT_NE(recorder.shown[1].text.find(u"Ошибка записи файла [/dev/full]"), std::u16string::npos);
    }
}

TEST(localVclEventCout, knownAndUnknownTypes)
{
    struct eventCase {
        QEvent::Type type;
        // Used as a regular expression, which is why the brackets and the point in the Leave text
        // are escaped.
        const char* pattern;
    };
    const std::vector<eventCase> cases = {
        {QEvent::KeyRelease, "7 unknown EVENT  "},
        {QEvent::Paint, "12 == QEvent::Paint "},
        {QEvent::Leave, "11 == QEvent::Leave \\(Mouse leaves widget's boundaries\\.\\) "},
    };
    for (const eventCase& c : cases) {
        // A bare event carrying just its type is enough, since the line is chosen by the type.
        QEvent event(c.type);
        testing::internal::CaptureStdout();
        localVCL::eventCout(&event);
        const std::string line = testing::internal::GetCapturedStdout();
        // Date and time are checked for their shape alone, as the clock moves on between runs.
        const std::regex expected(std::string(c.pattern) + "[0-9]{2}\\.[0-9]{2}\\.[0-9]{4} [0-9]{2}:[0-9]{2}:[0-9]{2} "
                                                           "func: localVCL::eventCout file: \\.\\./lib/localVCL "
                                                           "line: [0-9]+\n");
        EXPECT_TRUE(std::regex_match(line, expected)) << line;
    }
}

TEST(localVclQStringCout, writesUtf8AndALineEnd)
{
    testing::internal::CaptureStdout();
    // Letters of two bytes and a sign of three bytes in UTF-8 show a wrong conversion that plain
    // ASCII would hide.
    localVCL::qStringCout(QStringLiteral("Ёж €"));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Ёж €\n");
}

// The frame's top line runs at half the caption's height; from x = 6 the caption's own
// background covers it.
TEST(localVclCaptionedFrame, captionCoversTheLineFromX6)
{
    // Made without a parent, so the test owns the frame; deleting it at the end takes the label
    // along as its child.
    QWidget* frame = localVCL::captionedFrameCreate("Рамка", 5, 7, 200, 100);
    EXPECT_EQ(frame->geometry(), QRect(5, 7, 200, 100));
    QLabel* label = frame->findChild<QLabel*>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->pos(), QPoint(6, 0));
    // Sibling widgets are painted in the order of this list, so the last child lies on top. If the
    // label came earlier, the frame's line would run through the caption.
    EXPECT_EQ(frame->children().last(), label); // drawn after the frame
    const QImage image = frame->grab().toImage();
    const int lineY = label->height() / 2;
    // A sample from the middle of the label's lowest row, away from the line. The label starts at
    // x = 6, hence the 6 added to half its width.
    const QRgb background = image.pixel(label->width() / 2 + 6, label->height() - 1);
    const QRgb line = image.pixel(3, lineY);
    // Line and background must differ first; if they were equal, the comparisons below would hold
    // without showing anything.
    widgetTest::pixelExpect(image, 3, lineY, background, false, "captionedFrameLine");
    widgetTest::pixelExpect(image, 5, lineY, line, true, "captionedFrameLineBeforeCaption");
    widgetTest::pixelExpect(image, 6, lineY, background, true, "captionedFrameCaptionAtX6");
    // The last column is 199, so x = 196 lies beyond the caption, where the line must go on in the
    // same colour.
    widgetTest::pixelExpect(image, 199 - 3, lineY, line, true, "captionedFrameLineAfterCaption");
    delete frame;
}

TEST(localVclVerticalCenterAlign, centresMeet)
{
    QWidget reference, moved;
    // The odd height tests the integer halves: 20 + 31 / 2 gives the centre 35, and 35 - 10 / 2
    // gives y = 30. The x of the moved widget stays 70.
    reference.setGeometry(10, 20, 50, 31);
    moved.setGeometry(70, 0, 10, 10);
    localVCL::widgetVerticalCenterAlign(&reference, &moved);
    EXPECT_EQ(moved.pos(), QPoint(70, 20 + 15 - 5));
}

TEST(localVclProperties, unsetPointersAreNull)
{
    EXPECT_EQ(localVCL::mdiAreaGet(), nullptr);
    EXPECT_EQ(localVCL::messagePanelGet(), nullptr);
    // The pointer is kept as a number in the property. A text that cannot be converted must give
    // null and not some address.
    qApp->setProperty("localMdiArea", QStringLiteral("no number"));
    EXPECT_EQ(localVCL::mdiAreaGet(), nullptr);
    qApp->setProperty("localMdiArea", QVariant());
}

// The library's own installer: a buffer for std::cout, published in "localCoutBuffer".
TEST(localVclCoutBufferInstall, becomesTheBufferOfStandardOutput)
{
    std::streambuf* previous = std::cout.rdbuf();
    localVCL::coutBufferInstall();
    std::streambuf* installed = std::cout.rdbuf();
    // Put back before the first ASSERT, which leaves the test at once on failure and would
    // otherwise leave std::cout on the new buffer. It must also precede the delete.
    std::cout.rdbuf(previous);
    ASSERT_NE(installed, previous);
    auto* buffer = dynamic_cast<localCoutBuffer*>(installed);
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(qApp->property("localCoutBuffer").toLongLong(),
              static_cast<qlonglong>(reinterpret_cast<quintptr>(buffer)));
    // Cleared before the buffer is freed, so that the property never holds the address of a
    // deleted object.
    qApp->setProperty("localCoutBuffer", QVariant());
    delete buffer; // the programs keep theirs; the test frees it
}
