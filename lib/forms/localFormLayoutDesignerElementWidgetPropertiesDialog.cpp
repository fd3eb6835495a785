// The element properties dialog: pages "Общие", "Тип", "Дополнительно", "Шрифт" (elements
// with a font only) and "Описание"; the colour list sits in the font chooser's "Sample" box.
#include "forms/localFormLayoutDesignerElementWidgetPropertiesDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <algorithm>

#include "base/localDialogSeam.h"
#include "forms/localFormLayoutDesignerElementWidget.h"
#include "forms/localFormMetadata.h"
#include "tableDocument/localSxl.h"
#include "values/localClassDeclaration.h"
#include "widgets/localVCL.h"

namespace {

using dialog_t = localFormLayoutDesignerElementWidgetPropertiesDialog;
using element_t = localFormLayoutDesignerElementWidget;

// The rows of a page start at y 7, 37 and 67, a step of 30, so this height leaves 7 px between two
// rows.
constexpr int rowHeight = 23;
// Both the range of lenBox and the limit used by clampedTo; the two must agree, or the spin box
// would cut the value a second time.
constexpr int lenMaximum = 255;
constexpr int decMaximum = 12;

QFont labelFont()
{
    QFont font(QStringLiteral("Arial [Cyrillic]"));
    font.setWeight(QFont::Normal);
    font.setItalic(false);
    font.setPointSize(8);
    return font;
}

// A label in the page's left column at row y.
void labelAdd(QWidget* page, const char16_t* text, int y, int tabWidth)
{
    // The page becomes the label's parent and deletes it, so no pointer is kept.
    QLabel* label = new QLabel(QString::fromUtf16(text), page);
    label->setFont(labelFont());
    label->setGeometry(7, y, tabWidth / 4, rowHeight);
}

// The x where a row's control starts, right of the label column.
int controlLeft(int tabWidth) { return tabWidth / 4 + 14; }

// A control from the label column's end to the page's right margin at row y.
void controlPlace(QWidget* control, int y, int tabWidth)
{
    const int left = controlLeft(tabWidth);
    // The + 1 makes tabWidth - 15 the last pixel column covered. With a tab width of 579 the label
    // column is 144 wide, left is 158 and the width 407, so the control covers x 158 to 564.
    control->setGeometry(left, y, tabWidth - 15 - left + 1, rowHeight);
}

// A check box right of a number box ending at boxRight, up to the page's margin.
QCheckBox* flagBoxAdd(QWidget* page, const char16_t* text, int y, int boxRight, int tabWidth)
{
    QCheckBox* box = new QCheckBox(QString::fromUtf16(text), page);
    // boxRight is QRect::right(), the last column inside the number box. A box at 158 that is 60
    // wide ends at 217, so the check box starts at 232.
    const int left = boxRight + 15;
    box->setGeometry(left, y, tabWidth - 31 - left + 1, rowHeight);
    return box;
}

// The range starts at 0 and is set before a value arrives, since QSpinBox forces values into its
// current range, by default 0 to 99.
QSpinBox* numberBoxAdd(QWidget* page, int maximum, int y, int width, int tabWidth)
{
    QSpinBox* box = new QSpinBox(page);
    box->setRange(0, maximum);
    box->setGeometry(controlLeft(tabWidth), y, width, rowHeight);
    return box;
}

// Compares as unsigned before narrowing to int. 4294967295 with a maximum of 255 gives 255; cast
// first, it would become -1 and the spin box would show 0.
int clampedTo(std::uint32_t value, int maximum)
{
    return static_cast<int>(std::min<std::uint32_t>(value, static_cast<std::uint32_t>(maximum)));
}

} // namespace

