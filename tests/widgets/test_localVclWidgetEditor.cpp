// Tests of the code editor: line-number margins, comment lines, search through the find
// dialog, go to line and procedure, files in three code pages, titles, the close refusal,
// the keyboard commands and one picture of the painted editor.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QMdiArea>
#include <QPointer>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <atomic>
#include <chrono>
#include <memory>
#include <regex>
#include <sys/stat.h>
#include <thread>

#include "base/localStd.h"
#include "engine/localEngineToken.h"
#include "platform/launcher.h"
#include "support/shellTestSupport.h"
#include "support/test_stringSupport.h"
#include "support/widgetTestSupport.h"
#include "values/localUiHooks.h"
#include "widgets/editor/localDialogFindString.h"
#include "widgets/editor/localVclWidgetEditor.h"
#include "widgets/localMainWindow.h"
#include "widgets/localVclQStringListGetItemDialog.h"

using widgetTest::scriptedRecorder;

namespace {

// The caller owns the editor, which has no parent here. Tests that put an editor into another
// widget use a plain pointer instead, because the parent then deletes it.
std::unique_ptr<localVclWidgetEditor> editorWith(const QString& text)
{
    std::unique_ptr<localVclWidgetEditor> editor(new localVclWidgetEditor());
    editor->setPlainText(text);
    return editor;
}

// Sets the anchor first and then drags the position away from it. Equal values give a bare cursor
// without a selection. A line end counts as one character.
void cursorPut(localVclWidgetEditor& editor, int anchor, int position)
{
    QTextCursor cursor = editor.textCursor();
    cursor.setPosition(anchor);
    cursor.setPosition(position, QTextCursor::KeepAnchor);
    editor.setTextCursor(cursor);
}

// A find dialog answer: checks what it offers, fills it and gives the code.
localDialogScripted findAnswer(const QString& text, bool forward, bool caseSensitive, int code = 1,
                               QStringList offered = {})
{
    // The answer runs later, when the dialog opens, so everything is captured by value.
    return localDialogScripted::run([=](const localDialogRequest& request) {
        // The pointer goes back to QDialog first, and the checked cast then tells whether it is
        // the find dialog. Any other dialog fails the test and is answered with 0.
        auto* dialog = dynamic_cast<localDialogFindString*>(static_cast<QDialog*>(request.dialog));
        if (dialog == nullptr) {
            ADD_FAILURE() << "not the find dialog";
            return 0;
        }
        // An empty list means that the offered texts are not checked, not that none are expected.
        if (!offered.isEmpty()) {
            QStringList items;
            for (int i = 0; i < dialog->findTextComboBox->count(); ++i) items << dialog->findTextComboBox->itemText(i);
            EXPECT_EQ(items, offered);
            EXPECT_EQ(dialog->findTextComboBox->currentText(), offered.first()); // the newest is shown
        }
        dialog->findTextComboBox->setEditText(text);
        dialog->forwardRadioButton->setChecked(forward);
        // The checked button of an exclusive group cannot be unchecked by itself, so backward is
        // chosen by checking the other button.
        if (!forward)
            for (QRadioButton* other : dialog->findChildren<QRadioButton*>())
                if (other != dialog->forwardRadioButton) other->setChecked(true);
        dialog->caseSensitiveCheckBox->setChecked(caseSensitive);
        // 1 accepts the dialog and 0 leaves it without a search.
        return code;
    });
}

localDialogScripted ok() { return localDialogScripted::button(localDialogSeam::answerOk); }

// A key press with its text, for keys QTest cannot spell (the Cyrillic letters).
void keyPress(QWidget* widget, int key, Qt::KeyboardModifiers modifiers, const QString& text = QString())
{
    // The event is delivered at once and passes the event filters like a real one. No key release
    // follows.
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(widget, &press);
}

// gtest allows one capture of the output at a time, so the action must not call captured itself.
std::string captured(const std::function<void()>& action)
{
    testing::internal::CaptureStdout();
    action();
    return testing::internal::GetCapturedStdout();
}

} // namespace

TEST(localVclWidgetEditor, leftMarginFollowsTheDigitsOfTheBlockCount)
{
    struct row {
        int blocks, digits;
    };
    // The counts lie on both sides of a change in the number of digits: 9 and 10, 99 and 100.
    for (const row r : {row{1, 1}, row{9, 1}, row{10, 2}, row{99, 2}, row{100, 3}}) {
        // One line end fewer than the wanted blocks: 99 line ends make 100 blocks, which need 3
        // digits.
        auto editor = editorWith(QString(r.blocks - 1, QLatin1Char('\n')));
        ASSERT_EQ(editor->blockCount(), r.blocks);
        const int w = editor->fontMetrics().horizontalAdvance(QLatin1Char('9'));
        const QRect contents = editor->contentsRect(), viewport = editor->viewport()->geometry();
        // With w as the width of a digit, 100 blocks give a margin of 3 * w + 23 and a number
        // column of 3 * w + 3, so 20 pixels remain between the column and the text. Measuring w in
        // the editor's own font keeps the test independent of the installed fonts.
        EXPECT_EQ(viewport.left() - contents.left(), r.digits * w + 23) << r.blocks << " blocks";
        EXPECT_EQ(viewport.top() - contents.top(), 5);
        EXPECT_EQ(editor->lineNumberArea->sizeHint(), QSize(r.digits * w + 3, 0));
    }
}

