// The bound edit field: building by the variable's type, showing and writing back, the
// Choose button with its number dialog, and the keys Return and F4.
#include "forms/localVclWidgetEdit.h"

#include <QInputDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <cmath>

#include "base/localString.h"
#include "engine/localContextUTF8.h"
#include "engine/localEngineToken.h"
#include "forms/localFormTrace.h"
#include "tableDocument/localSxl.h"
#include "values/localClassDeclaration.h"
#include "values/localValueDescription.h"
#include "widgets/localVclEditWidgetNumeric.h"

// Binds an input field to a variable of a context, found by name. init looks the variable up, or
// makes it, and builds an inner widget to suit its type, noted in kind. From then on each paint
// pulls the variable into the field through varRead, and editingFinishedSlot pushes the field's
// text back; the number dialog fills the field and then takes the same way back. Reading, writing
// and the dialog first try to take the engine token and do nothing without it. numberShown
// remembers the number on display, so that a repaint does not rewrite an unchanged one.
localVclWidgetEdit::localVclWidgetEdit(const std::u16string& identifier_, localContextUTF8* context_) : QFrame(nullptr)
{
    init(identifier_, context_);
}

// Leaves the field unbound: init must follow before it shows a variable. Until then varRead and
// resizeEvent find no inner widget and leave it alone.
localVclWidgetEdit::localVclWidgetEdit() : QFrame(nullptr) {}

localVclWidgetEdit::~localVclWidgetEdit()
{
    delete innerWidget; // before the context it may look at
    // Set when init was given no context and made one; a context passed in by the caller is not
    // deleted here.
    delete contextOwned;
}

void localVclWidgetEdit::init(const std::u16string& identifier_, localContextUTF8* context_)
{
    identifier = localString::trimL(localString::trimR(identifier_));
    // Drops buttons left from before; innerWidgetCreate then gives Choose back to a number field,
    // so these calls must come ahead of it.
    buttonEnable(u"Open", false);
    buttonEnable(u"Choose", false);
    setObjectName(QStringLiteral("localVclEditWidget ") + QString::fromStdU16String(identifier));
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(2);
    setMidLineWidth(2);
    if (context_ == nullptr) {
        localFormTrace("", "init", __LINE__);
        std::cout << "start context = 0 !!!" << std::endl;
        context_ = contextOwned = new localContextUTF8(nullptr);
    }
    context = context_;
    localValueDescription* value = varValue();
    if (value == nullptr) {
        // An unknown variable is made as an empty string, so its field becomes a string field. The
        // lookup is repeated because innerWidgetCreate needs the value itself.
        context->varSetValueWStr(identifier, u"");
        value = varValue();
    }
    innerWidgetCreate(*value);
    innerWidget->setParent(this);
    selectForm = nullptr;
}

// Null when there is no context, no such variable or no value in it. Callers look the value up
// anew each time instead of keeping the pointer, since the variable can vanish while the field
// lives.
localValueDescription* localVclWidgetEdit::varValue() const
{
    localVariableDescription* variable = context != nullptr ? context->varGetPointerOrNULL(identifier) : nullptr;
    return variable != nullptr ? variable->value : nullptr;
}

void localVclWidgetEdit::lineEditCreate(const QString& text)
{
    auto* edit = new QLineEdit();
    edit->setFrame(false);
    edit->setObjectName(QStringLiteral("localVclEditWidget::QLineEdit ") + QString::fromStdU16String(identifier));
    edit->setText(text);
    connect(edit, &QLineEdit::editingFinished, this, &localVclWidgetEdit::editingFinishedSlot);
    innerWidget = edit;
}

