// The element widget: its control by type, the size grips, captions, fonts and colours,
// and the formulas of running labels, pictures and buttons.
#include "forms/localFormLayoutDesignerElementWidget.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSizeGrip>
#include <QTimer>
#include <algorithm>
#include <iostream>

#include "base/localDialogSeam.h"
#include "base/localString.h"
#include "engine/localContextUTF8.h"
#include "engine/localEngineToken.h"
#include "engine/localInterpretatorUTF8.h"
#include "forms/localForm.h"
#include "forms/localFormMetadata.h"
#include "values/localValueDescription.h"
#include "widgets/grid/localVclTestWidgetValueTable200617.h"
#include "widgets/localProgramRun.h"
#include "widgets/localVCL.h"
#include "widgets/localVclImage.h"

namespace {

// An element's control lies within what a screen can show, either way from the origin.
int coordinateClamp(int value, int bound) { return std::clamp(value, -bound, bound); }
// A negative size becomes 0, while coordinates may stay negative down to -bound: with a bound of
// 1000, a width of -20 gives 0 and an x of -20 stays -20.
int sizeClamp(int value, int bound) { return std::clamp(value, 0, bound); }

// Hiding grips by colour keeps them in the layout, so selecting an element never shifts its
// control. All three roles and groups get the same brush, so a disabled grip looks no different
// from an enabled one.
QPalette gripPalette(bool shown)
{
    QPalette palette;
    const QBrush brush(shown ? QColor(Qt::black) : QColor(Qt::transparent), Qt::SolidPattern);
    for (QPalette::ColorRole role : {QPalette::Dark, QPalette::Light, QPalette::Window})
        for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            palette.setBrush(group, role, brush);
    return palette;
}

} // namespace

localFormLayoutDesignerElementWidget::localFormLayoutDesignerElementWidget(QWidget* parent, int widgetType_, int x,
                                                                           int y, int w, int h)
    : QWidget(nullptr)
{
    // The search starts at the parent itself and passes over a form whose moduleContext is null.
    // It has to come before innerWidgetCreate, which hands context to a table's grid.
    for (QObject* o = parent; o != nullptr && context == nullptr; o = o->parent())
        if (auto* form = qobject_cast<localForm*>(o)) context = form->moduleContext;
    // Set before gripsCreate, which builds each grip's name from this one.
    setObjectName(QStringLiteral("localFormLayoutDesignerElementWidget"));
    setParent(parent);
    // Stacking is relative to siblings, so this works only after setParent. Each new frame goes
    // beneath the earlier ones too.
    if (widgetType_ == localFormMetadata::typeFrame) lower();
    const QSize bound = localFormMetadata::sizeBound();
    // Clamping precedes the margin arithmetic below, so extreme values from a form cannot reach it
    // unbounded.
    x = coordinateClamp(x, bound.width());
    y = coordinateClamp(y, bound.height());
    w = sizeClamp(w, bound.width());
    h = sizeClamp(h, bound.height());
    // The limit includes the grips: 10 px more than the bound in each direction, so a control of
    // the largest size still fits.
    setMaximumSize(bound.grownBy(QMargins(margin, margin, margin, margin)));
    // A control asked for at 40, 30 with size 100 x 20 gives an element at 35, 25 of 110 x 30;
    // innerWidgetPlace then puts the control at 5, 5 inside it, which is 40, 30 in the parent
    // again.
    setGeometry(x - margin, y - margin, w + 2 * margin, h + 2 * margin);
    mode = modeDesign;
    // innerWidgetCreate switches on this member, so it must be set first. Later casts of
    // innerWidget rely on the type staying as it was here.
    widgetType = widgetType_;
    innerWidget = innerWidgetCreate(x, y, w, h);
    // Makes the element the owner of the control, which most branches of innerWidgetCreate return
    // without a parent.
    innerWidget->setParent(this);
    // A QSizeGrip resizes the nearest ancestor that is a window or has the SubWindow type. Without
    // this flag, set before the grips are made, dragging one would resize the surrounding window
    // instead of the element.
    setWindowFlags(Qt::SubWindow);
    if (parent != nullptr) {
        installEventFilter(parent);
        // Mouse and key events reach the control rather than the element around it, so the parent
        // has to filter both.
        innerWidget->installEventFilter(parent);
    }
    gripsCreate();
    // Qt holds back the resize event of a hidden widget until it is shown, so the control is
    // placed here explicitly and has its right geometry at once.
    innerWidgetPlace();
}

localFormLayoutDesignerElementWidget::~localFormLayoutDesignerElementWidget() = default;

