// Tests of the Qt build's text parts: Base64 against coreutils base64, Base64
// files, and the boxes of a failed save and of the fatal stop through the dialog seam.
#include <gtest/gtest.h>

#include <QApplication>
#include <QByteArray>
#include <fcntl.h>
#include <regex>
#include <unistd.h>

#include "base/localDialogSeam.h"
#include "base/localStd.h"
#include "base/localString.h"
#include "support/test_stringSupport.h"
#include "widgets/localWidgetsInstall.h"

using textTest::commandRun;
using textTest::fileBytesGet;
using textTest::fileBytesPut;
using textTest::tempFolder;

namespace {

std::u16string wide(const std::string& s) { return u16(s); }

std::string narrow(const std::u16string& ascii) { return std::string(ascii.begin(), ascii.end()); }

std::string regexEscape(const std::string& s)
{
    static const std::regex special(R"([.^$|()\[\]{}*+?\\])");
    return std::regex_replace(s, special, R"(\$&)");
}

std::vector<std::string> base64Samples()
{
    std::string allBytes;
    for (int b = 0; b < 256; ++b) allBytes += static_cast<char>(b);
    return {"",
            "f",
            "fo",
            "foo",
            "foob",
            "fooba",
            "foobar",
            "\n",
            std::string("\0\0\0\0", 4),
            "Привет, мир!\r\n",
            allBytes,
            std::string(1000, '\xFF')};
}

} // namespace

TEST(localStringBase64, encodeAgreesWithCoreutils)
{
    for (const std::string& bytes : base64Samples()) {
        int status = -1;
        const std::string expected = commandRun("base64 -w0", bytes, &status);
        ASSERT_EQ(status, 0);
        const QByteArray array(bytes.data(), static_cast<qsizetype>(bytes.size()));
        EXPECT_EQ(narrow(localString::byteArrayToBase64StdWString(array)), expected) << bytes.size();
    }
    EXPECT_EQ(localString::byteArrayToBase64StdWString(QByteArray("fo")), u"Zm8=");
}

TEST(localStringBase64, decodeAgreesWithCoreutils)
{
    for (const std::string& bytes : base64Samples()) {
        const std::string text = commandRun("base64 -w0", bytes);
        int status = -1;
        const std::string expected = commandRun("base64 -d", text, &status);
        ASSERT_EQ(status, 0);
        ASSERT_EQ(expected, bytes);
        const QByteArray decoded = localString::base64StdWStringToByteArray(wide(text));
        EXPECT_EQ(std::string(decoded.constData(), static_cast<size_t>(decoded.size())), expected) << bytes.size();
    }
}