// kind records which widget was built and stays so even if the variable later changes its type.
// That is why the other methods test both kind and the value's type before they cast innerWidget.
void localVclWidgetEdit::innerWidgetCreate(localValueDescription& value)
{
    if (value.type == localValueDescription::typeNumber) {
        auto* edit = new localVclEditWidgetNumeric(numberLength, numberDecimals, false,
                                                   localString::wstringToStdStringMultibyte(value.toString()));
        edit->setObjectName(QStringLiteral("localVclEditWidget::localVclLineEditNumeric ") +
                            QString::fromStdU16String(identifier));
        connect(edit, &QLineEdit::editingFinished, this, &localVclWidgetEdit::editingFinishedSlot);
        innerWidget = edit;
        kind = kindNumber;
        numberShown = value.num;
        buttonEnable(u"Choose", true);
    } else if (value.type == localValueDescription::typeString) {
        lineEditCreate(QString::fromStdU16String(value.wStr));
        // setText leaves the cursor at the end; moving it to 0 shows the beginning of a long text.
        static_cast<QLineEdit*>(innerWidget.data())->setCursorPosition(0);
        kind = kindString;
    } else if (value.getTypeName() == localSxl::getClassDeclaration()->nameRus &&
               (sheet = localSxl::fromObject(value.object)) != nullptr) {
        sheet->setFocusPolicy(Qt::StrongFocus);
        innerWidget = sheet.data();
        kind = kindSheet;
    } else { // a sheet that is gone shows its presentation too
        // Text typed here is not written back while the variable is neither a number nor a string:
        // editingFinishedSlot has no branch for other types.
        lineEditCreate(QString::fromStdU16String(localContextUTF8::valuePresentation(value)));
        kind = kindOther;
    }
}

void localVclWidgetEdit::buttonEnable(const std::u16string& name, bool enable)
{
    QPushButton** button = name == u"Choose" ? &buttonChoose : name == u"Open" ? &buttonOpen : nullptr;
    if (button == nullptr) return;
    // The old button goes first in either case, so enabling twice still leaves one button and
    // disabling ends right after this.
    delete *button;
    *button = nullptr;
    if (!enable) return;
    const bool choose = button == &buttonChoose;
    *button = new QPushButton(choose ? QStringLiteral("..") : QStringLiteral("0"), this);
    connect(*button, &QPushButton::pressed, this,
            choose ? &localVclWidgetEdit::buttonChooseClickSlot : &localVclWidgetEdit::buttonOpenClickSlot);
    (*button)->setObjectName(QStringLiteral("localVclEditWidget::button") + QString::fromStdU16String(name) + u' ' +
                             QString::fromStdU16String(identifier));
    (*button)->setEnabled(true);
    (*button)->show();
}

void localVclWidgetEdit::numberShow(const localValueDescription& value)
{
    // The cast is unchecked: call this only when kind is kindNumber.
    static_cast<localVclEditWidgetNumeric*>(innerWidget.data())->setValue(QString::fromStdU16String(value.toString()));
    numberShown = value.num;
}

void localVclWidgetEdit::emptyShow()
{
    auto* edit = qobject_cast<QLineEdit*>(innerWidget);
    if (edit == nullptr) return;
    if (!edit->text().isEmpty()) edit->clear();
    // Forgetting the number makes the next one show even if it is equal: 5 shown, the variable
    // cleared, then 5 set again must refill the empty field.
    numberShown.reset();
}

void localVclWidgetEdit::varRead()
{
    // While the inner widget has the focus the user may be typing, and a repaint must not replace
    // that text.
    if (innerWidget == nullptr || innerWidget->hasFocus() || identifier.empty()) return;
    localEngineToken::tryHolder engine; // a debugged program runs: the field keeps its text
    if (!engine.taken) return;
    const localValueDescription* value = varValue();
    if (value == nullptr) return emptyShow();
    if (value->type == localValueDescription::typeString && kind != kindSheet) {
        // Every kind but the sheet is a line edit, the number field included, so a variable that
        // became a string shows its text there too.
        auto* edit = static_cast<QLineEdit*>(innerWidget.data());
        const QString text = QString::fromStdU16String(value->wStr);
        if (edit->text() != text) edit->setText(text); // unchanged text: no repaint again
    } else if (value->type == localValueDescription::typeNumber && kind == kindNumber) {
        // NaN differs from itself, so without the second test a NaN would be set again at every
        // paint.
        const bool same = numberShown.has_value() && (*numberShown == value->num ||
                                                      (std::isnan(*numberShown) && std::isnan(value->num)));
        if (!same) numberShow(*value);
    }
}