TEST(localVclWidgetEditor, setupGivesBlueFixedTextWithoutWrapAndScreenSize)
{
    localVclWidgetEditor editor;
    // Both groups are checked because the text has to stay blue when the window loses the focus.
    EXPECT_EQ(editor.palette().color(QPalette::Active, QPalette::Text), QColor(Qt::blue));
    EXPECT_EQ(editor.palette().color(QPalette::Inactive, QPalette::Text), QColor(Qt::blue));
    EXPECT_EQ(editor.lineWrapMode(), QPlainTextEdit::NoWrap);
    // A font reports the family that was asked for, not the one found, so this holds on a machine
    // without that font.
    EXPECT_EQ(editor.font().family(), QStringLiteral("Courier (Cyrilic)"));
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // The product is taken before the integer division: a screen of 1920 by 1080 gives 1824 by
    // 864.
    EXPECT_EQ(editor.size(), QSize(screen.width() * 95 / 100, screen.height() * 80 / 100));
    EXPECT_NE(editor.highlighter, nullptr);
    EXPECT_EQ(editor.fileName, u"");
}

TEST(localVclWidgetEditor, commentLinesTable)
{
    struct row {
        const char* name;
        QString text;
        int anchor, position;
        QString expected;
    };
    const QString six = QStringLiteral("1\n2\n3\n4\n5\n6");
    const row rows[] = {
        {"one line, no selection", QStringLiteral("abc"), 1, 1, QStringLiteral("//abc")},
        {"lines 3 to 5", six, 5, 9, QStringLiteral("1\n2\n//3\n//4\n//5\n6")},
        {"selection ending at a line start", six, 2, 6, QStringLiteral("1\n//2\n//3\n//4\n5\n6")},
        {"the last line", QStringLiteral("a\nb"), 3, 3, QStringLiteral("a\n//b")},
        {"an empty last line alone", QStringLiteral("a\n"), 2, 2, QStringLiteral("a\n")},
        {"a selection up to an empty last line", QStringLiteral("a\n"), 0, 2, QStringLiteral("//a\n")},
        {"an empty line inside", QStringLiteral("a\n\nb"), 0, 4, QStringLiteral("//a\n//\n//b")},
    };
    for (const row& r : rows) {
        auto editor = editorWith(r.text);
        cursorPut(*editor, r.anchor, r.position);
        // Kept to show that the command leaves the same text selected: once the inserted slashes
        // are removed, both selections must be equal.
        const QString selected = editor->textCursor().selectedText();
        QTest::keyClick(editor.get(), Qt::Key_Slash, Qt::ControlModifier);
        EXPECT_EQ(editor->toPlainText(), r.expected) << r.name;
        EXPECT_EQ(editor->textCursor().selectedText().remove(QStringLiteral("//")), selected) << r.name;
    }
    auto editor = editorWith(QStringLiteral("x"));
    // Ctrl and the period key run the same command as Ctrl and the slash.
    QTest::keyClick(editor.get(), Qt::Key_Period, Qt::ControlModifier);
    EXPECT_EQ(editor->toPlainText(), QStringLiteral("//x"));
}

TEST(localVclWidgetEditor, findWrapsForwardAndBackwardWithCase)
{
    // The three words start at 0, 4 and 8. From position 9 no whole "abc" follows, so the first
    // search has to wrap.
    auto editor = editorWith(QStringLiteral("abc Abc abc"));
    cursorPut(*editor, 9, 9);
    {
        scriptedRecorder recorder{findAnswer(QStringLiteral("abc"), true, true)};
        editor->findTextSlot(); // nothing after the cursor: wraps to the start
    }
    EXPECT_EQ(editor->textCursor().selectionStart(), 0);
    {
        testDialogRecorder recorder; // F3: the same text and flags
        QTest::keyClick(editor.get(), Qt::Key_F3);
    }
    EXPECT_EQ(editor->textCursor().selectionStart(), 8); // case-sensitive: "Abc" skipped
    cursorPut(*editor, 0, 0);
    {
        // The offered "abc" shows that the first search went into the history. "ABC" without
        // regard to case, searched backward from 0, wraps to the last word at 8.
        scriptedRecorder recorder{findAnswer(QStringLiteral("ABC"), false, false, 1, {QStringLiteral("abc")})};
        editor->findTextSlot(); // backward from the start: wraps to the end
    }
    EXPECT_EQ(editor->textCursor().selectionStart(), 8);
    {
        testDialogRecorder recorder;
        // The search goes on from the hit at 8 and now takes "Abc" at 4, which the case-sensitive
        // search passed over.
        QTest::keyClick(editor.get(), Qt::Key_F3); // backward again, any case
    }
    EXPECT_EQ(editor->textCursor().selectionStart(), 4);
    EXPECT_EQ(editor->findFlags, QTextDocument::FindBackward);
}

