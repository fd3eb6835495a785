// Tests of the element properties dialog run through the dialog seam: its pages by element
// type and the colour list, the value type group, what OK copies back by type, and fonts and
// colours the user left alone.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QBoxLayout>
#include <QComboBox>
#include <QFontDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTabWidget>
#include <functional>

#include "forms/localFormLayoutDesignerElementWidget.h"
#include "forms/localFormLayoutDesignerElementWidgetPropertiesDialog.h"
#include "forms/localFormMetadata.h"
#include "support/widgetTestSupport.h"
#include "widgets/localVCL.h"

namespace {

using dialog_t = localFormLayoutDesignerElementWidgetPropertiesDialog;
using element_t = localFormLayoutDesignerElementWidget;
using meta_t = localFormMetadata;

// The search stops at direct children, so buttons deeper inside the tab pages or the embedded font
// chooser cannot match. A miss is recorded with ADD_FAILURE, which does not end the test, so the
// null pointer does reach the caller.
QPushButton* buttonNamed(dialog_t& dialog, const QString& text)
{
    for (QPushButton* button : dialog.findChildren<QPushButton*>(Qt::FindDirectChildrenOnly))
        if (button->text() == text) return button;
    ADD_FAILURE() << "no button " << text.toStdString();
    return nullptr;
}

QStringList tabTexts(dialog_t& dialog)
{
    // Without a tab widget the loop condition is false from the start and the list stays empty, so
    // the caller's comparison fails instead of a null pointer being followed.
    QStringList texts;
    QTabWidget* tabs = dialog.findChild<QTabWidget*>();
    for (int i = 0; tabs && i < tabs->count(); ++i) texts << tabs->tabText(i);
    return texts;
}

// The colour table's row of a "#rrggbb" name.
int colorRow(const std::u16string& name)
{
    // The result serves as an index into the colour chooser too, because the chooser holds one
    // entry per table row in the same order. If a name stood twice, the first row would win.
    const std::vector<localVCL::colorTableRow_t> rows = localVCL::colorTable();
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].color == name) return static_cast<int>(i);
    ADD_FAILURE() << "no colour row";
    return -1;
}

// An element on a designer-like parent, edited through the seam: look acts on the live
// dialog, then the button named closes it (none: the window is closed).
struct elementEdited {
    // Declared before element because the constructor passes its address on, and members are built
    // in declaration order. As the Qt parent it also owns the element, so nothing here deletes
    // that pointer.
    QWidget parent;
    element_t* element;
    explicit elementEdited(int type) : element(new element_t(&parent, type, 10, 10, 120, 30)) {}

    // Runs the whole round trip: elementEdit asks for a dialog, the script below answers in place
    // of a user, and the dialog's own result decides the returned bool. So a click on OK gives
    // true, while Cancel or a closed window gives false.
    bool edit(const std::function<void(dialog_t&)>& look, const QString& closeWith = QStringLiteral("OK"))
    {
        widgetTest::scriptedRecorder recorder{localDialogScripted::run([&](const localDialogRequest& request) {
            // The cast is unchecked and holds only because elementEdit is the one call made while
            // this script is in place, and it asks for a properties dialog.
            auto* dialog = static_cast<dialog_t*>(request.dialog);
            look(*dialog);
            if (closeWith.isEmpty()) {
                // QDialog turns a close into a reject only while it is visible, and the script
                // runs the dialog without showing it, so it has to be shown first.
                dialog->show();
                dialog->close();
                EXPECT_EQ(dialog->result(), QDialog::Rejected);
            }
            else if (QPushButton* button = buttonNamed(*dialog, closeWith))
                button->click();
            // Handing back the dialog's result, not a fixed value, makes the test depend on what
            // the clicked button really did.
            return dialog->result();
        })};
        const bool accepted = dialog_t::elementEdit(element, &parent);
        // Guards against an empty pass: if no dialog were requested, look would never run and its
        // checks would be skipped silently.
        EXPECT_EQ(recorder.shown.size(), 1u);
        return accepted;
    }
};

