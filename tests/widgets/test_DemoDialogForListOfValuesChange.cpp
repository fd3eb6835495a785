// Tests of the record editor through the dialog seam: the "NUME" box and the number
// validator, OK writing the edited texts (Cyrillic too) back into the rows, Apply writing
// nothing, Cancel, and a caption that fills its array.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <cstring>

#include "base/localDialogSeam.h"
#include "support/widgetTestSupport.h"
#include "widgets/DemoDialogForListOfValuesChange.h"

using widgetTest::scriptedRecorder;
using editor = DemoDialogForListOfValuesChange;

namespace {

// Copies at most one byte less than each array holds, so a longer text is cut. The limit counts
// bytes, not characters: in UTF-8 each Cyrillic letter takes two, so "Цена" uses eight.
editor::row_t row(const char* key, const std::string& value, const char* caption, const char* type)
{
    editor::row_t r;
    std::strncpy(r.key, key, sizeof r.key - 1);
    r.value = value;
    std::strncpy(r.caption, caption, sizeof r.caption - 1);
    std::strncpy(r.type, type, sizeof r.type - 1);
    return r;
}

// The text must match in full. With no such button the test is marked failed but runs on, and the
// caller gets null.
QPushButton* button(editor* dialog, const char* text)
{
    for (QPushButton* b : dialog->findChildren<QPushButton*>())
        if (b->text() == QLatin1String(text)) return b;
    ADD_FAILURE() << "no button " << text;
    return nullptr;
}

// Replaces the line edit's text by typing, as the validator lets it; the text it keeps.
QString typed(QLineEdit* edit, const QString& text)
{
    // Typing, unlike setText, passes each character through the validator, so a refused key is
    // simply lost. The old text is deleted first, so that the validator judges the new text from
    // empty.
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
    return edit->text();
}

// Answers the box that the dialog's constructor raises for a NUME row.
localDialogScripted nume() { return localDialogScripted::button(localDialogSeam::answerOk); }

} // namespace

TEST(DemoDialogForListOfValuesChange, numberRowAsksItsBoxAndTakesAnyNumberWithTwoDecimals)
{
    std::vector<editor::row_t> rows = {row("PRICE", "12.5", "Цена", "NUME")};
    // Answers are used in order: the first serves the box raised while the dialog is constructed,
    // the second the later exec. The recorder must therefore exist before the dialog does.
    scriptedRecorder recorder{nume(), localDialogScripted::run([](const localDialogRequest& request) {
                                  auto* dialog = static_cast<editor*>(request.dialog);
                                  QLineEdit* edit = dialog->lineEdits.at(0);
                                  EXPECT_EQ(typed(edit, QStringLiteral("-3.5")), QStringLiteral("-3.5"));
                                  EXPECT_EQ(typed(edit, QStringLiteral("1000")), QStringLiteral("1000"));
                                  EXPECT_EQ(typed(edit, QStringLiteral("0")), QStringLiteral("0"));
                                  // Two decimals are the limit, so the key "4" is refused and 1.23
                                  // stays. In the next check the comma is refused, which leaves
                                  // the digits 2 and 5 joined.
                                  EXPECT_EQ(typed(edit, QStringLiteral("1.234")), QStringLiteral("1.23"));
                                  EXPECT_EQ(typed(edit, QStringLiteral("2,5")), QStringLiteral("25")); // C locale
                                  button(dialog, "Cancel")->click();
                                  return dialog->result();
                              })};
    editor dialog(nullptr, rows);
    ASSERT_EQ(recorder.shown.size(), 1u);
    EXPECT_EQ(recorder.shown[0].kind, localDialogRequest::kindInformation);
    EXPECT_EQ(recorder.shown[0].text, u"DemoDialogForListOfValuesChange::DemoDialogForListOfValuesChange() : NUME");
    // Checked before exec, because the script types over this text.
    EXPECT_EQ(dialog.lineEdits[0]->text(), QStringLiteral("12.5"));
    EXPECT_EQ(localDialogSeam::exec(&dialog), QDialog::Rejected);
    EXPECT_EQ(rows[0].value, "12.5"); // Cancel writes nothing
}