TEST(localVclWidgetEditor, findHistoryKeepsNoRepeatedNewestEntry)
{
    auto editor = editorWith(QStringLiteral("a b a b"));
    // The history grows from a to a, b and then a, b, " a". The second answer loses its trailing
    // blanks and equals the newest entry, so it adds nothing. A leading blank is kept, which makes
    // " a" an entry of its own. The dialog offers the newest text first, while findHistory holds
    // the oldest first.
    scriptedRecorder recorder{
        findAnswer(QStringLiteral("a"), true, false),
        findAnswer(QStringLiteral("a  \t"), true, false, 1, {QStringLiteral("a")}), // trailing blanks go
        findAnswer(QStringLiteral("b"), true, false, 1, {QStringLiteral("a")}),
        findAnswer(QStringLiteral(" a"), true, false, 1, {QStringLiteral("b"), QStringLiteral("a")}),
        findAnswer(QStringLiteral("zzz"), true, false, 0), // not accepted: nothing
    };
    for (int i = 0; i < 5; ++i) editor->findTextSlot();
    EXPECT_EQ(editor->findHistory, (std::vector<std::u16string>{u"a", u"b", u" a"}));
    // An empty script shows that each of the five answers was asked for.
    EXPECT_TRUE(recorder.script.empty());
}

TEST(localVclWidgetEditor, findWithoutHitRestoresCursorAndScroll)
{
    QString text;
    // 300 lines in an editor 200 pixels high give the scroll bar a range in which a lost position
    // can be noticed.
    for (int i = 0; i < 300; ++i) text += QStringLiteral("line %1\n").arg(i);
    auto editor = editorWith(text);
    editor->resize(300, 200);
    editor->show();
    editor->verticalScrollBar()->setValue(120);
    cursorPut(*editor, 500, 504);
    // Read after the cursor was placed, because placing it may scroll the text by itself.
    const int scroll = editor->verticalScrollBar()->value();
    for (const QString& missing : {QStringLiteral("nowhere"), QStringLiteral(" \t ")}) {
        // Two answers are needed: one for the find dialog and one for the message that nothing was
        // found.
        scriptedRecorder recorder{findAnswer(missing, true, false), ok()};
        editor->findTextSlot();
        ASSERT_EQ(recorder.shown.size(), 2u);
        EXPECT_EQ(recorder.shown[1].kind, localDialogRequest::kindInformation);
        EXPECT_EQ(recorder.shown[1].text, u"String not found.");
        EXPECT_EQ(editor->textCursor().anchor(), 500);
        EXPECT_EQ(editor->textCursor().position(), 504);
        EXPECT_EQ(editor->verticalScrollBar()->value(), scroll);
    }
    EXPECT_EQ(editor->findHistory.back(), u""); // blanks only: an empty text, kept
}

TEST(localVclWidgetEditor, f3BeforeAnySearchAsksNothing)
{
    // The cursor stays at 0 and no dialog opens, since there is no text yet to search for again.
    auto editor = editorWith(QStringLiteral("abc"));
    testDialogRecorder recorder;
    QTest::keyClick(editor.get(), Qt::Key_F3);
    EXPECT_TRUE(recorder.shown.empty());
    EXPECT_EQ(editor->textCursor().position(), 0);
}

TEST(localVclWidgetEditor, goToLine)
{
    auto editor = editorWith(QStringLiteral("one\ntwo\nthree\nfour"));
    // The answer counts lines from 1 and the block from 0, so answer 3 means block 2. Both 0 and a
    // number beyond the last line lead to the first block, not to the nearest line.
    struct row {
        int answer, block;
    };
    for (const row r : {row{3, 2}, row{0, 0}, row{1000, 0}, row{4, 3}}) {
        // Starts with a selection inside the second line, so that both the move and the loss of
        // the selection can be seen in each row.
        cursorPut(*editor, 5, 6);
        scriptedRecorder recorder{localDialogScripted::number(r.answer)};
        QTest::keyClick(editor.get(), Qt::Key_G, Qt::ControlModifier);
        ASSERT_EQ(recorder.shown.size(), 1u);
        EXPECT_EQ(recorder.shown[0].kind, localDialogRequest::kindInteger);
        EXPECT_EQ(recorder.shown[0].title, u"Введите номер строки:");
        EXPECT_EQ(recorder.shown[0].text, u"Введите номер строки 1 :");
        EXPECT_EQ(recorder.shown[0].number, 1);
        EXPECT_EQ(recorder.shown[0].minimum, 0);
        EXPECT_EQ(recorder.shown[0].maximum, 65535);
        EXPECT_FALSE(editor->textCursor().hasSelection());
        EXPECT_EQ(editor->textCursor().position(), editor->document()->findBlockByNumber(r.block).position())
            << "answer " << r.answer;
    }
    cursorPut(*editor, 5, 6);
    scriptedRecorder recorder{localDialogScripted::cancel()};
    QTest::keyClick(editor.get(), Qt::Key_G, Qt::ControlModifier);
    EXPECT_EQ(editor->textCursor().selectionStart(), 5); // cancelled: unchanged
}

TEST(localVclWidgetEditor, procedureListFromTheText)
{
    struct row {
        std::u16string line;
        std::vector<std::u16string> names;
    };
    // The keywords count in both languages and in any case, but only as whole words: "procedures",
    // "myfunction" and "endprocedure" give nothing. A line may hold several declarations. Text
    // behind the comment slashes is not searched, and a keyword without a name still gives an
    // entry with an empty name.
    const row rows[] = {
        {u"процедура Пуск()", {u"Пуск"}},
        {u"Function Alpha(a, b)", {u"Alpha"}},
        {u"  ФУНКЦИЯ   Бета // remark", {u"Бета"}},
        {u"procedure // only a remark", {u""}},
        {u"procedure", {u""}},
        {u"function f1(); procedure p2();", {u"f1", u"p2"}},
        {u"procedures Foo; myfunction Bar", {}},
        {u"x = 1; // procedure Hidden", {}},
        {u"endprocedure", {}},
    };
    for (const row& r : rows) {
        std::vector<std::u16string> names;
        for (const localEditorProcedure& p : localEditorProceduresFind({u"", r.line})) {
            names.push_back(p.name);
            EXPECT_EQ(p.line, 2u);
        }
        EXPECT_EQ(names, r.names) << u8(r.line);
    }
}

