// DemoDialogForListOfValuesChange: builds the rows and buttons of the record editor and
// writes the edited values back on OK.
#include "widgets/DemoDialogForListOfValuesChange.h"

#include <QDoubleValidator>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <cstring>

#include "base/localDialogSeam.h"

namespace {

// The text of a character array that may lack its terminator.
template <std::size_t N>
QString arrayText(const char (&text)[N])
{
    // strnlen stops at N, so an array filled to its last byte is read without running past its
    // end: "NUME" in char[5] gives 4, five letters without a zero give 5.
    return QString::fromUtf8(text, static_cast<qsizetype>(strnlen(text, N)));
}

QPushButton* buttonAdd(QVBoxLayout* column, const char* text)
{
    QPushButton* button = new QPushButton(QString::fromLatin1(text));
    // Each button is pinned to its own size hint, so the column layout cannot stretch "OK" to the
    // width of "Cancel".
    button->setFixedSize(button->sizeHint());
    column->addWidget(button);
    return button;
}

} // namespace

DemoDialogForListOfValuesChange::DemoDialogForListOfValuesChange(QWidget* parent, std::vector<row_t>& rows)
    : QDialog(parent)
{
    QGridLayout* grid = new QGridLayout();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        QLineEdit* edit = lineEditMake(rows[i]);
        lineEdits.push_back(edit);
        rowBinding_t* binding = new rowBinding_t();
        // The copy brings no terminator; the binding's key is zeroed and has 28 bytes for at most
        // 25, so it still ends in a zero.
        std::memcpy(binding->key, rows[i].key, strnlen(rows[i].key, sizeof rows[i].key));
        // This points into the caller's vector: adding, removing or reordering rows while the
        // dialog exists would leave bindings on the wrong or a freed element.
        binding->row = &rows[i];
        binding->lineEdit = edit;
        bindings.push_back(binding);
        // The caption itself is the translation key; tr returns it unchanged when no translation
        // is found.
        const QString caption = tr(arrayText(rows[i].caption).toUtf8().constData());
        // The label shows rich text because of the bold tags, so a caption such as "A<B" must be
        // escaped to appear literally.
        grid->addWidget(new QLabel(QStringLiteral("<B>") + caption.toHtmlEscaped() + QStringLiteral("</B>")),
                        static_cast<int>(i), 0);
        grid->addWidget(edit, static_cast<int>(i), 1);
    }
    QVBoxLayout* buttons = new QVBoxLayout();
    connect(buttonAdd(buttons, "OK"), &QPushButton::clicked, this, &DemoDialogForListOfValuesChange::okSlot);
    connect(buttonAdd(buttons, "Apply"), &QPushButton::clicked, this, &DemoDialogForListOfValuesChange::applied1Slot);
    connect(buttonAdd(buttons, "Cancel"), &QPushButton::clicked, this, &QDialog::reject);
    buttons->addStretch();
    QHBoxLayout* main = new QHBoxLayout();
    main->addLayout(buttons);
    main->addLayout(grid);
    // The widgets were made without a parent. Installing this layout on the dialog and adding the
    // others to it makes them the dialog's children, which then deletes them.
    QVBoxLayout* outer = new QVBoxLayout(this);
    outer->addLayout(main);
}

// The row's line edit: a number validator for "NUME" (after its box), the value, and a
// width of the value's length in characters (25 when empty or longer).
QLineEdit* DemoDialogForListOfValuesChange::lineEditMake(row_t& row)
{
    QLineEdit* edit = new QLineEdit();
    if (arrayText(row.type) == QLatin1String("NUME")) {
        localDialogSeam::information(u"", u"DemoDialogForListOfValuesChange::DemoDialogForListOfValuesChange() : NUME");
        QDoubleValidator* validator = new QDoubleValidator(edit);
        // Two decimals hold for every number row, whatever its own decimals field says: "12.50"
        // can be typed, "12.505" cannot.
        validator->setDecimals(2);
        validator->setNotation(QDoubleValidator::StandardNotation);
        QLocale c = QLocale::c();
        c.setNumberOptions(QLocale::RejectGroupSeparator); // "1,000" is no number here
        validator->setLocale(c);
        edit->setValidator(validator);
    }
    edit->setText(QString::fromUtf8(row.value.data(), static_cast<qsizetype>(row.value.size())));
    // setText leaves the cursor at the end; moving it to 0 shows the beginning of a text wider
    // than the field.
    edit->setCursorPosition(0);
    const qsizetype length = edit->text().size();
    const int characters = length >= 1 && length <= 25 ? static_cast<int>(length) : 25;
    // maxWidth is the width of the font's widest character, so 7 characters get seven times that
    // width.
    edit->setFixedWidth(characters * QFontMetrics(edit->font()).maxWidth());
    return edit;
}

DemoDialogForListOfValuesChange::~DemoDialogForListOfValuesChange()
{
    // The bindings are plain structs outside Qt's ownership; the line edits they point to are
    // deleted as children of the dialog.
    for (rowBinding_t* binding : bindings) delete binding;
}

QString DemoDialogForListOfValuesChange::placeholderText() { return QStringLiteral("Пуе ШТЗГЕ!!!"); }

void DemoDialogForListOfValuesChange::okSlot()
{
    // The rows are written before the signal, so a receiver of applied1 already finds the new
    // values in them. Cancel never comes here and leaves the rows as they were.
    for (rowBinding_t* binding : bindings) binding->row->value = binding->lineEdit->text().toStdString();
    emit applied1(this);
    accept();
}

void DemoDialogForListOfValuesChange::applied1Slot()
{
    // Nothing is copied into the rows here and the dialog stays open; a receiver can read the
    // current texts from the line edits of the dialog passed along.
    emit applied1(this);
    emit applied();
}