TEST(DemoDialogForListOfValuesChange, okWritesBackApplyDoesNot)
{
    std::vector<editor::row_t> rows = {row("NAME", "Старое имя", "Имя", "CHAR"), row("CODE", "", "Код", "unkn")};
    editor dialog(nullptr, rows);
    ASSERT_EQ(dialog.bindings.size(), 2u);
    EXPECT_STREQ(dialog.bindings[0]->key, "NAME");
    // The binding points at the caller's own row, not at a copy, which is how OK reaches it. The
    // vector must not grow or move while the dialog is in use.
    EXPECT_EQ(dialog.bindings[1]->row, &rows[1]);
    EXPECT_EQ(dialog.bindings[1]->lineEdit, dialog.lineEdits[1]);
    EXPECT_EQ(dialog.lineEdits[0]->text(), QStringLiteral("Старое имя"));
    // Widths are counted in characters of the widest glyph. "Старое имя" has 10 characters, though
    // 19 bytes in UTF-8, so a width taken from the byte length would fail here.
    const int widest = QFontMetrics(dialog.lineEdits[0]->font()).maxWidth();
    EXPECT_EQ(dialog.lineEdits[0]->width(), 10 * widest);
    EXPECT_EQ(dialog.lineEdits[1]->width(), 25 * widest); // empty: 25 characters
    QStringList captions;
    for (QLabel* label : dialog.findChildren<QLabel*>()) captions << label->text();
    EXPECT_TRUE(captions.contains(QStringLiteral("<B>Имя</B>"))) << captions.join(u',').toStdString();

    // The spies count only what is emitted after they are attached, so they come before the
    // script's clicks.
    QSignalSpy applied(&dialog, &editor::applied);
    QSignalSpy applied1(&dialog, &editor::applied1);
    scriptedRecorder recorder{localDialogScripted::run([](const localDialogRequest& request) {
        auto* d = static_cast<editor*>(request.dialog);
        d->lineEdits[0]->setText(QStringLiteral("Новое имя"));
        d->lineEdits[1]->setText(QStringLiteral("Ё-42"));
        button(d, "Apply")->click();
        EXPECT_EQ(d->bindings[0]->row->value, "Старое имя"); // Apply writes nothing
        // The result is still 0 after Apply, so the dialog has not been accepted and the same
        // script can go on to press OK.
        EXPECT_TRUE(d->result() == 0);
        button(d, "OK")->click();
        return d->result();
    })};
    EXPECT_EQ(localDialogSeam::exec(&dialog), QDialog::Accepted);
    EXPECT_EQ(rows[0].value, "Новое имя");
    EXPECT_EQ(rows[1].value, "Ё-42");
    EXPECT_EQ(applied.count(), 1);  // Apply only
    EXPECT_EQ(applied1.count(), 2); // Apply and OK
    EXPECT_EQ(applied1.at(0).at(0).value<editor*>(), &dialog);
}

TEST(DemoDialogForListOfValuesChange, fullArraysAndMarkupInCaptions)
{
    editor::row_t r;
    std::memset(r.key, 'K', sizeof r.key); // no terminator anywhere
    std::memset(r.caption, 'c', sizeof r.caption);
    // Only the first three bytes change, so the caption still has no terminator: 3 bytes of markup
    // and 22 of "c" fill the 25.
    std::memcpy(r.caption, "<i>", 3);
    std::memset(r.type, 'N', sizeof r.type);
    std::vector<editor::row_t> rows = {r};
    editor dialog(nullptr, rows);
    // Building a string from the key needs a terminator, which the row's full array lacks. The
    // binding's key must therefore end properly after exactly 25 characters.
    EXPECT_EQ(std::string(dialog.bindings[0]->key), std::string(25, 'K'));
    QLabel* label = dialog.findChild<QLabel*>();
    ASSERT_NE(label, nullptr);
    // The markup in the caption is escaped and shown as written, while the bold tags around it
    // remain real tags.
    EXPECT_EQ(label->text(), QStringLiteral("<B>&lt;i&gt;") + QString(22, u'c') + QStringLiteral("</B>"));
}