TEST(localFormLayoutDesignerElementWidgetPropertiesDialog, pagesByTypeFontFourthForButtonAndLabelOnly)
{
    // With the font page the description moves from index 3 to index 4; the first three pages keep
    // their places for each type listed.
    const QStringList withFont = {"Общие", "Тип", "Дополнительно", "Шрифт", "Описание"};
    const QStringList withoutFont = {"Общие", "Тип", "Дополнительно", "Описание"};
    const struct {
        int type;
        bool font;
    } cases[] = {{meta_t::typeButton, true}, {meta_t::typeLabel, true},  {meta_t::typeEdit, false},
                 {meta_t::typeFrame, false}, {meta_t::typeImage, false}, {meta_t::typeTable, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        elementEdited e(c.type);
        // Filled inside the script and read after edit returns. QPointer turns null when its
        // object is destroyed, so it can show the chooser's end without touching freed memory.
        QPointer<QFontDialog> chooser;
        EXPECT_FALSE(e.edit(
            [&](dialog_t& dialog) {
                EXPECT_EQ(tabTexts(dialog), c.font ? withFont : withoutFont);
                // The chooser exists for types without a font page as well. Both options matter
                // for embedding: a native dialog could not sit in a page, and its own buttons
                // would compete with the dialog's.
                EXPECT_TRUE(dialog.fontChooser->testOption(QFontDialog::DontUseNativeDialog));
                EXPECT_TRUE(dialog.fontChooser->testOption(QFontDialog::NoButtons));
                chooser = dialog.fontChooser;
            },
            QStringLiteral("Отмена")));
        EXPECT_TRUE(chooser.isNull()); // a page or not, it went with the dialog
    }
}

TEST(localFormLayoutDesignerElementWidgetPropertiesDialog, colourListStandsInTheSampleBoxOnTheElementsColour)
{
    elementEdited e(meta_t::typeButton);
    e.element->fontColorSet(QColor(Qt::red));
    e.edit(
        [](dialog_t& dialog) {
            // ASSERT here leaves only the lambda, not the test; edit then still presses Cancel, so
            // the dialog is closed even after a failure.
            ASSERT_NE(dialog.colorChooser, nullptr);
            EXPECT_EQ(dialog.colorChooser->count(), static_cast<int>(localVCL::colorTable().size()));
            EXPECT_EQ(dialog.colorChooser->currentIndex(), colorRow(u"#ff0000"));
            EXPECT_EQ(dialog.colorGet(), QColor(Qt::red));
            // The colour list is expected inside the font dialog's own preview group, recognised
            // by the title Qt gives that box.
            auto* sample = qobject_cast<QGroupBox*>(dialog.colorChooser->parentWidget());
            ASSERT_NE(sample, nullptr);
            EXPECT_EQ(sample->title(), QStringLiteral("Sample"));
            auto* layout = qobject_cast<QBoxLayout*>(sample->layout());
            ASSERT_NE(layout, nullptr);
            // In this direction index 0 is the lowest item, so a higher index means a place
            // further up.
            EXPECT_EQ(layout->direction(), QBoxLayout::BottomToTop);
            EXPECT_GE(layout->indexOf(dialog.colorChooser), 1); // after the sample text: above it
        },
        QStringLiteral("Отмена"));
}

TEST(localFormLayoutDesignerElementWidgetPropertiesDialog, valueTypeGroupOpensFittedToTheType)
{
    // The first three columns are stored in the element, the rest is what the dialog must show.
    // For a number, 300 and 20 are cut to 255 and 12; a string keeps length 10 but its 3 decimals
    // become 0; an empty type and "Дата" both fall back to "Неопределённый" with zeros.
    const struct {
        const char16_t* type;
        std::uint32_t len, dec;
        const char* shown;
        int lenShown, decShown;
        bool lenOn, decOn, unlimitedShown, flagsOn;
    } cases[] = {
        {u"Строка", 10, 3, "Строка", 10, 0, true, false, true, true},
        {u"Число", 300, 20, "Число", 255, 12, true, true, false, false},
        {u"", 5, 5, "Неопределённый", 0, 0, false, false, false, false},
        {u"Дата", 5, 5, "Неопределённый", 0, 0, false, false, false, false},
        {u"Табличный документ", 5, 5, "Табличный документ", 0, 0, false, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        elementEdited e(meta_t::typeEdit);
        e.element->type = c.type;
        e.element->len = c.len;
        e.element->dec = c.dec;
        // Both flags start set for each type, so an unchecked box proves that fitting cleared it
        // and not that it was never on.
        e.element->unlimited = true;
        e.element->multiline = true;
        EXPECT_TRUE(e.edit([&](dialog_t& dialog) {
            EXPECT_EQ(dialog.typeChooser->currentText(), QString::fromUtf8(c.shown));
            EXPECT_EQ(dialog.lenBox->value(), c.lenShown);
            EXPECT_EQ(dialog.decBox->value(), c.decShown);
            EXPECT_EQ(dialog.lenBox->isEnabled(), c.lenOn);
            EXPECT_EQ(dialog.decBox->isEnabled(), c.decOn);
            EXPECT_EQ(dialog.unlimitedBox->isChecked(), c.unlimitedShown);
            // Multiline follows the same expectation as unlimited: both survive for a string and
            // are cleared for the other types.
            EXPECT_EQ(dialog.multilineBox->isChecked(), c.unlimitedShown);
            EXPECT_EQ(dialog.unlimitedBox->isEnabled(), c.flagsOn);
            EXPECT_EQ(dialog.multilineBox->isEnabled(), c.flagsOn);
        }));
        // OK writes what was shown
        EXPECT_EQ(e.element->type, QString::fromUtf8(c.shown).toStdU16String());
        // Opening and confirming is therefore not neutral: a stored length of 300 comes back as
        // 255, and an empty type comes back as "Неопределённый".
        EXPECT_EQ(e.element->len, static_cast<std::uint32_t>(c.lenShown));
        EXPECT_EQ(e.element->dec, static_cast<std::uint32_t>(c.decShown));
        EXPECT_EQ(e.element->unlimited, c.unlimitedShown);
        EXPECT_EQ(e.element->multiline, c.unlimitedShown);
    }
}

// Goes from string to number and back, to show that fitting happens on each change of the type and
// that values dropped on the way are not restored.
TEST(localFormLayoutDesignerElementWidgetPropertiesDialog, choosingATypeRefitsTheBoxes)
{
    elementEdited e(meta_t::typeEdit);
    e.element->type = u"Строка";
    e.element->unlimited = true;
    e.edit(
        [](dialog_t& dialog) {
            dialog.typeChooser->setCurrentText(QStringLiteral("Число"));
            EXPECT_FALSE(dialog.unlimitedBox->isChecked());
            EXPECT_FALSE(dialog.unlimitedBox->isEnabled());
            EXPECT_FALSE(dialog.multilineBox->isEnabled());
            EXPECT_TRUE(dialog.decBox->isEnabled());
            // Four decimals are valid for a number. Returning to a string must reset them to 0 and
            // lock the box, or a string would be saved with decimals.
            dialog.decBox->setValue(4);
            dialog.typeChooser->setCurrentText(QStringLiteral("Строка"));
            EXPECT_TRUE(dialog.unlimitedBox->isEnabled());
            EXPECT_TRUE(dialog.multilineBox->isEnabled());
            // The element still has unlimited set, but the detour through a number cleared the
            // box, and the box is not filled from the element again.
            EXPECT_FALSE(dialog.unlimitedBox->isChecked());
            EXPECT_EQ(dialog.decBox->value(), 0);
            EXPECT_FALSE(dialog.decBox->isEnabled());
        },
        QStringLiteral("Отмена"));
}

TEST(localFormLayoutDesignerElementWidgetPropertiesDialog, okCopiesBackWhatTheTypeHolds)
{
    // Each flag says whether OK may write that part for the type. The identifier has no flag
    // because it is written for each type here.
    const struct {
        int type;
        bool caption, formula, font, valueType;
    } cases[] = {
        {meta_t::typeButton, true, true, true, false}, {meta_t::typeLabel, true, true, true, false},
        {meta_t::typeEdit, false, true, false, true},  {meta_t::typeFrame, true, false, false, false},
        {meta_t::typeImage, false, true, false, false}, {meta_t::typeTable, false, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        elementEdited e(c.type);
        // Taken before the dialog opens, since a type that does not hold a part must come out with
        // exactly these values.
        const QFont fontBefore = e.element->innerWidget->font();
        const QColor colorBefore = e.element->fontColorGet();
        const std::u16string captionBefore = e.element->captionGet();
        // The script makes the same edits for each type, which works because the fields exist even
        // where their page or value does not apply. What differs afterwards is then due to the
        // copying back alone.
        EXPECT_TRUE(e.edit([](dialog_t& dialog) {
            dialog.identifierEdit->setText(QStringLiteral("Total"));
            dialog.captionEdit->setText(QStringLiteral("Итого"));
            dialog.formulaEdit->setText(QStringLiteral("Total = 1"));
            QFont font = dialog.fontChooser->currentFont();
            // Six points more than the current size, so 9 would become 15 and a written font
            // cannot be mistaken for the old one.
            font.setPointSize(font.pointSize() + 6);
            dialog.fontChooser->setCurrentFont(font);
            dialog.colorChooser->setCurrentIndex(colorRow(u"#ff0000"));
            dialog.typeChooser->setCurrentText(QStringLiteral("Число"));
            dialog.lenBox->setValue(7);
            dialog.decBox->setValue(2);
        }));
        EXPECT_EQ(e.element->identifier, u"Total");
        EXPECT_EQ(e.element->captionGet(), c.caption ? u"Итого" : captionBefore);
        EXPECT_EQ(e.element->formula, c.formula ? u"Total = 1" : u"");
        EXPECT_EQ(e.element->innerWidget->font().pointSize(),
                  c.font ? fontBefore.pointSize() + 6 : fontBefore.pointSize());
        EXPECT_EQ(e.element->fontColorGet(), c.font ? QColor(Qt::red) : colorBefore);
        // A new element has no value type and zero lengths; for anything but an Edit the chosen
        // number, 7 and 2 must leave no trace.
        EXPECT_EQ(e.element->type, c.valueType ? u"Число" : u"");
        EXPECT_EQ(e.element->len, c.valueType ? 7u : 0u);
        EXPECT_EQ(e.element->dec, c.valueType ? 2u : 0u);
        if (c.type == meta_t::typeEdit) {
            // An Edit displays its identifier in the control, so the visible text has to follow
            // the new name once OK is pressed.
            EXPECT_EQ(static_cast<QLineEdit*>(e.element->innerWidget)->text(), QStringLiteral("Total"));
        }
    }
}

TEST(localFormLayoutDesignerElementWidgetPropertiesDialog, untouchedOkKeepsAMissingFamilyAndAColourOutsideTheTable)
{
    // Only these two types have fonts and colours written back, so only they could lose them to a
    // chooser that cannot represent the old value.
    for (const int type : {int(meta_t::typeButton), int(meta_t::typeLabel)}) {
        SCOPED_TRACE(type);
        elementEdited e(type);
        QFont font(QStringLiteral("No Such Family Here"));
        font.setPointSize(11);
        // The chooser cannot offer this family, and the colour below has no row. If OK wrote
        // whatever the choosers stand on, the element would take a substitute font and the first
        // row's colour.
        e.element->innerWidget->setFont(font);
        e.element->fontColorSet(QColor(0x12, 0x34, 0x56));
        EXPECT_TRUE(e.edit([](dialog_t& dialog) {
            EXPECT_EQ(dialog.colorChooser->currentIndex(), 0); // not in the table: the first row
        }));
        EXPECT_EQ(e.element->innerWidget->font().family(), QStringLiteral("No Such Family Here"));
        EXPECT_EQ(e.element->innerWidget->font().pointSize(), 11);
        EXPECT_EQ(e.element->fontColorGet().name(), QStringLiteral("#123456"));
    }
}

TEST(localFormLayoutDesignerElementWidgetPropertiesDialog, applyKeepsTheDialogOpenAndClosingItRejects)
{
    elementEdited e(meta_t::typeLabel);
    e.element->identifier = u"Old";
    e.element->formula = u"x";
    EXPECT_FALSE(e.edit(
        [](dialog_t& dialog) {
            // Has to be created before the click, because a spy counts only signals emitted after
            // it was connected.
            QSignalSpy applied(&dialog, &dialog_t::applied);
            dialog.identifierEdit->setText(QStringLiteral("New"));
            dialog.formulaEdit->setText(QStringLiteral("y"));
            buttonNamed(dialog, QStringLiteral("Обновить"))->click();
            EXPECT_EQ(applied.count(), 1);
            EXPECT_EQ(dialog.result(), 0); // still open
            EXPECT_EQ(dialog.identifierEdit->text(), QStringLiteral("New"));
        },
        QString()));
    // The update button announced the edits through its signal, yet after the window is closed the
    // element still holds its old values: a rejected dialog copies nothing back.
    EXPECT_EQ(e.element->identifier, u"Old");
    EXPECT_EQ(e.element->formula, u"x");
}

} // namespace