TEST(localVclWidgetEditor, goToProcedureSortsAndLands)
{
    auto editor = editorWith(QStringLiteral("// programm\nx = 1;\n\nпроцедура Пуск()\n  x = 2;\nконецпроцедуры\n\n"
                                            "\nFunction Alpha()\n  return 1;\nendfunction\n"));
    for (const int key : {int(Qt::Key_P), 0x0417}) { // З: the same key in the Russian layout
        cursorPut(*editor, 0, 0);
        // The list is sorted by name, so Alpha comes first although Пуск stands earlier in the
        // text. Each entry ends with a blank.
        scriptedRecorder recorder{localDialogScripted::run([](const localDialogRequest& request) {
            auto* chooser = static_cast<localVclQStringListGetItemDialog*>(static_cast<QDialog*>(request.dialog));
            EXPECT_EQ(request.title, u"Выберите (процедуры и функции):");
            EXPECT_EQ(chooser->list->count(), 2);
            // A failed expectation does not stop the function, so it returns here before asking
            // for items that a shorter list does not have.
            if (chooser->list->count() != 2) return 0;
            EXPECT_EQ(chooser->list->item(0)->text(), QStringLiteral("Alpha "));
            EXPECT_EQ(chooser->list->item(1)->text(), QStringLiteral("Пуск "));
            chooser->list->setCurrentRow(1);
            return 1;
        })};
        keyPress(editor.get(), key, Qt::AltModifier);
        // Row 1 is Пуск, declared in the fourth line of the text, which is block 3. A landing by
        // the order of the text instead of the sorted list would end at Alpha.
        EXPECT_EQ(editor->textCursor().blockNumber(), 3);
        EXPECT_EQ(editor->textCursor().positionInBlock(), 0);
    }
    cursorPut(*editor, 7, 7);
    scriptedRecorder recorder{localDialogScripted::run([](const localDialogRequest&) { return 0; })};
    QTest::keyClick(editor.get(), Qt::Key_P, Qt::AltModifier);
    EXPECT_EQ(editor->textCursor().position(), 7); // cancelled
}

TEST(localVclWidgetEditor, codePagesLoadAndSaveAsUtf8)
{
    textTest::tempFolder folder;
    struct row {
        const char* iconvName;
        localString::possibleCodePage codePage;
        std::string text;
    };
    // Each text holds signs beyond the Russian letters, such as the euro sign for CP1251 and the
    // shaded blocks for CP866, so a mix-up of the two code pages shows.
    const row rows[] = {
        {"CP1251", localString::possibleCodePageCp1251, "Привет, «мир» — №1 € Ёё\nвторая строка\n"},
        {"CP866", localString::possibleCodePageCp866, "Привет, мир №1 ░▒ Ёё\nвторая строка\n"},
    };
    for (const row& r : rows) {
        int status = -1;
        // iconv makes the bytes, so the editor's decoding is compared with an independent
        // conversion and not with its own counterpart.
        const std::string bytes =
            textTest::commandRun(std::string("iconv -f UTF-8 -t ") + r.iconvName, r.text, &status);
        ASSERT_EQ(status, 0) << r.iconvName;
        const std::string path = folder / (std::string("file") + r.iconvName + ".prg");
        textTest::fileBytesPut(path, bytes);
        // With a file name the editor comes in a main window of its own, and that window owns it.
        // The guarded pointers become null on deletion, which the last check of the loop uses.
        QPointer<localVclWidgetEditor> editor = new localVclWidgetEditor(u16(path), r.codePage);
        QPointer<QWidget> window = editor->window();
        ASSERT_NE(qobject_cast<localMainWindow*>(window.data()), nullptr);
        EXPECT_EQ(window->windowTitle(), QString::fromStdString(path)); // the wrapper: the plain name
        EXPECT_EQ(editor->toPlainText().toStdString(), r.text) << r.iconvName;
        EXPECT_EQ(editor->fileName, u16(path));
        // The typed letter marks the text as changed; Backspace takes it out again, so the saved
        // file must equal the original text.
        QTest::keyClick(editor.data(), Qt::Key_X);
        EXPECT_EQ(window->windowTitle(), QString::fromStdString(path) + QLatin1Char('*')); // changes unsaved
        QTest::keyClick(editor.data(), Qt::Key_Backspace);
        QTest::keyClick(editor.data(), Qt::Key_S, Qt::ControlModifier);
        EXPECT_EQ(textTest::fileBytesGet(path), r.text) << r.iconvName; // always UTF-8
        EXPECT_EQ(window->windowTitle(), QString::fromStdString(path));
        delete window;
        EXPECT_TRUE(editor.isNull());
    }
}

