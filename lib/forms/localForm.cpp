// The running form: its module context and parameters, the module run, the elements and
// edit fields built from the model, the opening procedure, refreshes and the close question.
#include "forms/localForm.h"

#include <QAction>
#include <QApplication>
#include <QDomDocument>
#include <QIcon>
#include <iostream>
#include <memory>
#include <vector>

#include "base/localDialogSeam.h"
#include "engine/localContextUTF8.h"
#include "engine/localEngineToken.h"
#include "engine/localInterpretatorUTF8.h"
#include "forms/localFormLayoutDesignerElementWidget.h"
#include "forms/localFormMetadata.h"
#include "forms/localFormTrace.h"
#include "forms/localVclWidgetEdit.h"
#include "tableDocument/localSxl.h"
#include "values/localClassDeclaration.h"
#include "values/localValueDescription.h"
#include "values/localValueList.h"
#include "widgets/grid/localVclGrid200123.h"
#include "widgets/localDialogFormSettingsSave.h"
#include "widgets/localProgramRun.h"
#include "widgets/localUnsavedWork.h"

// The model is deleted as soon as this constructor returns, so whatever construct builds must copy
// anything it needs from the records and may keep no pointer into them. The constructor taking a
// parsed document works the same way.
localForm::localForm(const std::u16string& fileName, localValueList* parameters) : QWidget(nullptr)
{
    const std::unique_ptr<localFormMetadata> form(new localFormMetadata(fileName));
    construct(form.get(), parameters);
}

// The caller keeps ownership of the model: FORMOPEN passes one held by its own unique_ptr and
// drops it once the window is shown.
localForm::localForm(localFormMetadata* form, localValueList* parameters) : QWidget(nullptr)
{
    construct(form, parameters);
}

localForm::localForm(const QDomDocument& document, localValueList* parameters) : QWidget(nullptr)
{
    const std::unique_ptr<localFormMetadata> form(new localFormMetadata(document));
    construct(form.get(), parameters);
}

// The outermost form's module runs with the value 1. A form opened from that module runs its own
// with 2, and at 16 formFileRead in builtinsForms.cpp refuses to open another.
int localForm::buildDepth = 0;

// The order is fixed: init makes the context the module runs in, formBuild fills it and creates
// the widgets, and only then can the opening procedure work on a complete form. As this runs
// inside the constructor, the virtual editWidgetAdd and eventFormAfterCreate resolve to
// localForm's own versions even when a derived class is being built.
void localForm::construct(localFormMetadata* form, localValueList* parameters)
{
    // Counting through a local object brings the depth back down on every way out, an exception
    // included.
    struct building {
        building() { ++buildDepth; }
        ~building() { --buildDepth; }
    } nested;
    init(parameters);
    formBuild(form);
    eventFormAfterCreate();
}

localForm::~localForm()
{
    liveSet(false);
    // The children look at the context while they go: they go first.
    const QObjectList kept = children(); // deleting changes the list
    // Only widgets are deleted here. The two settings actions are children too, but not widgets,
    // and are left to the QObject destructor.
    for (QObject* child : kept)
        if (child->isWidgetType()) delete child;
    delete moduleContext;
}

void localForm::init(localValueList* parameters)
{
    moduleContext = new localContextUTF8();
    moduleContext->creatorSet(this);
    liveSet(true);
    // Makes the form's own methods callable from the module as plain functions. Members without an
    // exec function are skipped.
    for (const localClassMember* member : getClassDeclaration()->members)
        if (member->exec != nullptr) moduleContext->funcAddAsMethod(member->name, member->exec);
    // The parameters become variables before formBuild runs the module, so the module's code can
    // already read them.
    initParameters(parameters);
    // The window's tool bar finds the two actions by their object names.
    settingsSaveAct = new QAction(QIcon(), tr("&Сохранить настройки"), this);
    settingsSaveAct->setObjectName(QStringLiteral("userSettingsSave"));
    settingsSaveAct->setStatusTip(tr("Сохранить настройки таблиц формы"));
    connect(settingsSaveAct, &QAction::triggered, this, &localForm::userSettingsSaveSlot);
    settingsReadAct = new QAction(QIcon(), tr("&Прочитать настройки"), this);
    settingsReadAct->setObjectName(QStringLiteral("userSettingsReadAct"));
    settingsReadAct->setStatusTip(tr("Прочитать сохранённые настройки таблиц формы"));
    connect(settingsReadAct, &QAction::triggered, this, &localForm::userSettingsReadSlot);
    // A provisional size; formBuild replaces it with the one from the model.
    resize(200, 200);
    modified = false;
    setAutoFillBackground(true);
    setPalette(QPalette());
    setFocusPolicy(Qt::StrongFocus);
}

