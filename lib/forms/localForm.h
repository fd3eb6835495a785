// localForm: a running form: a form file brought to life in a window, with its script module
// run in a context of its own, edit fields bound to script variables, labels and pictures
// showing expressions and buttons running statements. GUI thread.
#pragma once
#include <QWidget>
#include <cstdint>
#include <string>
#include <vector>

#include "base/localReturnStateType.h"
#include "forms/localFormMetadata.h"
#include "values/localClassDeclaration.h"

class QAction;
class QDomDocument;
class localContextUTF8;
class localValueDescription;
class localValueList;
class localVclWidgetEdit;

class localForm : public QWidget {
    Q_OBJECT
public:
    QAction* settingsSaveAct = nullptr;
    QAction* settingsReadAct = nullptr;
    // Forms whose module or opening procedure is running, one inside another; FORMOPEN and
    // FORMEDIT open none at buildDepthLimit.
    static int buildDepth;
    static constexpr int buildDepthLimit = 16;
    localContextUTF8* moduleContext = nullptr; // owned: a child of the global context
    bool modified = false;
    std::uint32_t linkCounter = 0;

    // From a form file (an unreadable one gives the empty model), a model or a parsed
    // document, with the parameters (may be null): init, formBuild, eventFormAfterCreate.
    localForm(const std::u16string& fileName, localValueList* parameters);
    localForm(localFormMetadata* form, localValueList* parameters);
    localForm(const QDomDocument& document, localValueList* parameters);
    ~localForm() override;

    // The module context, the parameters as its variables, the two settings actions.
    void init(localValueList* parameters);
    // Each element's presentation as a variable of the module context holding its value.
    bool initParameters(localValueList* parameters);
    // Runs the module, then builds the elements and edit fields in model order.
    void formBuild(localFormMetadata* form);
    // A new edit field bound to identifier in context, its changes reaching this form.
    virtual localVclWidgetEdit* editWidgetAdd(const std::u16string& identifier, localContextUTF8* context);
    // Runs СОБЫТИЕФОРМАПРИОТКРЫТИИ (module or global) or EVENTFORMAFTERCREATE (module only).
    virtual bool eventFormAfterCreate();
    // Asks "Close?"; true lets the window close. While a debugged program runs, false unasked.
    Q_INVOKABLE bool closeEventBefor();
    // Marks the window the user sees around the form (its sub-window, else its own window)
    // "[!]" once: at the first change of a bound value.
    void modifiedMark();
    // Re-reads every edit field and schedules repaints of the fields and elements.
    void varsRefresh();

    // FORM (localFormClass.cpp): never registered; its members become functions of the
    // module context.
    static localClassDeclaration* getClassDeclaration();
    static const classImplementationMethodFunction_t classImplementationMethodFunction;
    static bool classImplementationAttribGetFunction(localReturnStateType& state, localContextUTF8* context,
                                                     void const*& object, const std::u16string& name,
                                                     localValueDescription*& result);
    static const classImplementationLinkCounterFunction_t classImplementationLinkCounterFunction;
    // The live form that created the context or its nearest parent with a creator, or null.
    static localForm* fromContext(localContextUTF8* context);

public slots:
    void valueModifiedSlot();
    void userSettingsReadSlot();
    void userSettingsSaveSlot();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void liveSet(bool live);
    void construct(localFormMetadata* form, localValueList* parameters);
    void editBuild(const localFormMetadata::widget_t& record);
    void elementBuild(const localFormMetadata::widget_t& record);
};
