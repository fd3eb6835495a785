// Tests of the Qt build's whole-file writers (save files): the text-file writer, the settings
// writer, the code editor's save, the table document's SAVE and the save dialog's write
// keep the old file when the write fails and write into no pipe or device.
#include <gtest/gtest.h>

#include <QString>

#include "base/localFileWrite.h"
#include "base/localString.h"
#include "support/fileWriteFaults.h"
#include "support/widgetTestSupport.h"
#include "tableDocument/localSxlCells.h"
#include "widgets/editor/localVclWidgetEditor.h"
#include "widgets/localVCL.h"

namespace {

using fileWriteFaults::writer;

std::u16string wide(const std::string& s) { return u16(s); }

// saveSlot's outcome is read from standard output: the save counts as done when the "not saved"
// message is absent. The capture must therefore begin before the slot runs.
bool editorSave(const std::string& path, const std::string& text)
{
    localVclWidgetEditor editor;
    editor.setPlainText(QString::fromStdString(text));
    editor.fileName = wide(path);
    testing::internal::CaptureStdout();
    editor.saveSlot();
    return testing::internal::GetCapturedStdout().find("Файл не сохранён!") == std::string::npos;
}

bool tableDocumentSave(const std::string& path, const std::string& text)
{
    localSxlCells sheet;
    sheet.cellTextSet(1, 1, wide(text));
    return sheet.save(wide(path));
}

bool saveDialogWrite(const std::string& path, const std::string& text)
{
    // The single scripted name stands in for the user's choice. The call returns that same path
    // when the text was written, so any other result counts as a failed save.
    widgetTest::scriptedRecorder recorder{localDialogScripted::name(wide(path))};
    return localVCL::saveFileNameGet(localString::possibleCodePageUtf8, wide(text), u"Save", u"", u"") == wide(path);
}

// The child's part of writeFailureBoxSaysSo: 0 when a save past a file-size limit failed with
// the box that says the write itself failed.
int writeFailureBoxChild()
{
    // The folder is made before the limit is set, so that its creation is not subject to it.
    textTest::tempFolder folder;
    // Going past the limit raises SIGXFSZ, which ends the process by default; ignored, it lets the
    // write fail with an error that the code under test can report.
    std::signal(SIGXFSZ, SIG_IGN);
    // The 600 letters below take 2 bytes each in UTF-8, so 1200 bytes meet a limit of 1000 and the
    // write cannot complete.
    const rlimit limit{1000, 1000};
    setrlimit(RLIMIT_FSIZE, &limit);
    testDialogRecorder recorder;
    const bool saved =
        localString::save(0, localString::possibleCodePageUtf8, std::u16string(600, u'д'), wide(folder / "f.txt"));
    const bool said = recorder.shown.size() == 1 &&
                      recorder.shown[0].text.find(u"]\nОшибка при записи данных в файл.\n") != std::u16string::npos;
    return !saved && said ? 0 : 1;
}

// Brings five different interfaces to one shape, path and text in and success out, so that the
// same checks run on each. A new whole-file writer is covered by adding a row.
const std::pair<const char*, writer> writers[] = {
    {"text-file writer",
     [](const std::string& path, const std::string& text) {
         return localString::save(0, localString::possibleCodePageUtf8, wide(text), wide(path));
     }},
    {"settings writer",
     [](const std::string& path, const std::string& text) {
         return localFileWrite::replace(path, text) == localFileWrite::outcome::ok;
     }},
    {"code editor", editorSave},
    {"table document", tableDocumentSave},
    {"save dialog", saveDialogWrite},
};

} // namespace

TEST(localFileWriteQt, failedWritesKeepTheOldFile)
{
    for (const auto& w : writers) {
        SCOPED_TRACE(w.first);
        fileWriteFaults::sizeLimitCheck(w.second);
        fileWriteFaults::pipeAndDeviceCheck(w.second);
    }
}

TEST(localFileWriteQt, writeFailureBoxSaysSo)
{
    const std::string style = GTEST_FLAG_GET(death_test_style);
    // This style starts the test binary afresh for the child, which suits a process that may
    // already have threads. The child also keeps the lowered limit and the ignored signal away
    // from the other tests; the former style is put back afterwards.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::_Exit(writeFailureBoxChild()), testing::ExitedWithCode(0), "");
    GTEST_FLAG_SET(death_test_style, style);
}

TEST(localFileWriteQt, appendsStayAppendsAndRefusePipes)
{
    textTest::tempFolder folder;
    const std::string path = folder / "log.txt";
    textTest::fileBytesPut(path, "old\n");
    // A first argument of 1 appends where 0 replaces. The two ways of appending are mixed on one
    // file, and the exact bytes show that neither drops what was there.
    EXPECT_TRUE(localString::save(1, localString::possibleCodePageUtf8, u"ещё\n", wide(path)));
    EXPECT_EQ(localFileWrite::append(path, "more\n"), localFileWrite::outcome::ok);
    EXPECT_EQ(textTest::fileBytesGet(path), "old\nещё\nmore\n");
    fileWriteFaults::pipeAndDeviceCheck([](const std::string& name, const std::string& text) {
        return localString::save(1, localString::possibleCodePageUtf8, wide(text), wide(name));
    });
}
