// FORMOPEN / ФОРМАОТКРЫТЬ: a form file opened as a running form in a window of its own;
// FORMEDIT / ФОРМАРЕДАКТИРОВАТЬ: a form file opened in the form constructor window.
#include "forms/builtinsForms.h"

#include <QFileInfo>
#include <iostream>
#include <memory>

#include "base/localStd.h"
#include "base/localString.h"
#include "engine/builtins/builtins.h"
#include "forms/localForm.h"
#include "forms/localFormConstructor.h"
#include "forms/localFormLayoutDesignerElementWidget.h"
#include "forms/localFormMetadata.h"
#include "values/localValueList.h"
#include "widgets/localVCL.h"

using namespace localBuiltins;

namespace {

using argsType = std::vector<localValueDescription*>;

// The form file named by the first argument (leading blanks cut), read whole: null with
// state 23 when no file is there, null with state 28 when it is no readable form (the file
// and the reason printed). Also null with state 28 while a formula is evaluated for painting
// (noted, nothing printed: the element reports it) and while forms are being built inside
// one another localForm::buildDepthLimit deep (printed): no chain of forms grows unbounded.
std::unique_ptr<localFormMetadata> formFileRead(localReturnStateType& state, const argsType* args, std::u16string& path)
{
    if (localFormLayoutDesignerElementWidget::paintEvaluating()) {
        localFormLayoutDesignerElementWidget::paintRefusalNote();
        state = localReturnStateObjectCreate;
        return nullptr;
    }
    if (localForm::buildDepth >= localForm::buildDepthLimit) {
        std::cout << "Формы открываются одна внутри другой глубже " << localForm::buildDepthLimit
                  << " уровней: форма не открыта" << std::endl;
        state = localReturnStateObjectCreate;
        return nullptr;
    }
    path = localString::trimL((*args)[0]->wStr);
    if (!localStd::fileExist(path)) {
        state = localReturnStateFileNotFound;
        return nullptr;
    }
    std::unique_ptr<localFormMetadata> form(new localFormMetadata(path));
    if (!form->failure.empty()) {
        std::cout << u8(path) << ": " << u8(form->failure) << std::endl;
        state = localReturnStateObjectCreate;
        return nullptr;
    }
    return form;
}

// FORMOPEN (path, [parameters]): the form read (23, 28); the parameters count only as a
// value list. The form is shown, not modal, titled with its Name (the file's name without
// folder and extension when it has none); the number 1.
bool formOpen(localReturnStateType& state, localContextUTF8*, void*&, const std::u16string&, argsType* args,
              localValueDescription*& result)
{
    if (!argCountIs(state, args, 1, 2) || !argTypeIs(state, args, 0, localValueDescription::typeString)) return false;
    std::u16string path;
    const std::unique_ptr<localFormMetadata> form = formFileRead(state, args, path);
    if (!form) return false;
    localValueList* parameters = args->size() == 2 ? (*args)[1]->valueListGet() : nullptr;
    const std::u16string title = form->name.empty()
                                     ? QFileInfo(QString::fromStdU16String(path)).completeBaseName().toStdU16String()
                                     : form->name;
    localVCL::showWidgetTitled(new localForm(form.get(), parameters), title, false);
    result->setVal(1);
    return true;
}

// FORMEDIT (path): exactly one string; the form read (23, 28) before any window is made,
// then shown in a new constructor window titled with the file's name, not modal; the number 1.
bool formEdit(localReturnStateType& state, localContextUTF8*, void*&, const std::u16string&, argsType* args,
              localValueDescription*& result)
{
    if (!stringArgsAre(state, args, 1, 1)) return false;
    std::u16string path;
    const std::unique_ptr<localFormMetadata> form = formFileRead(state, args, path);
    if (!form) return false;
    localFormConstructor* constructor = new localFormConstructor();
    constructor->formModelShow(form.get(), path);
    localVCL::showWidgetTitled(constructor, constructor->titleGet().toStdU16String(), false);
    result->setVal(1);
    return true;
}

} // namespace

void builtinsRegisterForms(localBuiltinTable& table)
{
    table.add(u"FORMOPEN", u"ФОРМАОТКРЫТЬ", formOpen, 1, 2);
    table.add(u"FORMEDIT", u"ФОРМАРЕДАКТИРОВАТЬ", formEdit, 1, 1);
}