QString localVclWidgetEdit::innerText() const
{
    auto* edit = qobject_cast<QLineEdit*>(innerWidget);
    return edit != nullptr ? edit->text() : QString();
}

double localVclWidgetEdit::innerNumber() const
{
    bool ok = false;
    const double number = innerText().trimmed().toDouble(&ok);
    // Text that is no number counts as 0, an empty field too: " 12.5 " gives 12.5, "abc" gives 0.
    return ok ? number : 0;
}

void localVclWidgetEdit::editingFinishedSlot()
{
    localEngineToken::tryHolder engine; // edits do nothing while a debugged program runs
    if (!engine.taken || kind == kindSheet || kind == kindNone) return;
    localValueDescription* value = varValue();
    if (value == nullptr) { // gone (CLEAR MEMORY): made again here, as the field shows it
        if (kind == kindNumber) {
            context->varSetValueNum(identifier, innerNumber()); // shown as a number at the next paint
        } else {
            context->varSetValueWStr(identifier, innerText().toStdU16String());
        }
        emit varValueChanged();
    } else if (value->type == localValueDescription::typeNumber) {
        const double number = innerNumber();
        // Compares numbers, not texts: "5.00" over a variable of 5 writes nothing and sends no
        // signal. The string branch below differs, as it signals even when the text is unchanged.
        if (number == value->num) return; // NaN is never equal: it counts as changed
        context->varSetValueNum(identifier, number);
        // Marks the number as already shown, so the next varRead leaves the field's text as the
        // user typed it.
        if (kind == kindNumber) numberShown = number;
        emit varValueChanged();
    } else if (value->type == localValueDescription::typeString) {
        const std::u16string text = innerText().toStdU16String();
        if (!identifier.empty() && text != value->wStr) context->varSetValueWStr(identifier, text);
        emit varValueChanged();
    }
}

void localVclWidgetEdit::keyPressEvent(QKeyEvent* event)
{
    const bool f4 = event->key() == Qt::Key_F4;
    if (event->key() != Qt::Key_Return && !f4) return QFrame::keyPressEvent(event);
    if (f4) localFormTrace("", "keyPressEvent", __LINE__);
    // F4 with a modifier goes to the base class; Return is handled with any modifiers.
    if (f4 && event->modifiers() != Qt::NoModifier) return QFrame::keyPressEvent(event);
    localEngineToken::tryHolder engine;
    if (!engine.taken) return;
    if (f4) {
        localFormTrace("Qt::NoModifier", "keyPressEvent", __LINE__);
        buttonChooseClickSlot();
    }
    // Sent for each key handled here, before the write back and whether or not the value changed;
    // editingFinishedSlot may send it again.
    emit varValueChanged();
    editingFinishedSlot();
}

void localVclWidgetEdit::buttonChooseClickSlot()
{
    localFormTrace("ButtonChoose Clicked ", "buttonChooseClickSlot", __LINE__);
    choose();
}

// A new number dialog for a number variable (2 decimals, up to 1999999999), not modal; it
// deletes itself when closed, and an earlier one stays open.
void localVclWidgetEdit::choose()
{
    localFormTrace("", "choose", __LINE__);
    localEngineToken::tryHolder engine;
    if (!engine.taken) return;
    const localValueDescription* value = varValue();
    if (value == nullptr || value->type != localValueDescription::typeNumber) return;
    auto* dialog = new QInputDialog();
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setInputMode(QInputDialog::DoubleInput);
    // Decimals and maximum must be set before the value, which the dialog rounds and bounds as it
    // is set: 3.14159 appears as 3.14.
    dialog->setDoubleDecimals(dialogDecimals);
    dialog->setDoubleMaximum(dialogMaximum);
    dialog->setDoubleValue(value->num);
    dialog->setWindowTitle(tr("Число"));
    dialog->setLabelText(tr("Ввести число:"));
    selectForm = dialog;
    connect(dialog, &QDialog::accepted, this, &localVclWidgetEdit::SelectFormSignalAppliedSlot);
    connect(dialog, &QObject::destroyed, this, &localVclWidgetEdit::SelectFormSignalDestroyedSlot);
    localFormTrace("", "choose", __LINE__);
    dialog->setFocus(Qt::OtherFocusReason);
    dialog->show();
}

