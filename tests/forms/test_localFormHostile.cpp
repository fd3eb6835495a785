// Tests of form files that attack the reader, the writers and the running form: pipes,
// devices, folders and unreadable files named as the form, files past the size limit, deep
// nesting and too many elements, sizes past any screen, saves the reader would refuse, and
// formulas and modules that open forms. Cases that could hang or grow run in a child
// process that an alarm ends, so a hang fails instead of stalling.
#include <gtest/gtest.h>

#include <QApplication>
#include <QByteArray>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <chrono>
#include <csignal>
#include <iostream>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>
#include <utility>
#include <unistd.h>

#include "base/localString.h"
#include "forms/localForm.h"
#include "forms/localFormConstructor.h"
#include "forms/localFormLayoutDesigner.h"
#include "forms/localFormMetadata.h"
#include "support/formTestSupport.h"
#include "support/shellTestSupport.h"
#include "support/test_stringSupport.h"
#include "support/widgetTestSupport.h"

namespace {

long long peakResidentBytes()
{
    rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss * 1024LL;
}

// Runs the body in a child that an alarm ends after `seconds` and a watchdog past 1.5 GB;
// passes when the child exits with 0 (the body printed why it did not).
template <class Body> void inBoundedChild(Body body, unsigned seconds = 30)
{
    const std::string style = GTEST_FLAG_GET(death_test_style);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            alarm(seconds);
            std::thread([] {
                while (peakResidentBytes() < 1536LL * 1024 * 1024)
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
                std::cerr << "past 1.5 GB";
                std::_Exit(3);
            }).detach();
            std::_Exit(body() ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
    GTEST_FLAG_SET(death_test_style, style);
}

// The model of the file, checked for the refusal that starts with failureStart and for
// the empty model; true when both hold.
bool refused(const std::u16string& path, const std::string& failureStart)
{
    shellTest::coutCapture quiet;
    localFormMetadata form(path);
    const std::string failure = u8(form.failure);
    const bool ok = failure.rfind(failureStart, 0) == 0 && form.width == 100 && form.height == 100 &&
                    form.widgets.empty() && form.moduleText.empty();
    if (!ok) std::cerr << "failure: [" << failure << "]";
    return ok;
}

std::string labels(int count)
{
    std::string text = "<FormMd><Form w=\"400\" h=\"300\"><Widgets>";
    for (int i = 0; i < count; ++i)
        text += "<Widget WidgetType=\"Label\" Caption=\"c\" x=\"" + std::to_string(i % 300) +
                "\" y=\"5\" w=\"50\" h=\"20\"/>";
    return text + "</Widgets></Form></FormMd>";
}

// A form file of one Label with the formula (an attribute's text) and the module.
std::string labelForm(const std::string& formula, const std::string& module)
{
    return "<FormMd><Form w=\"200\" h=\"100\"><Widgets><Widget WidgetType=\"Label\" Formula=\"" + formula +
           "\" x=\"5\" y=\"5\" w=\"150\" h=\"30\"/></Widgets></Form><Module>" + module + "</Module></FormMd>";
}

// The running forms among the top-level windows (FORMOPEN frames each in a window of its own).
int formsOpen()
{
    int count = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<localForm*>(w) != nullptr || w->findChild<localForm*>() != nullptr) ++count;
    return count;
}

int occurrences(const std::string& text, const std::string& part)
{
    int count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

// The largest available screen's size, as reading bounds a form to it.
QSize largestScreen()
{
    QSize largest;
    for (const QScreen* screen : QGuiApplication::screens()) largest = largest.expandedTo(screen->availableSize());
    return largest;
}

} // namespace

// A pipe blocked the open, /dev/zero was read until memory ran out: neither is read now.
TEST(localFormMetadataHostile, pipesDevicesAndFoldersAreRefusedUnread)
{
    formTest::formFolder folder;
    const std::u16string fifo = folder.path("fifo.xml");
    ASSERT_EQ(mkfifo(QFile::encodeName(QString::fromStdU16String(fifo)).constData(), 0600), 0);
    for (const std::u16string& path : {fifo, std::u16string(u"/dev/zero"), folder.path("")}) {
        SCOPED_TRACE(u8(path));
        inBoundedChild([&path] { return refused(path, "cannot open: not a regular file"); });
    }
}

// A file past the limit is refused before it is read: the process does not grow by it.
TEST(localFormMetadataHostile, aFileLargerThanTheLimitIsRefusedUnread)
{
    formTest::formFolder folder;
    const std::u16string path = folder.write("big.xml", "<FormMd><Module>");
    QFile file(QString::fromStdU16String(path));
    ASSERT_TRUE(file.resize(localFormMetadata::fileSizeLimit + 1)); // sparse
    inBoundedChild([&path] {
        const long long before = peakResidentBytes();
        const bool ok = refused(path, "the file is larger than 67108864 bytes");
        const long long grown = peakResidentBytes() - before;
        if (grown > 32LL * 1024 * 1024) std::cerr << "grown by " << grown;
        return ok && grown <= 32LL * 1024 * 1024;
    });
    const std::u16string fits = folder.write("fits.xml", "<FormMd><Module>m</Module></FormMd>");
    ASSERT_TRUE(QFile::resize(QString::fromStdU16String(fits), localFormMetadata::fileSizeLimit)); // NULs: no XML
    EXPECT_TRUE(refused(fits, "XML error at line "));
}

// 200,000 nested elements crashed the DOM parser after minutes; the limit is the first level
// past 256 in any part of the document, and 256 levels still read.
TEST(localFormMetadataHostile, nestingDeeperThanTheLimitIsRefused)
{
    formTest::formFolder folder;
    const auto nested = [](const std::string& outer, int depth) {
        std::string open;
        std::string close;
        for (int i = 0; i < depth; ++i) {
            open += "<a>";
            close += "</a>";
        }
        return "<FormMd><" + outer + ">" + open + close + "</" + outer + "></FormMd>";
    };
    const std::u16string deep = folder.write("deep.xml", nested("Module", 200000));
    inBoundedChild([&deep] { return refused(deep, "elements nested deeper than 256 levels"); });
    EXPECT_TRUE(refused(folder.write("past.xml", nested("Form", 255)), "elements nested deeper than 256 levels"));
    shellTest::coutCapture quiet;
    const localFormMetadata atLimit(folder.write("at.xml", nested("Form", 254)));
    EXPECT_EQ(u8(atLimit.failure), "");
}

// 100,000 labels took minutes and gigabytes to build; a file of more than 10,000 XML
// elements opens no element, and one at the limit still reads whole.
TEST(localFormMetadataHostile, moreElementsThanTheLimitAreRefused)
{
    formTest::formFolder folder;
    const std::u16string many = folder.write("many.xml", labels(100000));
    inBoundedChild([&many] {
        const long long before = peakResidentBytes();
        shellTest::coutCapture quiet;
        localForm form(many, nullptr);
        const long long grown = peakResidentBytes() - before;
        const bool ok = form.findChildren<QWidget*>().isEmpty() && grown < 200LL * 1024 * 1024;
        if (!ok) std::cerr << "grown by " << grown;
        return ok && refused(many, "more than 10000 elements");
    });
    const int frame = 3; // FormMd, Form, Widgets
    EXPECT_TRUE(refused(folder.write("past.xml", labels(localFormMetadata::elementLimit - frame + 1)),
                        "more than 10000 elements"));
    shellTest::coutCapture quiet;
    const localFormMetadata atLimit(folder.write("at.xml", labels(localFormMetadata::elementLimit - frame)));
    EXPECT_EQ(u8(atLimit.failure), "");
    EXPECT_EQ(atLimit.widgets.size(), static_cast<std::size_t>(localFormMetadata::elementLimit - frame));
}

// /proc/self/mem opens as a regular file whose read fails: read as a blank form and saved
// back, it would have destroyed the file.
TEST(localFormMetadataHostile, aFileWhoseReadFailsIsRefused)
{
    EXPECT_TRUE(refused(u"/proc/self/mem", "cannot read: "));
}

// A Label whose formula opened its own form started a storm (one more form at every paint,
// thousands within seconds). A formula computed for painting opens no form, no constructor
// and no box, however it gets there: it is refused once, with its state and text in the
// panel, and the label keeps its text.
TEST(localFormHostile, aFormulaComputedForPaintingOpensNoWindow)
{
    formTest::formFolder folder;
    const std::string path = QString::fromStdU16String(folder.path("f.xml")).toStdString();
    const std::string opener = "FUNCTION OPENER() RETURN FORMOPEN(\"" + path + "\"); ENDFUNCTION;";
    const std::pair<const char*, std::string> formulas[] = {
        {"FORMOPEN of its own file", "FORMOPEN(&quot;" + path + "&quot;)"},
        {"FORMEDIT of its own file", "FORMEDIT(&quot;" + path + "&quot;)"},
        {"FORMOPEN from a module function", "OPENER()"},
        {"a box", "MESSAGEBOX(&quot;x&quot;)"},
    };
    for (const auto& named : formulas) {
        SCOPED_TRACE(named.first);
        const std::string& formula = named.second;
        folder.write("f.xml", labelForm(formula, opener));
        inBoundedChild([&path, &formula] {
            widgetTest::scriptedRecorder noBox({});
            std::string printed;
            {
                shellTest::coutCapture panel;
                auto* form = new localForm(QString::fromStdString(path).toStdU16String(), nullptr);
                form->show();
                for (int i = 0; i < 5; ++i) {
                    form->grab();
                    QCoreApplication::processEvents();
                }
                printed = panel.str();
            }
            const std::string line = "Ошибка в формуле [" + formula.substr(0, formula.find('(')) + "(";
            const bool ok = formsOpen() == 1 && noBox.shown.empty() && occurrences(printed, line) == 1;
            if (!ok) std::cerr << formsOpen() << " forms, " << noBox.shown.size() << " boxes, printed:\n" << printed;
            return ok;
        });
    }
}

// A module that opens its own form ran forms inside one another until the stack ran out;
// forms open inside one another to a bounded depth, and the one past it is refused.
TEST(localFormHostile, aModuleOpeningItsOwnFormStopsAtTheDepthLimit)
{
    formTest::formFolder folder;
    const std::string path = QString::fromStdU16String(folder.path("f.xml")).toStdString();
    folder.write("f.xml", labelForm("1", "FORMOPEN(\"" + path + "\");"));
    inBoundedChild([&path] {
        std::string printed;
        {
            shellTest::coutCapture panel;
            new localForm(QString::fromStdString(path).toStdU16String(), nullptr);
            printed = panel.str();
        }
        const int opened = formsOpen();
        const bool ok = opened == 16 &&
                        occurrences(printed, "Формы открываются одна внутри другой глубже 16 уровней") == 1;
        if (!ok) std::cerr << opened << " forms, printed:\n" << printed;
        return ok;
    });
}

// A form just under the read limit, a few characters more, saved: the file was written past
// the limit and the form locked out. Every save the reader would refuse (too large, or text
// that is no XML) is refused with the save box, the old file kept: the designer's own save
// and the constructor's. Both writers ask the reader's check, which holds the size limit to
// the byte; a large text takes seconds per save, so it goes through the constructor's named
// save alone.
TEST(localFormHostile, aSaveTheReaderWouldRefuseKeepsTheOldFile)
{
    EXPECT_EQ(u8(localFormMetadata::bytesRefused(QByteArray(localFormMetadata::fileSizeLimit, ' '))), "");
    EXPECT_EQ(u8(localFormMetadata::bytesRefused(QByteArray(localFormMetadata::fileSizeLimit + 1, ' '))),
              "the file is larger than 67108864 bytes");

    formTest::formFolder folder;
    const std::string old = labelForm("1", "PROCEDURE P() ENDPROCEDURE;");
    const std::u16string path = folder.write("f.xml", old);
    const std::pair<bool, const char*> captions[] = { // a caption past the size limit, or one of a control character
        {true, "the file is larger than 67108864 bytes"},
        {false, "XML error at line "},
    };
    for (const auto& refusal : captions) {
        const bool large = refusal.first;
        const char* const reason = refusal.second;
        SCOPED_TRACE(reason);
        inBoundedChild([&path, large, reason, &old] {
            const std::u16string caption = large ? std::u16string(localFormMetadata::fileSizeLimit, u'x') : u"a\u0001b";
            shellTest::coutCapture quiet;
            bool ok = true;
            const auto boxSays = [&](const localDialogRecorder& boxes, const char* title) {
                const bool said = !boxes.shown.empty() && boxes.shown.back().kind == localDialogRequest::kindCritical &&
                                  u8(boxes.shown.back().title) == title &&
                                  u8(boxes.shown.back().text).find(reason) != std::string::npos;
                if (!said) std::cerr << title << ": no critical box with the reason\n";
                ok = ok && said;
            };
            if (!large) {
                localFormLayoutDesigner designer;
                designer.addLabel(caption, 5, 5, 50, 20);
                widgetTest::scriptedRecorder boxes{localDialogScripted::name(path)};
                ok = !designer.formSave() && ok;
                boxSays(boxes, "formSave");
            }
            localFormConstructor window;
            window.formOpen(path);
            window.designer->addLabel(caption, 5, 5, 50, 20);
            for (const bool asking : {false, true}) {
                if (asking && large) break;
                if (asking) window.fileName.clear();
                widgetTest::scriptedRecorder boxes{};
                ok = !window.formSave() && ok;
                boxSays(boxes, "save");
                ok = ok && boxes.shown.size() == 1; // not the document, nor the file dialog
            }
            const bool kept = textTest::fileBytesGet(u8(path)) == old;
            if (!kept) std::cerr << "the file was replaced\n";
            return ok && kept;
        }, 180); // four copies of a 64 MiB text: slow in the sanitizer build
    }
}

// A form of w = h = 2147483647 got a window of that size (gigabytes on an X server). The
// form's size is bounded by the largest available screen and every element's position and
// size either way by the same; the designer holds the bound. A negative size is none: the
// default size.
TEST(localFormHostile, sizesAndPositionsAreBoundedByTheLargestScreen)
{
    formTest::formFolder folder;
    const QSize largest = largestScreen();
    ASSERT_FALSE(largest.isEmpty());
    const std::u16string huge = folder.write(
        "huge.xml", "<FormMd><Form w=\"2147483647\" h=\"30000\"><Widgets>"
                    "<Widget WidgetType=\"Label\" x=\"-2147483648\" y=\"99999\" w=\"2147483647\" h=\"-5\"/>"
                    "<Widget WidgetType=\"Edit\" x=\"30000\" y=\"-30000\" w=\"30000\" h=\"30000\"/>"
                    "</Widgets></Form></FormMd>");
    const localFormMetadata model(huge);
    ASSERT_EQ(u8(model.failure), "");
    EXPECT_EQ(QSize(model.width, model.height), largest);
    ASSERT_EQ(model.widgets.size(), 2u);
    const QRect label(model.widgets[0]->x, model.widgets[0]->y, model.widgets[0]->w, model.widgets[0]->h);
    EXPECT_EQ(label, QRect(-largest.width(), largest.height(), largest.width(), 0));
    const QRect edit(model.widgets[1]->x, model.widgets[1]->y, model.widgets[1]->w, model.widgets[1]->h);
    EXPECT_EQ(edit, QRect(largest.width(), -largest.height(), largest.width(), largest.height()));

    shellTest::coutCapture quiet;
    localForm form(huge, nullptr);
    EXPECT_EQ(form.size(), largest);
    for (QWidget* child : form.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        EXPECT_LE(child->width(), largest.width() + 10) << child->metaObject()->className();
    localFormLayoutDesigner designer(huge);
    EXPECT_EQ(designer.size(), largest);
    designer.resize(largest * 2);
    EXPECT_EQ(designer.size(), largest) << "the designer holds the bound";

    const localFormMetadata negative(folder.write("negative.xml", "<FormMd><Form w=\"-5\" h=\"-5\"/></FormMd>"));
    EXPECT_EQ(QSize(negative.width, negative.height), QSize(0, 0));
    EXPECT_EQ(negative.formSizeGet(), QGuiApplication::primaryScreen()->availableSize() / 2);
}