TEST(localStringBase64, alphabetIsTheStandardOne)
{
    std::string bytes;
    for (int v = 0; v < 64; ++v) bytes += static_cast<char>(v << 2); // each 6-bit value in turn, then zero bits
    const std::string encoded = commandRun("base64 -w0", bytes);
    EXPECT_EQ(localString::base64_chars, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/");
    EXPECT_EQ(narrow(localString::byteArrayToBase64StdWString(QByteArray(bytes.data(), 64))), encoded);
}

// Reading a file as Base64 gives its bytes' Base64 text, with no line feed added.
TEST(localStringBase64, readFileAsBase64)
{
    tempFolder folder;
    for (const std::string& bytes : base64Samples()) {
        fileBytesPut(folder / "bin", bytes);
        localReturnStateType state = localReturnStateOk;
        std::u16string text = u"prefix";
        ASSERT_TRUE(localString::readFromFile(state, wide(folder / "bin"), text, localString::possibleCodePageBase64));
        EXPECT_EQ(state, localReturnStateOk);
        EXPECT_EQ(narrow(text), "prefix" + commandRun("base64 -w0", bytes)) << bytes.size();
    }
    localReturnStateType state = localReturnStateOk;
    std::u16string text;
    EXPECT_FALSE(localString::readFromFile(state, wide(folder / "missing"), text, localString::possibleCodePageBase64));
    EXPECT_EQ(state, localReturnStateFileNotFound);
}

// Saving Base64 text writes the decoded bytes unchanged (a 0x0A stays one byte).
TEST(localStringBase64, saveBase64WritesDecodedBytes)
{
    tempFolder folder;
    for (const std::string& bytes : base64Samples()) {
        const std::string text = commandRun("base64 -w0", bytes);
        ASSERT_TRUE(localString::save(0, localString::possibleCodePageBase64, wide(text), wide(folder / "out")));
        EXPECT_EQ(fileBytesGet(folder / "out"), bytes) << bytes.size();
    }
    ASSERT_TRUE(localString::save(0, localString::possibleCodePageBase64, u"YQ==", wide(folder / "out")));
    ASSERT_TRUE(localString::save(1, localString::possibleCodePageBase64, u"Cg==", wide(folder / "out")));
    EXPECT_EQ(fileBytesGet(folder / "out"), "a\n");
}

// The save box: title "save", the trace lines and the file name as given; a write
// that fails after the open adds its own line.
TEST(localStringQtFiles, saveFailureGoesThroughTheSeam)
{
    tempFolder folder;
    const std::u16string missing = wide(folder.path) + u"\\нет\\файл.txt";
    localDialogRecorder recorder;
    testing::internal::CaptureStdout();
    EXPECT_FALSE(localString::save(0, localString::possibleCodePageUtf8, u"x", missing));
    EXPECT_FALSE(localString::save(0, localString::possibleCodePageCp1251, u"x", u"/dev/full"));
    EXPECT_FALSE(localString::s1ave(0, u"x", missing, true));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    ASSERT_EQ(recorder.shown.size(), 3u);

    const std::string head = "func: save\n file: \\.\\./lib/localInterpretatorUTF8\n line: [0-9]+\n";
    EXPECT_EQ(recorder.shown[0].title, u"save");
    EXPECT_TRUE(recorder.shown[0].arrowCursor);
    EXPECT_TRUE(std::regex_match(u8(recorder.shown[0].text),
                                 std::regex(head + "Ошибка записи файла \\[" + regexEscape(u8(missing)) + "\\]\n")))
        << u8(recorder.shown[0].text);
    EXPECT_TRUE(std::regex_match(u8(recorder.shown[1].text), // a device is refused before it is opened
                                 std::regex(head + "Ошибка записи файла \\[/dev/full\\]\n")))
        << u8(recorder.shown[1].text);

    EXPECT_EQ(recorder.shown[2].title, u"s1ave");
    EXPECT_FALSE(recorder.shown[2].arrowCursor);
    EXPECT_NE(recorder.shown[2].text.find(u"[" + wide(folder.path) + u"/нет/файл.txt]"), std::u16string::npos);
}

// With no QApplication no box can be shown: the report goes to standard output.
TEST(localStringQtFiles, saveFailureWithoutDisplayPrints)
{
    const localDialogSeam::handler_t previous = localDialogSeam::handlerSet(nullptr); // nobody to answer
    EXPECT_FALSE(localDialogSeam::critical(u"t", u"x"));
    testing::internal::CaptureStdout();
    EXPECT_FALSE(localString::save(0, localString::possibleCodePageUtf8, u"x", u"/dev/full"));
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find(" Error write file!!! [/dev/full]  func: save"), std::string::npos) << out;
    EXPECT_EQ(out.find("failed after open"), std::string::npos) << out; // a device is never opened
    localDialogSeam::handlerSet(previous);
}

// The Qt build's fatal stop: the trace line, the box "Halt!!! Runtime error."
// through the seam, no key wait, exit code 1.
TEST(localStdQtDeathTest, exitFailureShowsTheHaltBox)
{
    EXPECT_EXIT(
        {
            dup2(STDERR_FILENO, STDOUT_FILENO);
            localDialogSeam::handlerSet([](const localDialogRequest& request) {
                std::fprintf(stderr, "BOX[%s|%s|%d]\n", u8(request.title).c_str(), u8(request.text).c_str(),
                             request.arrowCursor ? 1 : 0);
                localDialogAnswer answer;
                answer.shown = true;
                answer.button = localDialogSeam::answerOk;
                return answer;
            });
            localStd::exit_FAILURE(u"сбой");
        },
        testing::ExitedWithCode(1),
        "Error!!!  сбой func: exit_FAILURE file: \\.\\./lib/localInterpretatorUTF8 line: [0-9]+\n"
        "BOX\\[Halt!!! Runtime error\\.\\|сбой\\|1\\]");
}

// Offscreen there is nobody to answer: the widget set's handler shows nothing, writes the
// title and the text, and returns at once (the alarm turns a box that waits into a failure).
// The application is the test main's one; a second would leave the first one's colour map behind.
[[noreturn]] static void criticalUnderOffscreenApplication()
{
    alarm(20);
    dup2(STDERR_FILENO, STDOUT_FILENO);
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr ||
        QGuiApplication::platformName() != QLatin1String("offscreen"))
        std::exit(5);
    localWidgetsInstall();
    std::exit(localDialogSeam::critical(u"title", u"text") ? 3 : 4);
}

TEST(localDialogSeamQtDeathTest, offscreenApplicationShowsNoBox)
{
    EXPECT_EXIT(criticalUnderOffscreenApplication(), testing::ExitedWithCode(4), "^title\ntext\n$");
}