// Build, connect, fill, then fit: the order matters, as the slot uses boxes made by pagesBuild,
// and valuesFill records the row of the chooser made by colorChooserBuild. The element must have
// its innerWidget, whose font is read.
dialog_t::localFormLayoutDesignerElementWidgetPropertiesDialog(element_t* element, QWidget* parent)
    : QDialog(parent)
{
    const int flags = localFormMetadata::widgetTypeFlags(element->widgetType);
    resize(750, 350);
    // Made without a parent and for elements without a font too, because colorChooserBuild and
    // valuesFill use it in either case.
    fontChooser = new QFontDialog(labelFont());
    // Without its own buttons the chooser can serve as a tab page, and the Qt version of the
    // dialog, unlike a native one, has child widgets that colorChooserBuild can search.
    fontChooser->setOptions(QFontDialog::NoButtons | QFontDialog::DontUseNativeDialog);
    pagesBuild((flags & localFormMetadata::flagFont) != 0);
    // Connected after the chooser got its items: the first item added changes the current index,
    // and the slot would then run while lenBox and the other boxes are still null.
    connect(typeChooser, &QComboBox::currentIndexChanged, this, &dialog_t::tabPanelTypeChangedEvent);
    connect(lenBox, &QSpinBox::valueChanged, this, &dialog_t::tabPanelTypeChangedEvent);
    connect(decBox, &QSpinBox::valueChanged, this, &dialog_t::tabPanelTypeChangedEvent);
    connect(unlimitedBox, &QCheckBox::stateChanged, this, &dialog_t::tabPanelTypeChangedEvent);
    connect(multilineBox, &QCheckBox::stateChanged, this, &dialog_t::tabPanelTypeChangedEvent);
    colorChooserBuild(element->fontColorGet());
    buttonsBuild();
    valuesFill(element);
    // Filling emits signals just for values that change. An element of the first type with length
    // 0 and no flags changes nothing, so without this call its boxes would stay enabled.
    tabPanelTypeChangedEvent();
}

// This body runs before Qt deletes the child widgets, so the pointer is still valid here. As a
// page, the chooser has a parent inside the tab widget and goes with it.
dialog_t::~localFormLayoutDesignerElementWidgetPropertiesDialog()
{
    if (fontChooser->parent() == nullptr) delete fontChooser; // no page: nobody else owns it
}

// The order is fixed: tabPanelTypeChangedEvent takes entry 1 as the number and entry 2 as the
// string. The last name is read from the class declaration at each call.
std::vector<std::u16string> dialog_t::valueTypeNames()
{
    return {u"Неопределённый", u"Число", u"Строка", localSxl::getClassDeclaration()->namePresentation};
}

void dialog_t::pagesBuild(bool withFont)
{
    QTabWidget* tabs = new QTabWidget(this);
    // In the 750 x 350 dialog the tabs are 579 x 344 and end at x 585, left of the button column,
    // which starts at 593.
    tabs->setGeometry(7, 3, width() - 171, height() - 6);
    const int tabWidth = tabs->width();
    tabs->addTab(generalPageBuild(tabWidth), QStringLiteral("Общие"));
    tabs->addTab(typePageBuild(tabWidth), QStringLiteral("Тип"));
    tabs->addTab(extraPageBuild(tabWidth), QStringLiteral("Дополнительно"));
    // addTab gives the chooser a parent. If it is skipped, the chooser stays parentless and the
    // destructor deletes it.
    if (withFont) tabs->addTab(fontChooser, QStringLiteral("Шрифт"));
    tabs->addTab(new QWidget(), QStringLiteral("Описание"));
}

// The page is returned without a parent; addTab in pagesBuild takes it over, as it does for the
// other two pages.
QWidget* dialog_t::generalPageBuild(int tabWidth)
{
    QWidget* page = new QWidget();
    labelAdd(page, u"Заголовок:", 7, tabWidth);
    captionEdit = new QLineEdit(page);
    controlPlace(captionEdit, 7, tabWidth);
    labelAdd(page, u"Идентификатор:", 37, tabWidth);
    identifierEdit = new QLineEdit(page);
    controlPlace(identifierEdit, 37, tabWidth);
    return page;
}

