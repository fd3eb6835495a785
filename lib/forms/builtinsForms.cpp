// FORMOPEN / ФОРМАОТКРЫТЬ: a form file opened as a running form in a window of its own.
#include "forms/builtinsForms.h"

#include <iostream>
#include <memory>

#include "base/localStd.h"
#include "base/localString.h"
#include "engine/builtins/builtins.h"
#include "forms/localForm.h"
#include "forms/localFormMetadata.h"
#include "values/localValueList.h"
#include "widgets/localVCL.h"

using namespace localBuiltins;

namespace {

using argsType = std::vector<localValueDescription*>;

// FORMOPEN (path, [parameters]): 23 for a missing file; a file that is no readable form is
// printed with the reason and fails with 28, opening nothing. The parameters count only as a
// value list. The form is shown, not modal; the number 1.
bool formOpen(localReturnStateType& state, localContextUTF8*, void*&, std::u16string, argsType* args,
              localValueDescription*& result)
{
    if (!argCountIs(state, args, 1, 2) || !argTypeIs(state, args, 0, localValueDescription::typeString)) return false;
    const std::u16string path = localString::trimL((*args)[0]->wStr);
    if (!localStd::fileExist(path)) {
        state = localReturnStateFileNotFound;
        return false;
    }
    const std::unique_ptr<localFormMetadata> form(new localFormMetadata(path));
    if (!form->failure.empty()) {
        std::cout << u8(path) << ": " << u8(form->failure) << std::endl;
        state = localReturnStateObjectCreate;
        return false;
    }
    localValueList* parameters = args->size() == 2 ? (*args)[1]->valueListGet() : nullptr;
    localVCL::showWidgetTitled(new localForm(form.get(), parameters), u"classImplementationMethodFunction", false);
    result->setVal(1);
    return true;
}

} // namespace

void builtinsRegisterForms(localBuiltinTable& table) { table.add(u"FORMOPEN", u"ФОРМАОТКРЫТЬ", formOpen); }