// Only the frame uses the geometry here; the other controls get theirs from innerWidgetPlace.
QWidget* localFormLayoutDesignerElementWidget::innerWidgetCreate(int x, int y, int w, int h)
{
    switch (widgetType) {
    case localFormMetadata::typeButton: {
        auto* button = new QPushButton(QStringLiteral("Button"));
        // Connected in both modes; the slot itself decides by mode whether the formula runs.
        connect(button, &QPushButton::clicked, this, &localFormLayoutDesignerElementWidget::userButtonClickedSlot);
        return button;
    }
    case localFormMetadata::typeEdit: return new QLineEdit(QStringLiteral("Edit"));
    case localFormMetadata::typeFrame: return localVCL::captionedFrameCreate("", x, y, w, h);
    case localFormMetadata::typeImage: return new localVclImage(this, nullptr);
    case localFormMetadata::typeLabel: {
        auto* label = new QLabel(QStringLiteral("Label"));
        label->setObjectName(QStringLiteral("localFormLayoutDesignerElementWidget::QLabel"));
        // With automatic format detection, an identifier b shown as its placeholder <b> would be
        // read as a tag and disappear.
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
        return label;
    }
    case localFormMetadata::typeTable: {
        auto* grid = new localVclTestWidgetValueTable200617(context); // its own table and, without one, context
        grid->columnAdd(QStringLiteral("Column1"), 100, 0);
        connect(grid, &localVclTestWidgetValueTable200617::dataSousceIdChanged, this,
                &localFormLayoutDesignerElementWidget::emitVarValueChangedSlot);
        return grid;
    }
    // An unknown type still gets a control, so innerWidget is never null after construction and
    // the other methods use it unchecked.
    default: return new QLabel(QStringLiteral("unnknown"));
    }
}

// A 3 x 3 layout of 5 px edges around a stretched centre; a grip in each cell but the centre,
// named after the element, its row and its column.
void localFormLayoutDesignerElementWidget::gripsCreate()
{
    // Only the grips are managed by this layout. The centre cell stays empty and innerWidgetPlace
    // fills that area by hand.
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (int i : {0, 2}) {
        layout->setColumnMinimumWidth(i, margin);
        layout->setRowMinimumHeight(i, margin);
    }
    layout->setColumnStretch(1, 1);
    layout->setRowStretch(1, 1);
    const QPalette hidden = gripPalette(false);
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column) {
            if (row == 1 && column == 1) continue;
            auto* grip = new QSizeGrip(this);
            grip->setObjectName(objectName() + QStringLiteral("::QSizeGrip.%1.%2").arg(row).arg(column));
            grip->setFixedSize(margin, margin);
            grip->setAutoFillBackground(true);
            grip->setPalette(hidden);
            // Transparency alone would leave the grip draggable, so an unselected element's grips
            // are disabled as well.
            grip->setEnabled(false);
            // Centring matters for the edge cells: in an element 110 px wide the top middle cell
            // spans 100 px, and its 5 px grip sits about halfway along.
            layout->addWidget(grip, row, column, Qt::AlignCenter);
            grip->show();
            grip->raise();
        }
}

void localFormLayoutDesignerElementWidget::innerWidgetPlace()
{
    // An element narrower than its two margins gives the control width 0: 8 - 10 = -2 is raised to
    // 0.
    innerWidget->setGeometry(margin, margin, std::max(width() - 2 * margin, 0), std::max(height() - 2 * margin, 0));
}

void localFormLayoutDesignerElementWidget::captionSet(const std::u16string& text)
{
    const QString shown = QString::fromStdU16String(text);
    switch (widgetType) {
    case localFormMetadata::typeButton: static_cast<QPushButton*>(innerWidget)->setText(shown); break;
    case localFormMetadata::typeLabel:
        // In design mode the text is only stored, and labelPaint shows it at the next paint. Set
        // mode before the caption on a running label: a caption stored earlier is not shown by
        // running-mode painting.
        if (mode == modeDesign)
            caption = text;
        else
            static_cast<QLabel*>(innerWidget)->setText(shown);
        break;
    case localFormMetadata::typeFrame:
        if (QLabel* label = innerWidget->findChild<QLabel*>()) {
            label->setText(shown);
            // The caption label is resized by hand to fit its new text.
            label->resize(label->sizeHint());
        }
        break;
    default: break;
    }
}

std::u16string localFormLayoutDesignerElementWidget::captionGet() const
{
    switch (widgetType) {
    case localFormMetadata::typeButton: return static_cast<QPushButton*>(innerWidget)->text().toStdU16String();
    case localFormMetadata::typeLabel: return caption;
    case localFormMetadata::typeFrame: {
        const QLabel* label = innerWidget->findChild<QLabel*>();
        return label != nullptr ? label->text().toStdU16String() : std::u16string();
    }
    default: return std::u16string();
    }
}

