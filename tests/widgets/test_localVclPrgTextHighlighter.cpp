// Tests of the syntax highlighter: the formats that lines get, read back from the text
// layouts as one table; the rules from the CONTEXT declaration without a context; the
// test window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>
#include <filesystem>

#include "base/localStd.h"
#include "engine/localContextUTF8.h"
#include "support/test_stringSupport.h"
#include "support/widgetTestSupport.h"
#include "values/localClassDeclaration.h"
#include "widgets/editor/localVclPrgTextHighlighter.h"
#include "widgets/localMainWindow.h"
#include "widgets/localVCL.h"

namespace {

// The format that the highlighter gave the character at pos of the block.
QTextCharFormat formatAt(const QTextBlock& block, int pos)
{
    // A range covers its start but not start + length: start 4 with length 3 holds the positions
    // 4, 5 and 6. The first range that covers pos wins.
    for (const QTextLayout::FormatRange& range : block.layout()->formats())
        if (pos >= range.start && pos < range.start + range.length) return range.format;
    // A character outside the ranges gives an empty format, which is what the look plain stands
    // for.
    return QTextCharFormat();
}

// The order matters: lookExpect uses the value as an index into its rows, so a new look needs a
// row at the same place there.
enum look { plain, keyword, qWord, function, quoted, comment };

// What a look is: foreground colour (none for plain), bold, italic.
void lookExpect(const QTextCharFormat& format, look expected, const std::string& where)
{
    struct lookRow {
        Qt::GlobalColor colour;
        bool bold, italic;
    };
    // The rows stand in the order of the enum. keyword and function share the red and differ in
    // the italic alone, so a check of the colour would not tell them apart. The transparent entry
    // of plain is not compared.
    const lookRow rows[] = {{Qt::transparent, false, false}, {Qt::red, false, false},   {Qt::darkMagenta, true, false},
                            {Qt::red, false, true},          {Qt::black, false, false}, {Qt::darkGreen, false, true}};
    const lookRow& row = rows[expected];
    // An unset foreground also reports black as its colour, the same as quoted text. Plain text is
    // therefore recognised by its missing brush, not by a colour.
    if (expected == plain)
        EXPECT_EQ(format.foreground().style(), Qt::NoBrush) << where;
    else
        EXPECT_EQ(format.foreground().color(), QColor(row.colour)) << where;
    EXPECT_EQ(format.fontWeight() == QFont::Bold, row.bold) << where;
    EXPECT_EQ(format.fontItalic(), row.italic) << where;
}

// document stands before highlighter because members are built in the order of declaration and the
// highlighter is given the document's address.
struct highlighted {
    QTextDocument document;
    localVclPrgTextHighlighter* highlighter;
    explicit highlighted(const QString& text) : highlighter(new localVclPrgTextHighlighter(&document))
    {
        document.setPlainText(text);
        highlighter->rehighlight(); // its own first pass waits for the event loop
    }
};

} // namespace

// Gives each row a fresh document of one line and compares the format of every character of the
// probed part, so a format that starts late or ends early fails at its exact position.
TEST(localVclPrgTextHighlighter, formatsOfLinesTable)
{
    struct row {
        QString line;
        QString part; // its first occurrence is probed, every character of it
        look expected;
    };
    // Keywords count as whole words in any case: "конецесли1" stays plain, and so do "fortune" and
    // "видеть", which merely contain shorter words. A Q word needs a capital Q and then letters
    // only, so a digit or underscore spoils it. Quoted text runs from the first quote to the last
    // one in the line, including the plus sign between two strings. A comment wins over a string:
    // in "a//b" the colour changes at the slashes.
    const row rows[] = {
        {QStringLiteral("конецесли;"), QStringLiteral("конецесли"), keyword},
        {QStringLiteral("КонецЕсли;"), QStringLiteral("КонецЕсли"), keyword},
        {QStringLiteral("КОНЕЦЕСЛИ;"), QStringLiteral("КОНЕЦЕСЛИ"), keyword},
        {QStringLiteral("конецесли1 = 2"), QStringLiteral("конецесли1"), plain},
        {QStringLiteral("x = QForm"), QStringLiteral("QForm"), qWord},
        {QStringLiteral("x = QФорма"), QStringLiteral("QФорма"), qWord},
        {QStringLiteral("x = qForm"), QStringLiteral("qForm"), plain},
        {QStringLiteral("x = Q1x"), QStringLiteral("Q1x"), plain},
        {QStringLiteral("x = QForm_1"), QStringLiteral("QForm_1"), plain},
        {QStringLiteral("Сообщить(\"a+b\");"), QStringLiteral("Сообщить("), function},
        {QStringLiteral("Сообщить(\"a+b\");"), QStringLiteral("\"a+b\""), quoted},
        {QStringLiteral("Сообщить(\"a+b\");"), QStringLiteral(");"), function},
        {QStringLiteral("x = \"a\" + \"b\";"), QStringLiteral("\"a\" + \"b\""), quoted},
        {QStringLiteral("x = 'a' + 'b';"), QStringLiteral("'a' + 'b'"), quoted},
        {QStringLiteral("x = 1; // note"), QStringLiteral("// note"), comment},
        {QStringLiteral("x = 1; // note"), QStringLiteral("x"), plain},
        {QStringLiteral("x = 1; // note"), QStringLiteral("="), function},
        {QStringLiteral("s = \"a//b\";"), QStringLiteral("\"a"), quoted},
        {QStringLiteral("s = \"a//b\";"), QStringLiteral("//b\";"), comment},
        {QStringLiteral("fortune = видеть"), QStringLiteral("fortune"), plain},
        {QStringLiteral("fortune = видеть"), QStringLiteral("видеть"), plain},
        {QStringLiteral("a и b"), QStringLiteral("и"), keyword},
        {QStringLiteral("x = СТРОКА(1)"), QStringLiteral("СТРОКА"), function},
        {QStringLiteral("x = string(1)"), QStringLiteral("string"), function},
        {QStringLiteral("x = ФайлСуществует(1)"), QStringLiteral("ФайлСуществует"), function},
        {QStringLiteral("если x > 1 тогда"), QStringLiteral("тогда"), keyword},
    };
    for (const row& r : rows) {
        highlighted h(r.line);
        // A part missing from its line gives -1; the assertion then ends the test before the loop
        // can probe a negative position.
        const int at = r.line.indexOf(r.part);
        ASSERT_GE(at, 0) << r.line.toStdString();
        // Positions count UTF-16 units, as the ranges of the layout do, so a Cyrillic letter is
        // one step.
        for (int i = at; i < at + r.part.size(); ++i)
            lookExpect(formatAt(h.document.firstBlock(), i), r.expected,
                       r.line.toStdString() + " at " + std::to_string(i));
    }
}