QWidget* dialog_t::typePageBuild(int tabWidth)
{
    QWidget* page = new QWidget();
    labelAdd(page, u"Тип:", 7, tabWidth);
    typeChooser = new QComboBox(page);
    for (const std::u16string& name : valueTypeNames()) typeChooser->addItem(QString::fromStdU16String(name));
    controlPlace(typeChooser, 7, tabWidth);
    labelAdd(page, u"Длина:", 37, tabWidth);
    lenBox = numberBoxAdd(page, lenMaximum, 37, 60, tabWidth);
    // Reads lenBox's geometry, so lenBox has to be built and placed first.
    unlimitedBox = flagBoxAdd(page, u"Неограниченная длина", 37, lenBox->geometry().right(), tabWidth);
    labelAdd(page, u"Точность:", 67, tabWidth);
    decBox = numberBoxAdd(page, decMaximum, 67, 45, tabWidth);
    // Placed from lenBox although it shares the row with the narrower decBox: both check boxes
    // then start at x 232. Measured from decBox, which ends at 202, this one would start at 217.
    multilineBox = flagBoxAdd(page, u"Многострочный", 67, lenBox->geometry().right(), tabWidth);
    return page;
}

QWidget* dialog_t::extraPageBuild(int tabWidth)
{
    QWidget* page = new QWidget();
    labelAdd(page, u"Формула:", 7, tabWidth);
    formulaEdit = new QLineEdit(page);
    controlPlace(formulaEdit, 7, tabWidth);
    return page;
}

// Looks inside Qt's font dialog for the sample box with its layout and text field. If one of them
// is missing, colorChooser stays null, and the code that reads it tests for that.
void dialog_t::colorChooserBuild(const QColor& current)
{
    QGroupBox* sample = nullptr;
    for (QGroupBox* box : fontChooser->findChildren<QGroupBox*>(Qt::FindDirectChildrenOnly))
        if (box->title() == QLatin1String("Sample")) sample = box;
    if (!sample) return;
    QHBoxLayout* layout = sample->findChild<QHBoxLayout*>(QString(), Qt::FindDirectChildrenOnly);
    QLineEdit* text = sample->findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly);
    if (!layout || !text) return;
    colorChooser = localVCL::colorComboBox(current.name().toStdU16String());
    // Bottom to top puts the widget added later above the earlier one, so the colour list stands
    // over the sample text. addWidget also gives the list its parent.
    layout->setDirection(QBoxLayout::BottomToTop);
    layout->addWidget(colorChooser);
}

void dialog_t::buttonsBuild()
{
    // With a 750 x 350 dialog the buttons stand at x 593 and y 266, 294 and 322, each 25 high,
    // which leaves 3 px below the last.
    const int left = width() - 157;
    QPushButton* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setGeometry(left, height() - 84, 150, 25);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    QPushButton* cancel = new QPushButton(QStringLiteral("Отмена"), this);
    cancel->setGeometry(left, height() - 56, 150, 25);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    QPushButton* apply = new QPushButton(QStringLiteral("Обновить"), this);
    apply->setGeometry(left, height() - 28, 150, 25);
    // Passes the click on as a signal: the dialog stays open and writes nothing to the element
    // here.
    connect(apply, &QPushButton::clicked, this, &dialog_t::applied);
}

void dialog_t::valuesFill(element_t* element)
{
    captionEdit->setText(QString::fromStdU16String(element->captionGet()));
    formulaEdit->setText(QString::fromStdU16String(element->formula));
    identifierEdit->setText(QString::fromStdU16String(element->identifier));
    fontChooser->setCurrentFont(element->innerWidget->font());
    // The type goes in before the length, precision and flags. Each change runs
    // tabPanelTypeChangedEvent, and a length of 50 set while the first type is still chosen would
    // be put back to 0 at once.
    typeChooser->setCurrentIndex(0);
    const int typeIndex = typeChooser->findText(QString::fromStdU16String(element->type), Qt::MatchExactly);
    // An unknown type name gives -1 and leaves the first entry chosen.
    if (typeIndex >= 0) typeChooser->setCurrentIndex(typeIndex);
    lenBox->setValue(clampedTo(element->len, lenMaximum));
    decBox->setValue(clampedTo(element->dec, decMaximum));
    unlimitedBox->setChecked(element->unlimited);
    multilineBox->setChecked(element->multiline);
    // Read back from the chooser instead of the element, so that elementUpdate compares two values
    // of the same origin and sees a difference just when the choice has changed.
    fontFilled = fontChooser->currentFont();
    colorFilled = colorChooser ? colorChooser->currentIndex() : -1;
}