TEST(localVclWidgetEditor, openDialogAndUnreadableFile)
{
    textTest::tempFolder folder;
    textTest::fileBytesPut(folder / "a.prg", "строка\n");
    auto editor = editorWith(QStringLiteral("kept"));
    {
        scriptedRecorder recorder{localDialogScripted::cancel()};
        QTest::keyClick(editor.get(), Qt::Key_O, Qt::ControlModifier);
        ASSERT_EQ(recorder.shown.size(), 1u);
        EXPECT_EQ(recorder.shown[0].kind, localDialogRequest::kindFileOpen);
        EXPECT_EQ(recorder.shown[0].title, u"Открыть программу");
        EXPECT_EQ(recorder.shown[0].filter, u"*.prg *.prg");
    }
    EXPECT_EQ(editor->toPlainText(), QStringLiteral("kept"));
    const std::string missing = folder / "missing.prg";
    std::string printed;
    {
        scriptedRecorder recorder{localDialogScripted::name(u16(missing))};
        // An empty name makes load ask for the file with the dialog, so the scripted answer
        // supplies the path.
        printed = captured([&] { editor->load(u"", localString::possibleCodePageUtf8); });
    }
    // The masked output has N in place of the source line number, so the expected text survives
    // edits to the library.
    EXPECT_EQ(shellTest::masked(printed), "Error reading file  [" + missing + "] \n" +
                                              u8(localString::returnStateAsString(localReturnStateFileNotFound)) +
                                              " func: load file: ../lib/localVCL line: N\n");
    EXPECT_EQ(editor->toPlainText(), QStringLiteral("kept"));
    // A failed load takes over neither the text nor the name, so a later save cannot go to the
    // file that was not read.
    EXPECT_EQ(editor->fileName, u"");
    const std::string pipe = folder / "pipe.prg";
    // Opening a pipe without a writer for reading normally blocks, so a load that did not check
    // the kind of file would hang the test.
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    for (const std::string& unreadable : {pipe, folder.path}) { // nothing waits on the pipe
        scriptedRecorder recorder{localDialogScripted::name(u16(unreadable))};
        printed = captured([&] { editor->load(u"", localString::possibleCodePageUtf8); });
        // Searching backward from position 0 can match at the start alone, so this tests the
        // beginning of the output. The rest of the message is left open.
        EXPECT_EQ(printed.rfind("Error reading file  [" + unreadable + "] \n", 0), 0u) << printed;
        EXPECT_EQ(editor->toPlainText(), QStringLiteral("kept"));
        EXPECT_EQ(editor->fileName, u"");
    }
    {
        scriptedRecorder recorder{localDialogScripted::name(u16(folder / "a.prg"))};
        QTest::keyClick(editor.get(), Qt::Key_O, Qt::ControlModifier);
    }
    EXPECT_EQ(editor->toPlainText(), QStringLiteral("строка\n"));
    EXPECT_EQ(editor->fileName, u16(folder / "a.prg"));
    EXPECT_FALSE(editor->document()->isModified()); // as the file holds it
}

TEST(localVclWidgetEditor, openDialogStartsInPrgTestWhenItExists)
{
    textTest::tempFolder folder;
    // The dialog's folder depends on the working directory of the process, which is therefore
    // changed here and restored at the end.
    const std::u16string old = localStd::cwdAsStdWString();
    ASSERT_TRUE(localStd::cwdSet(u16(folder.path)));
    auto editor = editorWith(QString());
    // The order matters: the first round runs without the prgTest folder and expects the working
    // directory, the second creates it and expects the dialog to start inside.
    for (bool withPrgTest : {false, true}) {
        if (withPrgTest) std::filesystem::create_directory(folder / "prgTest");
        scriptedRecorder recorder{localDialogScripted::cancel()};
        editor->load(u"", localString::possibleCodePageUtf8);
        ASSERT_EQ(recorder.shown.size(), 1u);
        EXPECT_EQ(recorder.shown[0].directory, u16(withPrgTest ? folder / "prgTest" : folder.path));
    }
    localStd::cwdSet(old);
}