TEST(localVclPrgTextHighlighter, anOpenQuoteDoesNotColourTheNextLine)
{
    highlighted h(QStringLiteral("s = \"abc\nx = y"));
    const QTextBlock second = h.document.firstBlock().next();
    lookExpect(formatAt(second, 0), plain, "next line");
    // Qt gives -1 to a block whose state was not set, so 0 shows that the highlighter sets the
    // state itself and carries nothing over from the open quote.
    EXPECT_EQ(second.userState(), 0);
    EXPECT_EQ(h.document.firstBlock().userState(), 0);
}

TEST(localVclPrgTextHighlighter, rulesFromTheDeclarationWithoutAContext)
{
    int methods = 0;
    // Counts the members that should give a rule: those with a function to call and a name that is
    // not blank.
    for (const localClassMember* member : localContextUTF8::getClassDeclaration()->members)
        if (member->exec != nullptr && !QString::fromStdU16String(member->name).trimmed().isEmpty()) ++methods;
    const std::uint64_t contexts = localContextUTF8::counterStaticTotal;
    localContextUTF8* global = localContextUTF8::globalContext;
    // The braces are needed: with round brackets this would declare a function instead of an
    // object.
    highlighted h{QString()};
    EXPECT_EQ(localContextUTF8::counterStaticTotal, contexts); // no context made
    EXPECT_EQ(localContextUTF8::globalContext, global);
    // 68 rules are fixed and each counted member adds one, so a change to the fixed rules must
    // change this number too.
    ASSERT_EQ(h.highlighter->highlightingRules.size(), 68 + methods);
    // Without this bound an empty declaration would satisfy the sum above with the fixed rules
    // alone.
    EXPECT_GT(methods, 100);
    // Built-in names with characters that mean something in a pattern stay literal.
    for (const auto& rule : h.highlighter->highlightingRules) EXPECT_TRUE(rule.pattern.isValid());
    // Without this option word characters and word boundaries in a pattern cover ASCII only, and
    // Cyrillic words would not match as whole words.
    EXPECT_TRUE(h.highlighter->highlightingRules[0].pattern.patternOptions() &
                QRegularExpression::UseUnicodePropertiesOption);
}

TEST(localVclPrgTextHighlighter, testWindowShowsTheFileOrTheSample)
{
    textTest::tempFolder folder;
    // The working directory belongs to the whole process, so it is kept here and put back at the
    // end for the tests that follow.
    const std::u16string old = localStd::cwdAsStdWString();
    ASSERT_TRUE(localStd::cwdSet(u16(folder.path)));
    // Opens the test window, finds it among the top-level widgets by its title and returns its
    // text. The window is deleted before the return, so the next call cannot find an old one.
    auto shownText = [] {
        localVCL::highlighterTest();
        for (QWidget* top : QApplication::topLevelWidgets()) {
            auto* window = qobject_cast<localMainWindow*>(top);
            if (window == nullptr || window->windowTitle() != QStringLiteral("Проба подсветки")) continue;
            auto* edit = qobject_cast<QTextEdit*>(window->centralWidget());
            const QString text = edit != nullptr ? edit->toPlainText() : QString();
            EXPECT_NE(edit->document()->findChild<localVclPrgTextHighlighter*>(), nullptr);
            delete window;
            return text;
        }
        ADD_FAILURE() << "no window \"test\"";
        return QString();
    };
    // The folder is still empty here, so the window falls back to its built-in sample; the second
    // call finds test.prgS in the working directory and shows that instead.
    const QString sample = shownText();
    EXPECT_TRUE(sample.startsWith(QStringLiteral("пол=создатьОбъект(\"Справочник.Товары\");\n")));
    EXPECT_TRUE(sample.endsWith(QStringLiteral("конецЕсли;\nвозврат 1;\n\n\n\n")));
    EXPECT_EQ(sample.count(QLatin1Char('\n')), 9);
    textTest::fileBytesPut(folder / "test.prgS", "процедура Пуск()\n");
    EXPECT_EQ(shownText(), QStringLiteral("процедура Пуск()\n"));
    localStd::cwdSet(old);
}
