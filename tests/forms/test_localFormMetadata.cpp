// Tests of the form model's reader: files that fail and why, sizes, the last Form and
// Module, element types and the attributes each type reads. No widgets.
#include <gtest/gtest.h>

#include <QDomDocument>
#include <QGuiApplication>
#include <QScreen>

#include "forms/localFormMetadata.h"
#include "base/localString.h"
#include "support/formTestSupport.h"

namespace {

// One file and the model it must give. An empty failureStart means the file is read without a
// failure; otherwise it is the beginning of the expected reason.
struct readerCase {
    const char* name;
    const char* bytes; // null: no file
    const char* failureStart;
    int width;
    int height;
    std::size_t widgets;
    const char* module;
};

// A size of 100 by 100 is that of the empty model, kept on a failure and when there is no Form; a
// Form without w and h gives 0 by 0 instead. In lastFormAndModuleWin the size 3 by 4 and the
// module "b" come from the last elements, but the widgets of all three lists add up to 3. Type
// names are matched by case, so "label" is skipped and "Label" counts. Another test takes row 8 by
// its index, so a row inserted above it shifts that test to other bytes.
const readerCase readerCases[] = {
    {"missing", nullptr, "cannot open: ", 100, 100, 0, ""},
    {"emptyDocument", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n", "XML error at line ", 100, 100, 0, ""},
    {"malformed", "<FormMd>\n <Form w=\"5\" h=\"6\">\n</FormMd>\n", "XML error at line 3, column ", 100, 100, 0, ""},
    {"foreignRoot", "<Other><Form w=\"5\" h=\"6\"/></Other>", "the root element is not FormMd", 100, 100, 0, ""},
    {"zeroBytes", "", "", 100, 100, 0, ""},
    {"blank", " \n\t\r\n ", "", 100, 100, 0, ""},
    {"noSize", "<FormMd><Form/></FormMd>", "", 0, 0, 0, ""},
    {"noForm", "<FormMd><Module>m</Module></FormMd>", "", 100, 100, 0, "m"},
    {"lastFormAndModuleWin",
     "<FormMd><Form w=\"1\" h=\"2\"><Widgets><Widget WidgetType=\"Label\"/></Widgets>"
     "<Widgets><Widget WidgetType=\"Button\"/></Widgets></Form><Module>a</Module>"
     "<Form w=\"3\" h=\"4\"><Widgets><Widget WidgetType=\"Frame\"/></Widgets><Other/></Form>"
     "<Module>b</Module></FormMd>",
     "", 3, 4, 3, "b"},
    {"unknownTypesSkipped",
     "<!DOCTYPE localForm><FormMd><Form w=\"9\" h=\"9\"><Widgets><Widget WidgetType=\"label\"/>"
     "<Widget WidgetType=\"Text\"/><Widget/><Widget WidgetType=\"Label\"/></Widgets></Form></FormMd>",
     "", 9, 9, 1, ""},
};

TEST(localFormMetadataReader, filesGiveTheirModelAndTheReasonOfAFailure)
{
    formTest::formFolder folder;
    for (const readerCase& c : readerCases) {
        SCOPED_TRACE(c.name);
        // With null bytes nothing is written, and the path names a file that does not exist in the
        // folder.
        const std::u16string path =
            c.bytes != nullptr ? folder.write(std::string(c.name) + ".xml", c.bytes) : folder.path("none.xml");
        localFormMetadata form(path);
        const std::string failure = u8(form.failure);
        // An empty start needs its own branch: every string begins with the empty one, so the
        // prefix test below would accept any failure. That test, rfind from position 0, looks at
        // the start of the text and leaves its remainder open.
        if (*c.failureStart == 0)
            EXPECT_EQ(failure, "");
        else
            EXPECT_EQ(failure.rfind(c.failureStart, 0), 0u) << failure;
        EXPECT_EQ(form.width, c.width);
        EXPECT_EQ(form.height, c.height);
        EXPECT_EQ(form.widgets.size(), c.widgets);
        EXPECT_EQ(u8(form.moduleText), c.module);
    }
}

TEST(localFormMetadataReader, elementsInFileOrderAcrossTheLists)
{
    formTest::formFolder folder;
    // Row 8, counted from 0, is lastFormAndModuleWin: a Label and a Button in two lists of the
    // first Form, a Frame in the second.
    localFormMetadata form(folder.write("f.xml", readerCases[8].bytes));
    ASSERT_EQ(form.widgets.size(), 3u);
    EXPECT_EQ(form.widgets[0]->widgetType, localFormMetadata::typeLabel);
    EXPECT_EQ(form.widgets[1]->widgetType, localFormMetadata::typeButton);
    EXPECT_EQ(form.widgets[2]->widgetType, localFormMetadata::typeFrame);
}

TEST(localFormMetadataReader, theSizeOfAFormWithoutOneIsHalfTheAvailableScreen)
{
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    localFormMetadata form;
    // A model built from nothing has the size 100 by 100, which is returned as it is; the screen
    // comes in only once the size is 0 by 0. An available area of 1920 by 1040 would then give 960
    // by 520.
    EXPECT_EQ(form.formSizeGet(), QSize(100, 100));
    form.width = 0;
    form.height = 0;
    EXPECT_EQ(form.formSizeGet(), QSize(available.width() / 2, available.height() / 2));
    // 70000 times 70000 is 4900000000, above 2147483647, the largest 32-bit int. A check for a
    // missing size that multiplies the two as int would overflow here; both sides must come back
    // unchanged.
    form.width = 70000;
    form.height = 70000; // the product overflows an int
    EXPECT_EQ(form.formSizeGet(), QSize(70000, 70000));
}

// Each type reads only what it carries; numbers and flags read as the integer they hold.
TEST(localFormMetadataReader, attributesByType)
{
    QDomDocument document;
    ASSERT_TRUE(document.setContent(QStringLiteral(
        "<FormMd><Form w='10' h='20'><Widgets>"
        "<Widget WidgetType='Edit' Identifier='Q' Caption='c' Formula='f' Type='Число' Dec='2' Unlimited='true' "
        "Multiline='1' fontFamily='Serif' x='1' y='2' w='3' h='4'/>"
        "<Widget WidgetType='Label' details='kept' Caption='Cap' Formula='F' fontFamily='Serif' fontPointSizeF='12.5' "
        "fontPixelSize='40' fontBold='1' fontItalic='1' fontColor='#102030' Len='7'/>"
        "<Widget WidgetType='Button' fontBold='true' fontItalic='2' fontPointSizeF='-3' fontColor='nonsense'/>"
        "<Widget WidgetType='Table' Caption='no' Formula='no' details='{}' x='x1'/>"
        "<Widget WidgetType='Frame' Caption='Fr' Formula='no'/>"
        "<Widget WidgetType='Image' Caption='Im' Formula='I'/>"
        "</Widgets></Form></FormMd>")));
    localFormMetadata form(document);
    ASSERT_EQ(form.widgets.size(), 6u);
    const localFormMetadata::widget_t& edit = *form.widgets[0];
    EXPECT_EQ(u8(edit.identifier), "Q");
    // The file does give this Edit a Caption, "c"; the empty result shows that the attribute is
    // passed over for this type. The same goes for its fontFamily below.
    EXPECT_EQ(u8(edit.caption), "");
    EXPECT_EQ(u8(edit.formula), "f");
    EXPECT_EQ(u8(edit.type), "Число");
    EXPECT_EQ(edit.len, 0) << "no Len reads 0";
    EXPECT_EQ(edit.dec, 2);
    EXPECT_FALSE(edit.unlimited) << "\"true\" is no 1";
    EXPECT_TRUE(edit.multiline);
    EXPECT_EQ(edit.font, QFont()) << "an Edit carries no font";
    EXPECT_EQ(QRect(edit.x, edit.y, edit.w, edit.h), QRect(1, 2, 3, 4));

    const localFormMetadata::widget_t& label = *form.widgets[1];
    EXPECT_EQ(u8(label.details), "kept");
    EXPECT_EQ(u8(label.caption), "Cap");
    EXPECT_EQ(label.font.family(), QStringLiteral("Serif"));
    EXPECT_DOUBLE_EQ(label.font.pointSizeF(), 12.5);
    // Qt reports -1 as the pixel size of a font sized in points, so the 40 in the file has not
    // replaced the 12.5 points.
    EXPECT_EQ(label.font.pixelSize(), -1) << "fontPixelSize is not read";
    EXPECT_EQ(label.font.weight(), QFont::Bold);
    EXPECT_EQ(label.font.style(), QFont::StyleItalic);
    EXPECT_EQ(label.fontColor, QColor(0x10, 0x20, 0x30));
    // The element has Len='7', which is ignored for a Label; 10 is the value the field starts
    // with. An Edit without Len reads 0 instead, as checked above.
    EXPECT_EQ(label.len, 10) << "a Label keeps the default length";

    const localFormMetadata::widget_t& button = *form.widgets[2];
    // The flags here are "true" and "2": neither is the integer 1, so both stay off.
    EXPECT_EQ(button.font.weight(), QFont::Normal);
    EXPECT_EQ(button.font.style(), QFont::StyleNormal);
    EXPECT_DOUBLE_EQ(button.font.pointSizeF(), QFont().pointSizeF()) << "a size not above 0 keeps the default";
    // An unreadable colour name leaves an invalid QColor, which can be told apart from a black
    // that was really given.
    EXPECT_FALSE(button.fontColor.isValid());

    const localFormMetadata::widget_t& table = *form.widgets[3];
    EXPECT_EQ(u8(table.details), "{}");
    // The sum is empty only if both parts are, so one line checks that a Table takes neither its
    // Caption nor its Formula.
    EXPECT_EQ(u8(table.caption) + u8(table.formula), "");
    EXPECT_EQ(table.x, 0) << "a malformed number reads 0";

    // The bar keeps the two fields apart, so a value read into the wrong one would show. A Frame
    // takes its caption and drops the formula "no"; an Image takes both.
    EXPECT_EQ(u8(form.widgets[4]->caption) + "|" + u8(form.widgets[4]->formula), "Fr|");
    EXPECT_EQ(u8(form.widgets[5]->caption) + "|" + u8(form.widgets[5]->formula), "Im|I");
}

TEST(localFormMetadataReader, aNegativeLengthOrNumberOfDecimalsReadsZero)
{
    QDomDocument document;
    ASSERT_TRUE(document.setContent(QStringLiteral(
        "<FormMd><Form><Widgets><Widget WidgetType='Edit' Len='-1' Dec='-2'/>"
        "<Widget WidgetType='Edit' Len='4294967295' Dec='3'/></Widgets></Form></FormMd>")));
    const localFormMetadata form(document);
    ASSERT_EQ(form.widgets.size(), 2u);
    EXPECT_EQ(std::make_pair(form.widgets[0]->len, form.widgets[0]->dec), std::make_pair(0, 0));
    // 4294967295 is 2 to the power of 32 less 1; cut to 32 bits it would turn into -1, but 0 is
    // expected. Dec='3' beside it still reads 3, so a bad length does not spoil the other number.
    EXPECT_EQ(std::make_pair(form.widgets[1]->len, form.widgets[1]->dec), std::make_pair(0, 3))
        << "a length past the number's range reads 0 too";
}

TEST(localFormMetadataReader, readingAgainStartsFromTheEmptyModel)
{
    QDomDocument full;
    ASSERT_TRUE(full.setContent(QStringLiteral(
        "<FormMd><Form w='1' h='2'><Widgets><Widget WidgetType='Label'/></Widgets></Form><Module>m</Module></FormMd>")));
    QDomDocument bare;
    // The second document has neither Form nor Module, so nothing in it can overwrite the old
    // values. If readFromDom did not reset the model first, the size 1 by 2, the Label and the
    // module "m" would remain.
    ASSERT_TRUE(bare.setContent(QStringLiteral("<FormMd/>")));
    localFormMetadata form(full);
    form.readFromDom(bare);
    EXPECT_EQ(QSize(form.width, form.height), QSize(100, 100));
    EXPECT_TRUE(form.widgets.empty());
    EXPECT_TRUE(form.moduleText.empty());
}

TEST(localFormMetadata, widgetTypeFlags)
{
    // The expected values are raw bits, so renumbering the types or the flags fails here. Bit 0x1
    // is set in all eight rows, and for the code -1 it is the only one.
    const std::pair<int, int> cases[] = {{0, 0x123}, {1, 0x21}, {2, 0x3},  {3, 0x23},
                                         {4, 0x123}, {5, 0x1},  {6, 0x1}, {-1, 0x1}};
    for (const auto& [code, flags] : cases) EXPECT_EQ(localFormMetadata::widgetTypeFlags(code), flags) << code;
}

} // namespace
