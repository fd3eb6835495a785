// Tests of the designer canvas built from a model and of the form file written from its
// element widgets: a hand-written form read, built, written and read again.
#include <gtest/gtest.h>

#include <QDomDocument>
#include <QLineEdit>
#include <QPushButton>
#include <memory>

#include "base/localString.h"
#include "forms/localFormLayoutDesigner.h"
#include "forms/localFormLayoutDesignerElementWidget.h"
#include "forms/localFormMetadata.h"
#include "support/formTestSupport.h"
#include "support/shellTestSupport.h"
#include "widgets/grid/localVclTestWidgetValueTable200617.h"

namespace {

// The layout of a two-column grid, as the grid writes it.
std::string tableDetails()
{
    shellTest::coutCapture quiet;
    // The details come from a real grid instead of fixed text, so the form holds whatever layout
    // the grid writes at present. The build test relies on there being two columns here, because a
    // new table element starts with one.
    localVclTestWidgetValueTable200617 grid;
    grid.columnAdd(QStringLiteral("Цена"), 80, 0);
    grid.columnAdd(QStringLiteral("Кол"), 50, 0);
    return u8(grid.layoutAsJsonText());
}

// Lets QDom do the escaping: the text is set as the only attribute of a throwaway element, and the
// value is then cut out of the serialised element. The JSON's quotes would otherwise end the
// details attribute early.
std::string attributeEscaped(const std::string& text)
{
    QDomDocument document;
    QDomElement e = document.createElement(QStringLiteral("e"));
    e.setAttribute(QStringLiteral("a"), QString::fromStdString(text));
    document.appendChild(e);
    const QString written = document.toString(-1);
    // Six characters come before the value and three after it, hence the 9; the indent of -1 keeps
    // QDom from adding a line break that would upset the count. For x"y the element is <e
    // a="x&quot;y"/>, 17 characters, and mid(6, 8) gives x&quot;y.
    return written.mid(6, written.size() - 9).toStdString(); // <e a="...."/>
}

// A form with every element type, the Frame listed last.
std::string handWrittenForm()
{
    // The values are picked so that a loss or a mix-up shows. The two Edits have opposite
    // Unlimited and Multiline flags, the captions and module mix Cyrillic, accented letters and
    // markup characters, and the label's formula has its line break as &#xa; because XML turns a
    // raw one in an attribute into a space. The tests depend on the order, the count of seven and
    // the 420 by 310 size.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE localForm>\n<FormMd>\n"
           " <Form Name=\"other\" w=\"420\" h=\"310\">\n  <Widgets>\n"
           "   <Widget WidgetType=\"Label\" Identifier=\"TOTAL\" Caption=\"Итог é € &lt;&amp;&quot;&gt;\" "
           "fontFamily=\"Serif\" fontPointSizeF=\"12.50000\" fontPixelSize=\"-1\" fontBold=\"1\" fontItalic=\"1\" "
           "fontColor=\"#ff0000\" Formula=\"TOTAL +&#xa;1\" x=\"10\" y=\"20\" w=\"100\" h=\"30\"/>\n"
           "   <Widget WidgetType=\"Edit\" Type=\"Число\" Len=\"12\" Dec=\"3\" Unlimited=\"0\" Multiline=\"1\" "
           "Identifier=\"QTY\" Formula=\"\" x=\"10\" y=\"60\" w=\"120\" h=\"24\"/>\n"
           "   <Widget WidgetType=\"Edit\" Type=\"Строка\" Len=\"20\" Dec=\"0\" Unlimited=\"1\" Multiline=\"0\" "
           "Identifier=\"NAME\" Formula=\"f\" x=\"140\" y=\"60\" w=\"120\" h=\"24\"/>\n"
           "   <Widget WidgetType=\"Button\" Identifier=\"B\" Caption=\"Пуск\" fontFamily=\"Sans\" "
           "fontPointSizeF=\"10.00000\" fontBold=\"0\" fontItalic=\"0\" fontColor=\"#0000ff\" "
           "Formula=\"TOTAL = QTY * 2\" x=\"10\" y=\"100\" w=\"80\" h=\"26\"/>\n"
           "   <Widget WidgetType=\"Table\" details=\"" +
           attributeEscaped(tableDetails()) +
           "\" Identifier=\"T\" x=\"10\" y=\"140\" w=\"200\" h=\"100\"/>\n"
           "   <Widget WidgetType=\"Image\" Identifier=\"P\" Caption=\"\" Formula=\"PIC\" x=\"220\" y=\"140\" "
           "w=\"50\" h=\"50\"/>\n"
           "   <Widget WidgetType=\"Frame\" Identifier=\"F\" Caption=\"Рамка\" x=\"5\" y=\"5\" w=\"300\" h=\"150\"/>\n"
           "  </Widgets>\n </Form>\n <Module>TOTAL = 0;\nQTY = \"é€Ж\"; // &lt;&amp;&gt;\n</Module>\n</FormMd>\n";
}

// One record as comparable text: every field the file carries.
std::string recordText(const localFormMetadata::widget_t& r)
{
    const QFont& f = r.font;
    // An invalid QColor also gives "#000000" as its name, so a record without a colour is written
    // as "none" to keep it apart from real black. The font is spelled out by family, size, weight
    // and style, so a mismatch shows in the failure text which part differs.
    return std::to_string(r.widgetType) + " " + std::to_string(r.x) + "," + std::to_string(r.y) + "," +
           std::to_string(r.w) + "," + std::to_string(r.h) + " id=" + u8(r.identifier) + " caption=" + u8(r.caption) +
           " formula=" + u8(r.formula) + " font=" + f.family().toStdString() + "/" +
           std::to_string(f.pointSizeF()) + "/" + std::to_string(f.weight()) + "/" + std::to_string(f.style()) +
           " colour=" + (r.fontColor.isValid() ? r.fontColor.name().toStdString() : "none") +
           " details=" + u8(r.details) + " type=" + u8(r.type) + " len=" + std::to_string(r.len) + " dec=" +
           std::to_string(r.dec) + " u=" + std::to_string(r.unlimited) + " m=" + std::to_string(r.multiline);
}

// Keeps the order of the list, so comparing two results checks the order of the records as well as
// their fields.
std::vector<std::string> recordsText(const localFormMetadata& form)
{
    std::vector<std::string> out;
    for (const localFormMetadata::widget_t* r : form.widgets) out.push_back(recordText(*r));
    return out;
}

// Reads a form from memory, through the document constructor instead of the file path one. The
// check is an EXPECT because gtest's ASSERT macros only work in functions returning void; after a
// failed parse the metadata is still built, and the test goes on with the failure recorded.
std::unique_ptr<localFormMetadata> parsed(const std::u16string& text)
{
    QDomDocument document;
    EXPECT_TRUE(document.setContent(QString::fromStdU16String(text)));
    return std::make_unique<localFormMetadata>(document);
}

TEST(localFormLayoutDesignerFile, aFormReadBuiltWrittenAndReadAgainLosesNothing)
{
    formTest::formFolder folder;
    shellTest::coutCapture quiet;
    localFormMetadata read(folder.write("f.xml", handWrittenForm()));
    ASSERT_EQ(u8(read.failure), "");
    // Stops the test on a wrong count, since the rotation further down needs at least one record.
    ASSERT_EQ(read.widgets.size(), 7u);
    localFormLayoutDesigner designer(&read);
    const std::u16string text = designer.formToXmlWithModule(read.moduleText);
    const std::unique_ptr<localFormMetadata> again = parsed(text);

    std::vector<std::string> expected = recordsText(read);
    // Making the last element the new first turns TOTAL, QTY, NAME, B, T, P, F into F, TOTAL, QTY,
    // NAME, B, T, P. The label therefore sits at index 1 in the checks that follow.
    std::rotate(expected.begin(), expected.end() - 1, expected.end()); // the Frame comes first
    EXPECT_EQ(recordsText(*again), expected);
    EXPECT_EQ(QSize(again->width, again->height), QSize(420, 310));
    EXPECT_EQ(u8(again->moduleText), "TOTAL = 0;\nQTY = \"é€Ж\"; // <&>\n");
    // The line break survives only if the writer puts it out as a character reference; a raw one
    // in the attribute would come back as a space.
    EXPECT_EQ(u8(again->widgets[1]->formula), "TOTAL +\n1");
    EXPECT_EQ(u8(again->widgets[1]->caption), "Итог é € <&\">");

    // Every save is the same text, also from a designer built from what was written.
    EXPECT_EQ(designer.formToXmlWithModule(read.moduleText), text);
    // This designer starts from a list that already has the Frame first, while the first one
    // started with the Frame last. Equal texts show that the output does not depend on where the
    // Frame stood in the input.
    localFormLayoutDesigner rebuilt(again.get());
    EXPECT_EQ(rebuilt.formToXmlWithModule(again->moduleText), text);
    EXPECT_EQ(designer.formToXml(), rebuilt.formToXml());

    // QDom's own text of the document, attributes aside.
    QDomDocument document;
    ASSERT_TRUE(document.setContent(QString::fromStdU16String(text)));
    QString qdom = document.toString(1); // the parsed declaration has single quotes
    // Only the quotes of the declaration are brought into line with the designer's text; the rest
    // of QDom's output goes into the comparison as it is.
    qdom.replace(QStringLiteral("version='1.0' encoding='UTF-8'"), QStringLiteral("version=\"1.0\" encoding=\"UTF-8\""));
    formTest::sameSortedLines(QString::fromStdU16String(text), qdom);
    // The size is carried over from the form that was read, but its name is not: the input says
    // "other" and the designer writes its own fixed name.
    EXPECT_NE(text.find(u"<Form Name=\"Проба\" w=\"420\" h=\"310\">"), std::u16string::npos);
}

// Frames are lowered under every element as they are made: three overlapping ones, among
// other elements, keep their order and their stacking through saves, and every save writes
// the same bytes.
TEST(localFormLayoutDesignerFile, framesKeepTheirOrderThroughSaves)
{
    formTest::formFolder folder;
    shellTest::coutCapture quiet;
    // The label stands between the frames, so the file order A, L, B, C differs from the stacking
    // order wanted in the canvas. There is no Module either, so the module text passed on is
    // whatever the reader gives for a form without one.
    const std::string form =
        "<FormMd><Form Name=\"f\" w=\"300\" h=\"200\"><Widgets>"
        "<Widget WidgetType=\"Frame\" Identifier=\"A\" x=\"1\" y=\"1\" w=\"90\" h=\"90\"/>"
        "<Widget WidgetType=\"Label\" Identifier=\"L\" Caption=\"l\" x=\"5\" y=\"5\" w=\"40\" h=\"20\"/>"
        "<Widget WidgetType=\"Frame\" Identifier=\"B\" x=\"10\" y=\"10\" w=\"90\" h=\"90\"/>"
        "<Widget WidgetType=\"Frame\" Identifier=\"C\" x=\"20\" y=\"20\" w=\"90\" h=\"90\"/>"
        "</Widgets></Form></FormMd>";
    localFormMetadata read(folder.write("f.xml", form));
    ASSERT_EQ(u8(read.failure), "");
    localFormLayoutDesigner designer(&read);
    const std::u16string first = designer.formToXmlWithModule(read.moduleText);
    const std::unique_ptr<localFormMetadata> written = parsed(first);
    std::vector<std::string> identifiers;
    for (const localFormMetadata::widget_t* r : written->widgets) identifiers.push_back(u8(r->identifier));
    // Lowering A, B and C one after another in file order would put each beneath the one before
    // and give C, B, A. The expected order shows that the build makes up for this.
    EXPECT_EQ(identifiers, (std::vector<std::string>{"A", "B", "C", "L"})); // the frames as they were, under L
    std::u16string text = first;
    for (int save = 0; save < 3; ++save) {
        // Each pass reads what the pass before wrote, so a change of order on every save could not
        // hide. The comparison is with the first text, not the previous one, so slow drift would
        // show too.
        const std::unique_ptr<localFormMetadata> again = parsed(text);
        localFormLayoutDesigner rebuilt(again.get());
        text = rebuilt.formToXmlWithModule(again->moduleText);
        EXPECT_EQ(u8(text), u8(first)) << "save " << save;
    }
}

TEST(localFormLayoutDesignerFile, theDesignersOwnTextHasNoModule)
{
    shellTest::coutCapture quiet;
    localFormLayoutDesigner designer;
    // The w and h written below come from the canvas widget's current size, so resizing the
    // designer is enough to change them.
    designer.resize(50, 60);
    const std::string text = designer.formToXml();
    EXPECT_EQ(text, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE localForm>\n<FormMd>\n"
                    " <Form Name=\"Проба\" w=\"50\" h=\"60\">\n  <Widgets/>\n </Form>\n</FormMd>\n");
    std::string withModule = text;
    // The closing tag with its line break is 10 characters long, so the module goes in just before
    // it, after the Form element. The module text is written as it is: its own line break is what
    // puts the closing Module tag on a new line.
    withModule.insert(withModule.size() - std::string("</FormMd>\n").size(), " <Module>m\n</Module>\n");
    EXPECT_EQ(u8(designer.formToXmlWithModule(u"m\n")), withModule);
}

// One font weight on its way through the file: the weight set on the control, the fontBold text it
// is written as, and the weight a reader gets from that text. The file has just "0" and "1", so
// the exact weight is not kept: Medium, DemiBold and Black all come back as Bold.
struct writtenCase {
    const char* name;
    QFont::Weight weight;
    const char* bold;
    QFont::Weight readBack;
};

TEST(localFormLayoutDesignerFile, elementGeometryAndBoldAsWritten)
{
    const writtenCase cases[] = {{"normal", QFont::Normal, "0", QFont::Normal},
                                 {"medium", QFont::Medium, "1", QFont::Bold},
                                 {"demiBold", QFont::DemiBold, "1", QFont::Bold},
                                 {"black", QFont::Black, "1", QFont::Bold}};
    localFormLayoutDesigner designer;
    auto* button = new localFormLayoutDesignerElementWidget(&designer, localFormMetadata::typeButton, 5, 5, 100, 30);
    // The constructor takes the rectangle of the inner control, and the element adds a margin of 5
    // on each side: x and y go from 5 to 0, the width from 100 to 110 and the height from 30 to
    // 40. The designer is the parent and deletes the element.
    ASSERT_EQ(button->geometry(), QRect(0, 0, 110, 40));
    for (const writtenCase& c : cases) {
        SCOPED_TRACE(c.name);
        QFont font(QStringLiteral("Serif"));
        font.setPointSizeF(10);
        font.setWeight(c.weight);
        font.setItalic(true);
        // The font is set on the inner control directly, past the element's own setters, so the
        // writer has to take it from there.
        button->innerWidget->setFont(font);
        QDomDocument document;
        const QDomElement written = designer.widgetToDomElement(button, document);
        EXPECT_EQ(written.attribute(QStringLiteral("fontBold")).toStdString(), c.bold);
        EXPECT_EQ(written.attribute(QStringLiteral("fontPointSizeF")), QStringLiteral("10.00000"));
        EXPECT_EQ(written.attribute(QStringLiteral("fontItalic")), QStringLiteral("1"));
        // No caption was set, so this is the text a new button starts with.
        EXPECT_EQ(written.attribute(QStringLiteral("Caption")), QStringLiteral("Button"));
        const QString geometry = written.attribute(QStringLiteral("x")) + u',' + written.attribute(QStringLiteral("y")) +
                                 u',' + written.attribute(QStringLiteral("w")) + u',' +
                                 written.attribute(QStringLiteral("h"));
        // What is written is the inner control's rectangle in canvas coordinates, the same numbers
        // the constructor took, not the element's 0,0,110,40. Writing the outer one would make the
        // element grow by 10 on each save.
        EXPECT_EQ(geometry, QStringLiteral("5,5,100,30"));
        QDomDocument form;
        QDomElement root = form.createElement(QStringLiteral("FormMd"));
        form.appendChild(root);
        QDomElement formElement = form.createElement(QStringLiteral("Form"));
        root.appendChild(formElement);
        QDomElement list = form.createElement(QStringLiteral("Widgets"));
        formElement.appendChild(list);
        // The element is made a second time from this document, because DOM nodes belong to the
        // document that created them. The FormMd, Form and Widgets levels around it are the least
        // the test gives the reader to find one record.
        list.appendChild(designer.widgetToDomElement(button, form));
        const localFormMetadata read(form);
        ASSERT_EQ(read.widgets.size(), 1u);
        EXPECT_EQ(read.widgets[0]->font.weight(), c.readBack);
    }
}

TEST(localFormLayoutDesignerBuild, elementsTakeWhatTheirTypeCarries)
{
    shellTest::coutCapture quiet;
    formTest::formFolder folder;
    localFormLayoutDesigner designer(folder.write("f.xml", handWrittenForm()));
    EXPECT_EQ(designer.size(), QSize(420, 310));
    // Qt lists children in stacking order, and lowering a widget moves it to the front of that
    // list. The indexes used below are therefore 0 for the Frame, then TOTAL, QTY, NAME, B, T and
    // P at 1 to 6, not the order in the file.
    const QList<localFormLayoutDesignerElementWidget*> elements =
        designer.findChildren<localFormLayoutDesignerElementWidget*>();
    ASSERT_EQ(elements.size(), 7);
    EXPECT_EQ(elements[0]->widgetType, localFormMetadata::typeFrame);
    // The file has 5,5,300,150 for the Frame; with the margin of 5 on each side this becomes
    // 0,0,310,160.
    EXPECT_EQ(elements[0]->geometry(), QRect(0, 0, 310, 160));
    const localFormLayoutDesignerElementWidget* quantity = elements[2];
    // In the designer an Edit shows its identifier as its text, as the file gives it no caption.
    EXPECT_EQ(static_cast<QLineEdit*>(quantity->innerWidget)->text(), QStringLiteral("QTY"));
    EXPECT_EQ(u8(quantity->type), "Число");
    EXPECT_EQ(quantity->len, 12u);
    EXPECT_TRUE(quantity->multiline);
    const localFormLayoutDesignerElementWidget* button = elements[4];
    EXPECT_EQ(static_cast<QPushButton*>(button->innerWidget)->text(), QStringLiteral("Пуск"));
    EXPECT_EQ(button->fontColorGet(), QColor(Qt::blue));
    const auto* grid = qobject_cast<localVclTestWidgetValueTable200617*>(elements[5]->innerWidget);
    ASSERT_NE(grid, nullptr);
    // Two columns mean that the details were applied and took the place of the single column a new
    // table element has.
    EXPECT_EQ(grid->columns->size(), 2u);
    EXPECT_EQ(u8(elements[5]->identifier), "T");
    EXPECT_TRUE(elements[5]->formula.empty());
    EXPECT_EQ(elements[5]->mode, localFormLayoutDesignerElementWidget::modeDesign);
}

TEST(localFormLayoutDesignerBuild, anUnreadableFileGivesTheEmptyCanvas)
{
    localFormLayoutDesigner designer(u"/nonexistent/form.xml");
    // The size tells the two empty canvases apart: 100 by 100 after a failed read, 200 by 200 from
    // the default constructor. A failed read leaves a usable designer without elements and does
    // not throw.
    EXPECT_EQ(designer.size(), QSize(100, 100));
    EXPECT_TRUE(designer.findChildren<localFormLayoutDesignerElementWidget*>().isEmpty());
    localFormLayoutDesigner empty;
    EXPECT_EQ(empty.size(), QSize(200, 200));
    EXPECT_TRUE(empty.acceptDrops());
    EXPECT_EQ(empty.focusPolicy(), Qt::StrongFocus);
}

} // namespace