// Asks the control for its foreground role, since types may draw text with different roles;
// fontColorGet reads the same role. The fresh palette replaces one set on the control before.
void localFormLayoutDesignerElementWidget::fontColorSet(const QColor& color)
{
    QPalette palette;
    const QBrush brush(color, Qt::SolidPattern);
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setBrush(group, innerWidget->foregroundRole(), brush);
    innerWidget->setPalette(palette);
}

QColor localFormLayoutDesignerElementWidget::fontColorGet() const
{
    return innerWidget->palette().brush(innerWidget->foregroundRole()).color();
}

QFont localFormLayoutDesignerElementWidget::fontGet() const { return innerWidget->font(); }

void localFormLayoutDesignerElementWidget::fontSet(const QFont& font) { innerWidget->setFont(font); }

// Changes the weight alone; family, size and the other attributes are kept. False gives Normal
// whatever the weight was.
void localFormLayoutDesignerElementWidget::fontBoldSet(bool bold)
{
    QFont font = innerWidget->font();
    font.setWeight(bold ? QFont::Bold : QFont::Normal);
    innerWidget->setFont(font);
}

// The flags come from the record's type, while captionSet goes by the element's own, so the record
// must be of the same type. Identifier, value type and lengths are not copied here.
void localFormLayoutDesignerElementWidget::flaggedPropertiesSet(const localFormMetadata::widget_t& record)
{
    const int flags = localFormMetadata::widgetTypeFlags(record.widgetType);
    if (flags & localFormMetadata::flagCaption) captionSet(record.caption);
    if (flags & localFormMetadata::flagFormula) formula = record.formula;
    if (flags & localFormMetadata::flagFont) {
        innerWidget->setFont(record.font);
        fontColorSet(record.fontColor);
    }
}

void localFormLayoutDesignerElementWidget::gripsShow(bool show)
{
    const QPalette palette = gripPalette(show);
    for (QSizeGrip* grip : findChildren<QSizeGrip*>()) {
        grip->setPalette(palette);
        grip->setEnabled(show);
        grip->raise();
    }
}

std::u16string localFormLayoutDesignerElementWidget::formulaTrimmed() const
{
    return localString::trimL(localString::trimR(formula));
}

// Both counters are shared by all elements. paintEvaluations returns to 0 after each evaluation;
// paintRefusals only grows, and is compared before and after one.
int localFormLayoutDesignerElementWidget::paintEvaluations = 0;
int localFormLayoutDesignerElementWidget::paintRefusals = 0;

// Evaluates with a dialog handler that answers by default and counts each request. A changed
// refusal count makes the call fail even if the expression gave a value, so callers must use text
// only on true.
bool localFormLayoutDesignerElementWidget::formulaEvaluate(std::u16string& text)
{
    // Installs the handler on construction and puts the previous one back on destruction, so it is
    // restored however the evaluation is left.
    struct painting { // formulas here are evaluated for painting only: no box is shown
        localDialogSeam::handler_t shown;
        painting()
            : shown(localDialogSeam::handlerSet([](const localDialogRequest& request) {
                  // A beep gets its default answer without counting as a refusal.
                  if (request.kind != localDialogRequest::kindBeep) paintRefusalNote();
                  return localDialogSeam::answerDefault(request);
              }))
        {
            ++paintEvaluations;
        }
        ~painting()
        {
            --paintEvaluations;
            localDialogSeam::handlerSet(shown);
        }
    };
    const int refusedBefore = paintRefusals;
    localReturnStateType state = localReturnStateOk;
    unsigned int position = 0;
    localValueDescription* result = nullptr;
    bool ok;
    {
        const painting during;
        ok = localInterpretatorUTF8::scanStringGetExpressionAndEvaluete(state, formulaTrimmed(), position, result,
                                                                        context, false);
    }
    if (ok && result != nullptr) text = result->toString();
    // Released apart from ok, because a failed evaluation may also leave a result. The text was
    // copied out first.
    if (result != nullptr) result->linkCounterDec();
    if (paintRefusals != refusedBefore) {
        // From here formulaPaintable returns false, so the message below appears once rather than
        // at every repaint.
        formulaRefused = true;
        // The default answer may have let the evaluation finish normally; the message still needs
        // a failing state to name.
        if (state == localReturnStateOk) state = localReturnStateObjectCreate;
        // Printed once painting is over: a line in the panel lets events run.
        const std::u16string line = u"Ошибка в формуле [" + formula + u"]: " + localString::returnStateAsString(state) +
                                    u" Формула, вычисляемая при отрисовке, не открывает окон и форм.";
        // The line is captured by value, as the timer fires after this call has returned. With
        // this as the timer's context, nothing is printed if the element is destroyed first.
        QTimer::singleShot(0, this, [line] { std::cout << localString::wstringToStdStringMultibyte(line) << std::endl; });
        return false;
    }
    return ok && result != nullptr;
}