bool localForm::initParameters(localValueList* parameters)
{
    if (parameters == nullptr) return true;
    // List positions count from 1, so a list of two elements is read at 1 and 2.
    for (std::size_t i = 1; i <= parameters->size(); ++i) {
        const std::u16string name = parameters->valueGetPresentation(static_cast<unsigned>(i));
        localValueDescription* value = parameters->valueGetAsPointer(static_cast<unsigned>(i));
        localFormTrace(u8(name), "initParameters", __LINE__);
        localFormTrace(u8(value->toString()), "initParameters", __LINE__);
        moduleContext->varSetValue(name, value);
    }
    return true;
}

// The module runs before any widget exists, so variables it sets are found by editBuild and keep
// their values. A failed run is only printed: elements, size and refresh follow regardless.
void localForm::formBuild(localFormMetadata* form)
{
    std::cout << "Начинаю выполнять!!!" << std::endl;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    localReturnStateType state = localReturnStateOk;
    bool ran = false;
    {
        localProgramRun running; // Stop stops the module; the form is built all the same
        ran = localInterpretatorUTF8::textExec(state, form->moduleText, moduleContext);
    }
    QApplication::restoreOverrideCursor();
    std::cout << (ran ? "Выполнил!!!" : "НЕ Выполнил!!!") << std::endl;
    // Model order is also stacking order: where two widgets overlap, the later record lies on top.
    for (const localFormMetadata::widget_t* record : form->widgets) {
        if (record->widgetType == localFormMetadata::typeEdit)
            editBuild(*record);
        else
            elementBuild(*record);
    }
    resize(form->formSizeGet());
    varsRefresh();
    update();
}

// An Edit: its variable made when missing (0 for "Число", else ""), a new sheet for a
// "Табличный документ" that holds none, then the bound field.
void localForm::editBuild(const localFormMetadata::widget_t& given)
{
    const localFormMetadata::widget_t* record = &given;
    const std::u16string& name = record->identifier;
    // A variable that already exists, for instance from a parameter or the module, keeps its
    // value. Otherwise a "Число" field starts at 0 and a field of another type at the empty
    // string.
    if (moduleContext->varGetPointerOrNULL(name) == nullptr) {
        moduleContext->varSetValueWStr(name, u"");
        if (record->type == u"Число") moduleContext->varSetValueNum(name, 0);
    }
    localClassDeclaration* sheetClass = localSxl::getClassDeclaration();
    if (record->type == sheetClass->namePresentation) {
        // The lookup cannot give null here, because a missing variable was made just above. A new
        // sheet replaces the value if it is no object, an object of another class, or an object
        // that yields no sheet.
        localValueDescription* value = moduleContext->varGetPointerOrNULL(name)->value;
        if (value->type != localValueDescription::typeObject || value->objectClass != sheetClass ||
            localSxl::fromObject(value->object) == nullptr)
            (new localSxl(moduleContext))->valueSet(*value);
    }
    localVclWidgetEdit* field = editWidgetAdd(name, moduleContext);
    // The field is created without a parent. Joining the form here lets varsRefresh and paintEvent
    // find it and the destructor delete it, and makes the geometry relative to the form.
    field->setParent(this);
    field->setGeometry(record->x, record->y, record->w, record->h);
}

void localForm::elementBuild(const localFormMetadata::widget_t& given)
{
    const localFormMetadata::widget_t* record = &given;
    auto* element = new localFormLayoutDesignerElementWidget(this, record->widgetType, record->x, record->y,
                                                             record->w, record->h);
    connect(element, &localFormLayoutDesignerElementWidget::varValueChanged, this, &localForm::valueModifiedSlot);
    // A table takes its layout from the record's details and returns before the mode, context and
    // identifier are set. The cast relies on the element widget having made a localVclGrid200123
    // for this type.
    if (record->widgetType == localFormMetadata::typeTable) {
        static_cast<localVclGrid200123*>(element->innerWidget)->layoutReconfigureByJson(record->details);
        return;
    }
    element->mode = localFormLayoutDesignerElementWidget::modeRunning;
    element->context = moduleContext;
    // This only schedules a repaint, so the identifier and properties set below are in place when
    // it is painted.
    element->update();
    element->identifier = record->identifier;
    element->flaggedPropertiesSet(*record); // an unknown type carries 0x1 only
}

