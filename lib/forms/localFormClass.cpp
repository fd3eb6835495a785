// The script class FORM (ФОРМА) of running forms: never registered; its members are entered
// as script functions of each form's module context, and a call finds its form as the
// creator of the calling context or of its nearest parent with one.
#include <set>
#include <sstream>

#include "base/localString.h"
#include "engine/localContextUTF8.h"
#include "forms/localForm.h"
#include "forms/localFormLayoutDesignerElementWidget.h"
#include "forms/localFormTrace.h"
#include "values/localClassDeclaration.h"
#include "values/localMemoryManager.h"
#include "values/localScriptClass.h"
#include "values/localValueDescription.h"

namespace {

using call_t = localScriptClassBase<localForm>::call_t;
using method_t = localScriptClassBase<localForm>::method_t;

// "Форма adr [0x...]".
bool toString(call_t& c)
{
    if (!c.argsCount(0, 0)) return false;
    std::ostringstream address;
    address << static_cast<const void*>(&c.self);
    c.result->setValString(u"Форма adr [" + localString::stdStringMultibyteToStdWstring(address.str()) + u"]");
    return true;
}

// Re-reads the fields and schedules repaints; made while an element evaluates its formula
// for painting it only answers 0 (painting must not schedule painting again).
bool refresh(call_t& c)
{
    if (!c.argsCount(0, 0)) return false;
    if (!localFormLayoutDesignerElementWidget::paintEvaluating()) c.self.varsRefresh();
    c.result->setVal(0.0);
    return true;
}

// The members in the declaration's order; СТРОКА is reached by name only: as a member it
// would hide the built-in СТРОКА in every form module.
const localClassMethodTable<method_t>& formMethods()
{
    static const localClassMethodTable<method_t> table{
        {u"TOSTRING", u"СТРОКА", toString, false},
        {u"REFRESH", u"ОБНОВИТЬ", refresh},
    };
    return table;
}

std::set<const localForm*>& formsLive()
{
    static std::set<const localForm*> live;
    return live;
}

} // namespace

void localForm::liveSet(bool live)
{
    if (live)
        formsLive().insert(this);
    else
        formsLive().erase(this);
}

localForm* localForm::fromContext(localContextUTF8* context)
{
    for (; context != nullptr; context = context->parent)
        if (void* creator = context->creator())
            return formsLive().count(static_cast<const localForm*>(creator)) != 0 ? static_cast<localForm*>(creator)
                                                                                  : nullptr;
    return nullptr;
}

namespace {

// Forms count their links; a call finds its form through the calling context.
struct formClass : localScriptClassBase<localForm> {
    static constexpr const char16_t* nameLat = u"FORM";
    static constexpr const char16_t* nameRus = u"ФОРМА";
    static constexpr const char16_t* description = u"класс Форма";
    static constexpr const char16_t* slotOwner = u"localForm::classImplementationMethodFunction";
    static constexpr bool counted = true;
    static constexpr bool catchAll = true;
    static constexpr bool guiThreadOnly = true; // forms are widgets
    static constexpr classImplementationAttribGetFunction_t attribGet = localForm::classImplementationAttribGetFunction;
    static const table_t& methods() { return formMethods(); }
    static localForm* resolve(localReturnStateType& state, localContextUTF8* context, void*)
    {
        localForm* form = localForm::fromContext(context);
        if (form == nullptr) {
            localFormTrace("Can not determine the FORM object!", "classImplementationMethodFunction", __LINE__);
            state = localReturnStateCodeError;
        }
        return form;
    }
    static bool release(call_t& call)
    {
        call.self.deleteLater(); // the call may come from one of its own buttons
        return true;
    }
    static bool construct(localReturnStateType&, localContextUTF8*, localValueDescription*)
    {
        localFormTrace(" localForm::classImplementationMethodFunction() CONSTRUNCTOR not AVAILABLE!",
                       "classImplementationMethodFunction", __LINE__);
        return false;
    }
};

} // namespace

localClassDeclaration* localForm::getClassDeclaration() { return localScriptClass<formClass>::declaration(); }

const classImplementationMethodFunction_t localForm::classImplementationMethodFunction =
    localScriptClass<formClass>::methodFunction;
const classImplementationLinkCounterFunction_t localForm::classImplementationLinkCounterFunction =
    localScriptClass<formClass>::linkCounter;

bool localForm::classImplementationAttribGetFunction(localReturnStateType& state, localContextUTF8*,
                                                     void const*& object, const std::u16string& name,
                                                     localValueDescription*& result)
{
    localMemoryManager::resultSlotTake(result, u"localForm::classImplementationMethodFunction");
    state = localReturnStateOk;
    const auto* form = static_cast<const localForm*>(object);
    localVariableDescription* variable =
        form != nullptr && formsLive().count(form) != 0 ? form->moduleContext->varGetPointerOrNULL(name) : nullptr;
    if (variable == nullptr) {
        state = localReturnStateAttrUnknown;
        return false;
    }
    result->setVal(variable->value);
    return true;
}