// The accepted dialog's value into the field with 2 decimals (a string: its text), then
// written back.
void localVclWidgetEdit::SelectFormSignalAppliedSlot()
{
    localEngineToken::tryHolder engine;
    // Several dialogs can be open at once, so the value comes from the one that was accepted, not
    // from selectForm.
    auto* dialog = qobject_cast<QInputDialog*>(sender());
    if (!engine.taken || dialog == nullptr || innerWidget == nullptr) return;
    const localValueDescription* value = varValue();
    // The variable's type decides; if the variable is gone, the field's kind stands in for it, and
    // the write back below can make it again.
    const bool number = value != nullptr ? value->type == localValueDescription::typeNumber : kind == kindNumber;
    const bool string = value != nullptr ? value->type == localValueDescription::typeString : kind == kindString;
    if (number && kind == kindNumber) {
        auto* edit = static_cast<localVclEditWidgetNumeric*>(innerWidget.data());
        edit->setValue(QString::number(dialog->doubleValue(), 'f', dialogDecimals));
        edit->selectAll();
    } else if (string && kind != kindSheet) {
        auto* edit = static_cast<QLineEdit*>(innerWidget.data());
        edit->setText(dialog->textValue());
        edit->selectAll();
    }
    innerWidget->setFocus(Qt::OtherFocusReason);
    // Setting a line edit's text from code does not send editingFinished, so the write back is
    // called directly.
    editingFinishedSlot();
}

void localVclWidgetEdit::SelectFormSignalDestroyedSlot() { selectForm = nullptr; }

void localVclWidgetEdit::buttonOpenClickSlot()
{
    localFormTrace("ButtonOpen Clicked ", "buttonOpenClickSlot", __LINE__);
    if (selectForm == nullptr) return open();
    localEngineToken::tryHolder engine;
    if (!engine.taken) return;
    // An open dialog takes up the variable's present number; without a value it keeps its own.
    if (const localValueDescription* value = varValue()) selectForm->setDoubleValue(value->num);
    selectForm->show();
    selectForm->activateWindow();
}

void localVclWidgetEdit::open() { localFormTrace("", "open", __LINE__); }

// Handles the frame's own focus loss only; the inner widget gets its own focus events and still
// reports the end of editing.
void localVclWidgetEdit::focusOutEvent(QFocusEvent*) {}

void localVclWidgetEdit::paintEvent(QPaintEvent* event)
{
    // The variable is read at painting, so a change made elsewhere shows at the field's next
    // repaint.
    varRead();
    QFrame::paintEvent(event);
}

// Buttons 14 px wide at the right edge, Choose outermost; the inner widget fills the rest.
void localVclWidgetEdit::resizeEvent(QResizeEvent*)
{
    // Each button takes 16 px, 14 of its own and a gap of 2. At width 200 with both, Choose spans
    // 184 to 198, Open 168 to 182, and the inner widget starts at 2 and is 164 wide, ending at
    // 166; without buttons it is 196 wide.
    const int w = width();
    const int h = height() - 2 * frameWidth();
    const int f = frameWidth();
    int buttons = 0;
    if (buttonChoose != nullptr) {
        buttonChoose->setGeometry(w - 16, f, buttonWidth, h);
        ++buttons;
    }
    if (buttonOpen != nullptr) {
        buttonOpen->setGeometry(buttonChoose != nullptr ? w - 32 : w - 16, f, buttonWidth, h);
        ++buttons;
    }
    if (innerWidget != nullptr) innerWidget->setGeometry(2, f, w - 4 - 16 * buttons, h);
}

bool localVclWidgetEdit::focusNextPrevChild(bool next) { return QWidget::focusNextPrevChild(next); }