localVclWidgetEdit* localForm::editWidgetAdd(const std::u16string& identifier, localContextUTF8* context)
{
    auto* field = new localVclWidgetEdit(identifier, context);
    connect(field, &localVclWidgetEdit::varValueChanged, this, &localForm::valueModifiedSlot);
    return field;
}

// Returns true whether or not a procedure was found or its run succeeded. The Russian name is
// accepted at any depth, while the English one counts only at depth 0, the module's own context.
bool localForm::eventFormAfterCreate()
{
    int depth = 0;
    std::u16string name = u"СОБЫТИЕФОРМАПРИОТКРЫТИИ";
    if (moduleContext->funcGetPointerByNameInUpperCase(name, depth) == nullptr) {
        name = u"EVENTFORMAFTERCREATE";
        if (moduleContext->funcGetPointerByNameInUpperCase(name, depth) == nullptr || depth != 0) return true;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    localReturnStateType state = localReturnStateOk;
    std::vector<localValueDescription*> arguments;
    localValueDescription* result = nullptr;
    {
        localProgramRun running;
        moduleContext->funcExecByNameInUpperCase(state, name, &arguments, result);
    }
    // The result stays null if the call produced none; otherwise its link is released here.
    if (result != nullptr) result->linkCounterDec();
    QApplication::restoreOverrideCursor();
    return true;
}

// The engine token is held until the question is answered. Any answer other than Yes keeps the
// window open.
bool localForm::closeEventBefor()
{
    localEngineToken::tryHolder engine; // no module context may end beside a debugged program
    if (!engine.taken) return false;
    return localDialogSeam::question({u"localForm::closeEventBefor()",
                                      u16(QT_TRANSLATE_NOOP("localDialogSeam", "Закрыть форму"))},
                                     u"Close?",
                                     localDialogSeam::answerYes | localDialogSeam::answerNo,
                                     localDialogSeam::answerNone) == localDialogSeam::answerYes;
}

// The flag keeps the prefix from piling up: "Orders" becomes "[!]Orders" at the first change and
// stays so at the next.
void localForm::modifiedMark()
{
    if (modified) return;
    modified = true;
    QWidget* shown = localUnsavedWork::frameOf(this); // the sub-window, not the MDI program's window
    shown->setWindowTitle(QStringLiteral("[!]") + shown->windowTitle());
}

void localForm::varsRefresh()
{
    for (localVclWidgetEdit* field : findChildren<localVclWidgetEdit*>()) {
        field->varRead();
        field->update();
    }
    for (localFormLayoutDesignerElementWidget* element : findChildren<localFormLayoutDesignerElementWidget*>())
        element->update();
}

// One change refreshes everything, since other fields and expressions may use the same variable.
// If the engine token is not free, the form is neither marked nor refreshed.
void localForm::valueModifiedSlot()
{
    localEngineToken::tryHolder engine;
    if (!engine.taken) return;
    modifiedMark();
    varsRefresh();
}

void localForm::userSettingsReadSlot() { localFormTrace("", "userSettingsReadSlot", __LINE__); }

void localForm::userSettingsSaveSlot()
{
    localFormTrace("", "userSettingsSaveSlot", __LINE__);
    localDialogFormSettingsSave* dialog = new localDialogFormSettingsSave(this);
    localDialogSeam::exec(dialog, u16(QT_TRANSLATE_NOOP("localDialogSeam", "Настройки формы")));
    delete dialog;
}

bool localForm::eventFilter(QObject*, QEvent*) { return false; }

// Focus landing on the form itself is passed forward to the next child that accepts it.
void localForm::focusInEvent(QFocusEvent*) { focusNextPrevChild(true); }

// Fields are read again at each repaint of the form, so a variable changed by script code also
// reaches them without a call to varsRefresh.
void localForm::paintEvent(QPaintEvent* event)
{
    for (localVclWidgetEdit* field : findChildren<localVclWidgetEdit*>()) field->varRead();
    QWidget::paintEvent(event);
}

bool localForm::focusNextPrevChild(bool next) { return QWidget::focusNextPrevChild(next); }