// Excluding a running paint evaluation keeps a formula whose evaluation causes repainting from
// starting another one. Taking the engine is left to the callers.
bool localFormLayoutDesignerElementWidget::formulaPaintable() const
{
    return mode == modeRunning && !formula.empty() && context != nullptr && !formulaRefused && !paintEvaluating();
}

// Design mode: the caption, else "<" identifier ">", else "<<" formula ">>"; running mode:
// the formula's value. A failing formula keeps the text.
void localFormLayoutDesignerElementWidget::labelPaint()
{
    auto* label = static_cast<QLabel*>(innerWidget);
    // If caption, identifier and formula are all empty the label keeps its present text, "Label"
    // for a new one.
    if (mode == modeDesign) {
        if (!caption.empty())
            label->setText(QString::fromStdU16String(caption));
        else if (!identifier.empty())
            label->setText(QString::fromStdU16String(u"<" + identifier + u">"));
        else if (!formula.empty())
            label->setText(QString::fromStdU16String(u"<<" + formula + u">>"));
        return;
    }
    if (!formulaPaintable()) return;
    localEngineToken::tryHolder engine; // while a debugged program runs the label keeps its text
    std::u16string text;
    if (engine.taken && formulaEvaluate(text)) label->setText(QString::fromStdU16String(text));
}

void localFormLayoutDesignerElementWidget::imagePaint()
{
    if (!formulaPaintable()) return;
    localEngineToken::tryHolder engine;
    std::u16string text;
    // When the engine is busy or the formula fails, the last picture stays.
    if (!engine.taken || !formulaEvaluate(text)) return;
    auto* image = static_cast<localVclImage*>(innerWidget);
    // Updating only on a difference matters: an unconditional update from within painting would
    // request the next paint endlessly.
    if (text != image->imageAsBase64) {
        image->imageAsBase64 = text;
        image->update();
    }
}

// Formulas are evaluated as part of repainting, so a label or picture shows a changed script value
// once its element is painted again.
void localFormLayoutDesignerElementWidget::paintEvent(QPaintEvent* event)
{
    if (widgetType == localFormMetadata::typeImage) imagePaint();
    if (widgetType == localFormMetadata::typeLabel) labelPaint();
    QWidget::paintEvent(event);
}

void localFormLayoutDesignerElementWidget::resizeEvent(QResizeEvent*) { innerWidgetPlace(); }

// Runs in running mode only, and only when the engine is free: while a debugged program
// runs a click does nothing at all.
void localFormLayoutDesignerElementWidget::userButtonClickedSlot()
{
    // Held to the end of the slot, so varValueChanged is emitted with the engine still taken.
    localEngineToken::tryHolder engine;
    if (!engine.taken) return;
    // The trimmed copy is both what runs and what position is measured against; using formula
    // itself would make trailing blanks look like unread text.
    const std::u16string statement = formulaTrimmed();
    if (mode == modeRunning && !statement.empty()) {
        // Override cursors stack, so this needs its one matching restore; no return may be placed
        // between them.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        localReturnStateType state = localReturnStateOk;
        unsigned int position = 0;
        bool ok = false;
        {
            localProgramRun running; // Stop stops it; clicks and keys meanwhile are dropped
            // Without a context ok stays false, and the click is reported as an error like a
            // failed statement.
            ok = context != nullptr &&
                 localInterpretatorUTF8::scanStringGetOperatorAndExec(state, statement, position, context, false);
        }
        QApplication::restoreOverrideCursor();
        // If a 12-character text is read only up to position 8, the statement before that point
        // has already run, yet the click is reported as a syntax error.
        if (ok && position != statement.size()) state = localReturnStateSyntax; // more text after the statement
        // stopped: the engine's line says so, the button stays as it was
        if (state != localReturnStateInterrupted && (!ok || position != statement.size())) {
            // Replaces the caption itself, so captionGet returns this text afterwards.
            static_cast<QPushButton*>(innerWidget)->setText(QStringLiteral("Error!!!"));
            std::cout << localString::wstringToStdStringMultibyte(u"Ошибка в операторе кнопки [" + statement + u"]: " +
                                                                  localString::returnStateAsString(state))
                      << std::endl;
        }
    }
    // Emitted after a failure too, since a statement may have changed values before it stopped,
    // and also when there was nothing to run.
    emit varValueChanged();
}

void localFormLayoutDesignerElementWidget::emitVarValueChangedSlot() { emit varValueChanged(); }