TEST(localVclWidgetEditor, saveWithoutNameAndSaveAs)
{
    textTest::tempFolder folder;
    auto editor = editorWith(QStringLiteral("текст"));
    // Without a file name a plain save prints a message and opens no dialog; only the save under a
    // new name asks for one.
    EXPECT_EQ(shellTest::masked(captured([&] { QTest::keyClick(editor.get(), Qt::Key_S, Qt::ControlModifier); })),
              "Файл не сохранён! func: saveSlot file: ../lib/localVCL line: N\n");
    {
        scriptedRecorder recorder{localDialogScripted::cancel()};
        EXPECT_EQ(shellTest::masked(captured([&] {
                      // The Cyrillic Ы with Ctrl and Shift runs the same command as S does further
                      // down.
                      keyPress(editor.get(), 0x042B, Qt::ControlModifier | Qt::ShiftModifier, QStringLiteral("Ы"));
                  })),
                  "Файл не сохранён! func: saveAsSlot file: ../lib/localVCL line: N\n");
        ASSERT_EQ(recorder.shown.size(), 1u);
        EXPECT_EQ(recorder.shown[0].kind, localDialogRequest::kindFileSave);
        EXPECT_EQ(recorder.shown[0].title, u"SaveAs");
        EXPECT_EQ(recorder.shown[0].filter, u"*.*");
    }
    // A cancelled dialog leaves the editor without a name.
    EXPECT_EQ(editor->fileName, u"");
    const std::string path = folder / "saved.prg";
    {
        scriptedRecorder recorder{localDialogScripted::name(u16(path))};
        QTest::keyClick(editor.get(), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    }
    EXPECT_EQ(editor->fileName, u16(path));
    EXPECT_FALSE(editor->document()->isModified()); // saved as that file
    EXPECT_EQ(textTest::fileBytesGet(path), "текст");
}

TEST(localVclWidgetEditor, closeIsRefused)
{
    auto editor = editorWith(QString());
    const std::string printed = shellTest::masked(captured([&] { EXPECT_FALSE(editor->close()); }));
    // 19 is the number of Qt's close event. The character class takes the part of each line that
    // changes from run to run, and the masked addresses read 0xADDR.
    const std::regex lines("event->type\\(\\)=19 [0-9.: ]+ func: eventFilter file: ../lib/localVCL line: N\n"
                           "this=0xADDR [0-9.: ]+ func: eventFilter file: ../lib/localVCL line: N\n"
                           "obj=0xADDR [0-9.: ]+ func: eventFilter file: ../lib/localVCL line: N\n");
    EXPECT_TRUE(std::regex_match(printed, lines)) << printed;
}

TEST(localVclWidgetEditor, altF2PrintsTheLineAndLetsTheKeyGoOn)
{
    // The parent sees a key only when the editor's filter let it go on and the editor ignored it.
    struct keyParent : QWidget {
        std::vector<int> keys;
        void keyPressEvent(QKeyEvent* event) override
        {
            // QTest also sends the modifier keys as presses of their own, which would otherwise
            // appear in the list.
            if (event->key() != Qt::Key_Alt && event->key() != Qt::Key_Control) keys.push_back(event->key());
        }
    } parent;
    localVclWidgetEditor* editor = new localVclWidgetEditor();
    editor->setParent(&parent);
    editor->setPlainText(QStringLiteral("a\nb\nc"));
    // Position 4 is the c in the third line, hence the printed 3.
    cursorPut(*editor, 4, 4);
    const std::string printed = captured([&] { QTest::keyClick(editor, Qt::Key_F2, Qt::AltModifier); });
    EXPECT_EQ(printed.rfind("line number = 3 ", 0), 0u) << printed;
    EXPECT_NE(printed.find(" func: eventFilter file: ../lib/localVCL line: "), std::string::npos) << printed;
    scriptedRecorder recorder{localDialogScripted::cancel()};
    QTest::keyClick(editor, Qt::Key_G, Qt::ControlModifier); // consumed
    // Alt+F2 printed its line and still reached the parent, while Ctrl+G was used up by the editor
    // and did not arrive.
    EXPECT_EQ(parent.keys, std::vector<int>{Qt::Key_F2});
}

// An editor inside another window leaves the titles to its holder.
TEST(localVclWidgetEditor, anEmbeddedEditorTitlesNothing)
{
    QWidget holder;
    holder.setWindowTitle(QStringLiteral("holder"));
    localVclWidgetEditor* editor = new localVclWidgetEditor();
    editor->setParent(&holder);
    editor->setPlainText(QStringLiteral("module"));
    EXPECT_EQ(holder.windowTitle(), QStringLiteral("holder"));
    editor->setReadOnly(true);
    editor->highlightCurrentLine();
    // A read-only editor has no marked current line; once it can be edited again, moving the
    // cursor brings back exactly one selection.
    EXPECT_TRUE(editor->extraSelections().isEmpty());
    editor->setReadOnly(false);
    editor->moveCursor(QTextCursor::End);
    EXPECT_EQ(editor->extraSelections().size(), 1);
}

TEST(localVclWidgetEditor, paintedNumbersCurrentLineAndColours)
{
    auto editor = editorWith(QStringLiteral("если x\nabc\n// remark\nfinal"));
    editor->resize(400, 200);
    editor->show();
    editor->moveCursor(QTextCursor::End); // the current line: "final"
    QCoreApplication::processEvents();
    const QImage image = editor->grab().toImage();
    const QPoint viewportAt = editor->viewport()->geometry().topLeft();
    // A rectangle of the image around the characters from..to of the text.
    auto rectOf = [&](int from, int to) {
        // cursorRect counts from the corner of the viewport, but the picture shows the whole
        // editor with its margins, so the result is shifted by the viewport's place. Equal
        // positions give a rectangle that is useful for its height alone.
        QTextCursor c(editor->document());
        c.setPosition(from);
        const QRect a = editor->cursorRect(c);
        c.setPosition(to);
        const QRect b = editor->cursorRect(c);
        return QRect(a.topLeft(), QPoint(b.left(), a.bottom())).translated(viewportAt);
    };
    // One matching pixel is enough. Smoothed letters mix their colour with the background, so the
    // conditions are ranges and not exact colours.
    auto found = [&](const QRect& rect, std::function<bool(QColor)> match, const char* what) {
        for (int y = rect.top(); y <= rect.bottom(); ++y)
            for (int x = rect.left(); x < rect.right(); ++x)
                if (match(image.pixelColor(x, y))) return;
        ADD_FAILURE() << what << " not found; picture kept in " << widgetTest::imageKeep(image, "editorColours");
    };
    // The lines start at 0, 7, 11 and 21, so the characters 0 to 4 are the keyword at the start of
    // the first line.
    found(
        rectOf(0, 4), [](QColor c) { return c.red() > 200 && c.green() < 60 && c.blue() < 60; }, "red keyword");
    found(
        rectOf(7, 10), [](QColor c) { return c.blue() > 200 && c.red() < 60 && c.green() < 60; }, "blue text");
    found(
        rectOf(11, 20), [](QColor c) { return c.green() > 90 && c.red() < 60 && c.blue() < 60; }, "green comment");
    const QRect last = rectOf(21, 26);
    const QColor pale = QColor(Qt::yellow).lighter(160);
    // The probe lies near the right edge, far behind the end of the short text, so it shows that
    // the marking runs across the line and not just under the letters.
    widgetTest::pixelExpect(image, image.width() - 30, last.center().y(), pale.rgb(), true, "editorCurrentLine");
    widgetTest::pixelExpect(image, image.width() - 30, rectOf(7, 7).center().y(), pale.rgb(), false, "editorOtherLine");
    const QRect column = editor->lineNumberArea->geometry();
    // One pixel from the left edge and near the bottom, so that the background of the column is
    // hit and not a digit.
    widgetTest::pixelExpect(image, column.left() + 1, column.bottom() - 5, QColor(Qt::lightGray).rgb(), true,
                            "editorNumberColumn");
    // A black digit somewhere in the first line's strip of the number column.
    found(
        QRect(column.left(), column.top(), column.width(), editor->fontMetrics().height()),
        [](QColor c) { return c.red() < 60 && c.green() < 60 && c.blue() < 60; }, "black line number");
}

TEST(localVclWidgetEditor, editCommandOpensTheEditorModifyCommandTheLauncher)
{
    textTest::tempFolder folder;
    int status = -1;
    const std::string path = folder / "a.prg";
    textTest::fileBytesPut(path, textTest::commandRun("iconv -f UTF-8 -t CP866", "Пуск ░\n", &status));
    ASSERT_EQ(status, 0);
    std::vector<std::vector<std::string>> launched;
    // Records the command lines instead of starting anything; returning true reports a successful
    // start.
    localLauncher::hookSet([&](const std::vector<std::string>& argv) {
        launched.push_back(argv);
        return true;
    });
    auto context = shellTest::contextNew();
    // The editor that the statement opened in a window of its own, or null.
    auto opened = [&](const std::string& statement) -> localVclWidgetEditor* {
        // The top-level widgets from before the statement tell the new window from those already
        // open.
        const QWidgetList before = QApplication::topLevelWidgets();
        const shellTest::runOutcome o = shellTest::statementRun(statement, context.get());
        EXPECT_TRUE(o.ok) << statement << "\n" << o.output;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (!before.contains(top))
                if (auto* window = qobject_cast<localMainWindow*>(top))
                    return qobject_cast<localVclWidgetEditor*>(window->centralWidget());
        return nullptr;
    };
    localVclWidgetEditor* editor = opened("EDIT COMMAND cp866 " + path);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->toPlainText(), QStringLiteral("Пуск ░\n"));
    EXPECT_EQ(editor->window()->windowTitle(), QString::fromStdString(path));
    delete editor->window();
    const std::string created = folder / "new.prg";
    editor = opened("EDIT COMMAND " + created); // a missing file: made with one line end
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(textTest::fileBytesGet(created), "\n");
    EXPECT_EQ(editor->toPlainText(), QStringLiteral("\n"));
    delete editor->window();
    // This statement opens no editor in the process; it hands the path to the launcher as the last
    // argument.
    EXPECT_EQ(opened("MODIFY COMMAND " + path), nullptr);
    ASSERT_EQ(launched.size(), 1u);
    EXPECT_EQ(launched[0].back(), path);
    const int widgets = QApplication::allWidgets().size();
    // The call comes from a second thread, where Qt allows no widgets. The join makes sure that it
    // has finished before the widgets are counted.
    std::thread worker([&] { localUiHooks::get().editorOpen(u16(path), u"CP866"); }); // a debugged program
    worker.join();
    EXPECT_EQ(QApplication::allWidgets().size(), widgets); // no widget off the GUI thread: the launcher
    // The hook refers to the local list launched, so it has to be removed before that list goes
    // out of scope.
    localLauncher::hookSet(nullptr);
    ASSERT_EQ(launched.size(), 2u);
    EXPECT_EQ(launched[1].back(), path);
}

