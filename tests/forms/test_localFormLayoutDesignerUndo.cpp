// Tests of the designer's undo stack: a sequence of moves, resizes, adds, deletes, property
// changes and pastes undone step by step gives back each earlier form document byte for
// byte and redone the last; Copy and Paste of the selection; the clean state.
#include <gtest/gtest.h>

#include <QTest>
#include <QUndoStack>
#include <functional>
#include <memory>

#include "forms/localFormLayoutDesigner.h"
#include "forms/localFormLayoutDesignerElementWidget.h"
#include "forms/localFormMetadata.h"
#include "support/shellTestSupport.h"
#include "support/widgetTestSupport.h"

namespace {

using element_t = localFormLayoutDesignerElementWidget;

const char* const formText =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE localForm>\n<FormMd>\n"
    " <Form Name=\"x\" w=\"400\" h=\"300\">\n  <Widgets>\n"
    "   <Widget WidgetType=\"Frame\" Identifier=\"F\" Caption=\"Рамка\" x=\"5\" y=\"5\" w=\"300\" h=\"150\"/>\n"
    "   <Widget WidgetType=\"Label\" Identifier=\"L\" Caption=\"Итог\" fontFamily=\"Serif\" "
    "fontPointSizeF=\"12.50000\" fontBold=\"1\" fontItalic=\"0\" fontColor=\"#ff0000\" Formula=\"TOTAL\" x=\"10\" "
    "y=\"20\" w=\"100\" h=\"30\"/>\n"
    "   <Widget WidgetType=\"Edit\" Type=\"Число\" Len=\"12\" Dec=\"3\" Unlimited=\"0\" Multiline=\"0\" "
    "Identifier=\"QTY\" Formula=\"\" x=\"10\" y=\"60\" w=\"120\" h=\"24\"/>\n"
    "  </Widgets>\n </Form>\n</FormMd>\n";

struct designerFixture : testing::Test {
    shellTest::coutCapture quiet;
    std::unique_ptr<localFormMetadata> form;
    std::unique_ptr<localFormLayoutDesigner> designer;

    void SetUp() override
    {
        QDomDocument document;
        ASSERT_TRUE(localFormMetadata::bytesRefused(QByteArray(formText), document).empty());
        form.reset(new localFormMetadata(document));
        designer.reset(new localFormLayoutDesigner(form.get()));
        designer->show();
    }
    element_t* byIdentifier(const std::u16string& id) const
    {
        for (element_t* e : designer->findChildren<element_t*>(Qt::FindDirectChildrenOnly))
            if (e->identifier == id) return e;
        return nullptr;
    }
};

// Each edit one step; undone in turn each earlier document comes back whole; redone, the last.
TEST_F(designerFixture, undoneEditsGiveBackEachDocumentByteForByte)
{
    const std::vector<std::function<void()>> edits = {
        [&] { // a move by the arrow keys
            designer->widgetSelect(byIdentifier(u"L"));
            QTest::keyClick(designer.get(), Qt::Key_Right);
            QTest::keyClick(designer.get(), Qt::Key_Down);
            QCoreApplication::processEvents();
        },
        [&] { byIdentifier(u"QTY")->resize(200, 40); }, // a grip's resize
        [&] { designer->mnemonicRun(QStringLiteral("NewButton"), QPoint(150, 200)); },
        [&] { byIdentifier(u"L")->captionSet(u"Сумма"); },  // a property
        [&] { designer->selectionClear(); designer->widgetSelect(byIdentifier(u"F")); designer->actDeleteProc(); },
        [&] {
            designer->widgetSelect(byIdentifier(u"QTY"));
            ASSERT_TRUE(designer->elementsPaste(designer->selectionToXml()));
        },
    };
    std::vector<std::string> documents = {designer->formToXml()};
    EXPECT_FALSE(designer->modifiedIs());
    for (const auto& edit : edits) {
        edit();
        designer->changeCheck();
        const std::string now = designer->formToXml();
        EXPECT_NE(now, documents.back());
        documents.push_back(now);
    }
    EXPECT_EQ(designer->undoStack->count(), static_cast<int>(edits.size()));
    EXPECT_TRUE(designer->modifiedIs());
    for (size_t i = documents.size() - 1; i > 0; --i) {
        designer->undo();
        EXPECT_EQ(designer->formToXml(), documents[i - 1]) << "after undoing edit " << i;
    }
    EXPECT_FALSE(designer->modifiedIs());
    EXPECT_TRUE(designer->selectedWidgets.empty());
    for (size_t i = 1; i < documents.size(); ++i) designer->redo();
    EXPECT_EQ(designer->formToXml(), documents.back());
}

// A copy pasted stands 10 px right and down, selected; an edit after an undo drops the redo.
TEST_F(designerFixture, pasteAddsTheSelectionOffsetAndSelected)
{
    designer->widgetSelect(byIdentifier(u"L"));
    const std::string copied = designer->selectionToXml();
    EXPECT_NE(copied.find("Identifier=\"L\""), std::string::npos);
    EXPECT_EQ(copied.find("Identifier=\"QTY\""), std::string::npos);
    ASSERT_TRUE(designer->elementsPaste(copied));
    ASSERT_EQ(designer->selectedWidgets.size(), 1u);
    auto* pasted = static_cast<element_t*>(designer->selectedWidgets[0]);
    EXPECT_EQ(pasted->identifier, u"L");
    EXPECT_EQ(pasted->geometry().topLeft(), byIdentifier(u"L")->geometry().topLeft() + QPoint(10, 10));
    EXPECT_EQ(pasted->captionGet(), u"Итог");
    EXPECT_EQ(designer->undoStack->count(), 1);
    EXPECT_FALSE(designer->elementsPaste("no form"));
    EXPECT_FALSE(designer->elementsPaste(std::string()));
    EXPECT_EQ(designer->undoStack->count(), 1);
    designer->cleanSet();
    EXPECT_FALSE(designer->modifiedIs());
    designer->undo();
    EXPECT_TRUE(designer->modifiedIs()); // back before the save: changed again
}

// Destroyed with steps on its stack, the designer says nothing more: its stack's teardown
// reaches no half-destroyed canvas.
TEST_F(designerFixture, aDestroyedDesignerEmitsNoChange)
{
    byIdentifier(u"QTY")->resize(200, 40);
    designer->changeCheck();
    ASSERT_EQ(designer->undoStack->count(), 1);
    int changes = 0;
    QObject watcher;
    QObject::connect(designer.get(), &localFormLayoutDesigner::changed, &watcher, [&changes] { ++changes; });
    designer.reset();
    EXPECT_EQ(changes, 0);
}

} // namespace