// The resets below emit signals that call this slot again; that ends by itself, because setting a
// value already held emits nothing. Going from a number of length 10 and precision 2 to a string
// keeps 10, resets the precision to 0 and enables both flags.
void dialog_t::tabPanelTypeChangedEvent()
{
    const std::vector<std::u16string> names = valueTypeNames();
    const std::u16string chosen = typeChooser->currentText().toStdU16String();
    const auto found = std::find(names.begin(), names.end(), chosen);
    if (found == names.end()) return;
    const bool number = chosen == names[1];
    const bool string = chosen == names[2];
    if (!number && !string) lenBox->setValue(0);
    if (!number) decBox->setValue(0);
    if (!string) {
        unlimitedBox->setChecked(false);
        multilineBox->setChecked(false);
    }
    lenBox->setEnabled(number || string);
    decBox->setEnabled(number);
    unlimitedBox->setEnabled(string);
    multilineBox->setEnabled(string);
}

// The chooser's row serves as an index into localVCL::colorTable, so both must keep the same
// order. Row -1, nothing chosen, or a row past the table gives black.
QColor dialog_t::colorGet() const
{
    if (!colorChooser || colorChooser->count() == 0) return QColor(Qt::black);
    const std::vector<localVCL::colorTableRow_t> rows = localVCL::colorTable();
    const int row = colorChooser->currentIndex();
    if (row < 0 || row >= static_cast<int>(rows.size())) return QColor(Qt::black);
    return QColor(static_cast<Qt::GlobalColor>(rows[static_cast<size_t>(row)].colorQt));
}

void dialog_t::elementUpdate(element_t* element) const
{
    const int flags = localFormMetadata::widgetTypeFlags(element->widgetType);
    // The second test relies on the numeric order of the widget type constants: types above
    // typeLabel take the identifier even without the flag.
    if ((flags & localFormMetadata::flagIdentifier) || element->widgetType > localFormMetadata::typeLabel) {
        element->identifier = identifierEdit->text().toStdU16String();
        // An Edit shows its identifier as its text, so the inner line edit has to follow. The cast
        // requires that the inner widget of this type is a QLineEdit.
        if (element->widgetType == localFormMetadata::typeEdit)
            static_cast<QLineEdit*>(element->innerWidget)->setText(identifierEdit->text());
    }
    if (flags & localFormMetadata::flagCaption) element->captionSet(captionEdit->text().toStdU16String());
    if (flags & localFormMetadata::flagFont) {
        if (fontChooser->currentFont() != fontFilled) element->innerWidget->setFont(fontChooser->currentFont());
        if (colorChooser && colorChooser->currentIndex() != colorFilled) element->fontColorSet(colorGet());
    }
    if (flags & localFormMetadata::flagFormula) element->formula = formulaEdit->text().toStdU16String();
    if (element->widgetType == localFormMetadata::typeEdit) {
        element->type = typeChooser->currentText().toStdU16String();
        element->len = static_cast<std::uint32_t>(lenBox->value());
        element->dec = static_cast<std::uint32_t>(decBox->value());
        element->unlimited = unlimitedBox->isChecked();
        element->multiline = multilineBox->isChecked();
    }
}

// The dialog lives on the stack for the length of the call, and the element must outlive it.
// Cancel returns before elementUpdate, so the element keeps its values.
bool dialog_t::elementEdit(element_t* element, QWidget* parent)
{
    dialog_t dialog(element, parent);
    if (localDialogSeam::exec(&dialog) != QDialog::Accepted) return false;
    dialog.elementUpdate(element);
    return true;
}