TEST(localVclWidgetEditor, controlShiftZGoesToTheWindowsFiltersAltF10Maximizes)
{
    // Counts the key events handed to its eventFilter.
    struct filterWindow : QWidget {
        int keys = 0;
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::KeyPress) ++keys;
            // Returning false lets the event go on, so the window counts the key without using it
            // up.
            return false;
        }
    };
    // One window holds the editor and the other holds the area. Both filters have to see the key,
    // and each of them once.
    filterWindow top, mdiHolder;
    QMdiArea* area = new QMdiArea(&mdiHolder);
    // The area is handed over as a number in a property of the application. The property is
    // cleared after the key press, while the area still exists.
    qApp->setProperty("localMdiArea", QVariant(static_cast<qlonglong>(reinterpret_cast<quintptr>(area))));
    localVclWidgetEditor* editor = new localVclWidgetEditor();
    editor->setParent(&top);
    editor->setPlainText(QStringLiteral("a"));
    // Leaves the text "a" with an undone "b" waiting. If the editor ran its own redo on
    // Ctrl+Shift+Z, the text would become "ab".
    editor->moveCursor(QTextCursor::End);
    editor->insertPlainText(QStringLiteral("b"));
    editor->undo();
    const std::string printed =
        captured([&] { QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier); });
    qApp->setProperty("localMdiArea", QVariant());
    // 90 is the key code of Z.
    EXPECT_EQ(printed.rfind("key()= 90 ", 0), 0u) << printed;
    EXPECT_EQ(top.keys, 1);
    EXPECT_EQ(mdiHolder.keys, 1);
    EXPECT_EQ(editor->toPlainText(), QStringLiteral("a")); // the editor's redo did not run

    localVclWidgetEditor alone; // its own window: no filter to hand the key to, no loop
    captured([&] { QTest::keyClick(&alone, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier); });

    top.show();
    // The same key switches both ways: the first press maximizes the window that holds the editor,
    // the second restores it.
    QTest::keyClick(editor, Qt::Key_F10, Qt::AltModifier);
    EXPECT_TRUE(top.isMaximized());
    QTest::keyClick(editor, Qt::Key_F10, Qt::AltModifier);
    EXPECT_FALSE(top.isMaximized());
}

// The program check in the editor: F7 marks the lines of the findings and the status line
// shows the finding of the cursor's line, else the count; an edit clears both.
TEST(localVclWidgetEditor, checkMarksFindingLinesAndShowsThemInTheStatusLine)
{
    auto editor = editorWith("x = 1;\n? 10 - 5 + 1;\n? x;\nFUNCTION f(a) t = a; RETURN t; ENDFUNCTION;\n? f(1);\n");
    editor->resize(600, 300);
    editor->show();
    // The checks of visibility and the pixel probe need a window that is really on the screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(editor.get()));
    EXPECT_FALSE(editor->statusLine->isVisible());
    cursorPut(*editor, 0, 0);
    QTest::keyClick(editor.get(), Qt::Key_F7);
    // The marked lines count from 1, unlike the block numbers of the document.
    EXPECT_EQ(editor->checkMarkedLines(), (std::vector<int>{2, 4}));
    EXPECT_TRUE(editor->statusLine->isVisible());
    EXPECT_EQ(editor->statusLine->text(), QStringLiteral("Check: 2 warning(s), the lines marked (F7 checks again)"));
    const QRect contents = editor->contentsRect(), viewport = editor->viewport()->geometry();
    // The status line takes its height from the text area, on top of the usual 5 pixels at the
    // bottom.
    EXPECT_EQ(contents.bottom() - viewport.bottom(), 5 + editor->statusLine->sizeHint().height());

    const QTextBlock marked = editor->document()->findBlockByNumber(1); // line 2, the cursor elsewhere
    const int y = editor->cursorRect(QTextCursor(marked)).center().y();
    const QImage image = editor->viewport()->grab().toImage();
    EXPECT_EQ(QColor(image.pixel(image.width() - 3, y)), QColor(255, 215, 170));

    // Moving the cursor into a marked line replaces the count with the finding of that line,
    // without a new check.
    cursorPut(*editor, marked.position(), marked.position());
    EXPECT_EQ(editor->statusLine->text(),
              QStringLiteral("Line 2:3: warning: \"10 - 5 + 1\" is read as \"10 - (5 + 1)\"; write that to keep this "
                             "meaning, or \"(10 - 5) + 1\" for the usual one [grouping]"));

    // One typed blank is enough to drop the result, since the findings belong to the text as it
    // was checked.
    QTest::keyClick(editor.get(), Qt::Key_Space);
    EXPECT_TRUE(editor->checkMarkedLines().empty());
    EXPECT_FALSE(editor->statusLine->isVisible());
    // With the status line hidden, the text area gets its height back and only the 5 pixels
    // remain.
    EXPECT_EQ(editor->viewport()->geometry().bottom(), contents.bottom() - 5);
}

TEST(localVclWidgetEditor, checkShowsTheCompileErrorAndWaitsForARunningProgram)
{
    auto editor = editorWith("x = 1;\nIF x THEN\n  x = 2;\n");
    editor->checkRun();
    EXPECT_EQ(editor->checkMarkedLines(), std::vector<int>{4});
    EXPECT_TRUE(editor->statusLine->text().startsWith(QStringLiteral("Check: does not compile: Line 4:1: error: ")))
        << editor->statusLine->text().toStdString();

    // holding tells this thread that the other one has the engine; done lets the other one release
    // it.
    std::atomic<bool> holding{false}, done{false};
    std::thread program([&] { // a program running owns the engine
        localEngineToken::holder engine;
        holding = true;
        while (!done) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
    while (!holding) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // The check must return without waiting for the engine: done is set only after it, so a
    // waiting check would block this test for good.
    editor->checkRun();
    done = true;
    program.join();
    EXPECT_TRUE(editor->checkMarkedLines().empty());
    EXPECT_EQ(editor->statusLine->text(), QStringLiteral("Check: not done, a program is running"));
}

// Saving a program file checks it; saving other text does not.
TEST(localVclWidgetEditor, saveOfAProgramFileChecksIt)
{
    textTest::tempFolder folder;
    for (const char* name : {"saved.prg", "saved.txt"}) {
        const std::string path = folder / name;
        textTest::fileBytesPut(path, "? 8 / 2 * 2;\n");
        QPointer<localVclWidgetEditor> editor = new localVclWidgetEditor(u16(path), localString::possibleCodePageUtf8);
        QPointer<QWidget> window = editor->window();
        // Nothing was edited before, so the save itself starts the check, without an F7.
        QTest::keyClick(editor.data(), Qt::Key_S, Qt::ControlModifier);
        EXPECT_EQ(editor->checkMarkedLines(),
                  std::string(name) == "saved.prg" ? std::vector<int>{1} : std::vector<int>{})
            << name;
        delete window;
    }
}
