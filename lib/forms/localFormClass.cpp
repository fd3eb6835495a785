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
#include "values/localClassMethodTable.h"
#include "values/localMemoryManager.h"
#include "values/localValueDescription.h"

namespace {

typedef std::vector<localValueDescription*> args_t;
typedef bool (*method_t)(localReturnStateType& state, localForm& form, const args_t& args,
                         localValueDescription* result);

bool noArguments(localReturnStateType& state, const args_t& args)
{
    if (args.empty()) return true;
    state = localReturnStateArgCount;
    return false;
}

// "Форма adr [0x...]".
bool toString(localReturnStateType& state, localForm& form, const args_t& args, localValueDescription* result)
{
    if (!noArguments(state, args)) return false;
    std::ostringstream address;
    address << static_cast<const void*>(&form);
    result->setValString(u"Форма adr [" + localString::stdStringMultibyteToStdWstring(address.str()) + u"]");
    return true;
}

// Re-reads the fields and schedules repaints; made while an element evaluates its formula
// for painting it only answers 0 (painting must not schedule painting again).
bool refresh(localReturnStateType& state, localForm& form, const args_t& args, localValueDescription* result)
{
    if (!noArguments(state, args)) return false;
    if (!localFormLayoutDesignerElementWidget::paintEvaluating()) form.varsRefresh();
    result->setVal(0.0);
    return true;
}

// The members in the declaration's order; СТРОКА is reached by name only: as a member it
// would hide the built-in СТРОКА in every form module.
const localClassMethodTable<method_t>& methods()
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

localClassDeclaration* localForm::getClassDeclaration()
{
    static localClassDeclaration* declaration = nullptr;
    if (declaration != nullptr) return declaration;
    localClassDeclaration* d = new localClassDeclaration;
    d->nameLat = u"FORM";
    d->nameRus = u"ФОРМА";
    d->description = u"класс Форма";
    d->linkCounterFunction = classImplementationLinkCounterFunction;
    d->methodFunction = classImplementationMethodFunction;
    d->attribGetFunction = classImplementationAttribGetFunction;
    d->guiThreadOnly = true; // forms are widgets
    d->memberAdd(u"", classImplementationMethodFunction);
    d->memberAdd(u"~", classImplementationMethodFunction);
    methods().membersAdd(d, classImplementationMethodFunction);
    declaration = localClassDeclaration::keepForProcess(d, &declaration);
    return declaration;
}

bool localForm::classImplementationMethodFunction(localReturnStateType& state, localContextUTF8* context,
                                                  void*& object, std::u16string name, args_t* args,
                                                  localValueDescription*& result)
{
    localMemoryManager::resultSlotTake(result, u"localForm::classImplementationMethodFunction");
    state = localReturnStateOk;
    if (object == nullptr) {
        if (!name.empty()) {
            state = localReturnStateStaticCall;
            return false;
        }
        localFormTrace(" localForm::classImplementationMethodFunction() CONSTRUNCTOR not AVAILABLE!",
                       "classImplementationMethodFunction", __LINE__);
        return false;
    }
    localForm* form = args != nullptr ? fromContext(context) : nullptr;
    if (form == nullptr) {
        if (args != nullptr)
            localFormTrace("Can not determine the FORM object!", "classImplementationMethodFunction", __LINE__);
        state = localReturnStateCodeError;
        return false;
    }
    if (name == u"~") {
        form->deleteLater(); // the call may come from one of its own buttons
        return true;
    }
    const method_t method = methods().find(name);
    if (method == nullptr) {
        state = localReturnStateMethodUnknown;
        return false;
    }
    return method(state, *form, *args, result);
}

bool localForm::classImplementationAttribGetFunction(localReturnStateType& state, localContextUTF8*,
                                                     void const*& object, std::u16string name,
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

int localForm::classImplementationLinkCounterFunction(void*& object, int delta)
{
    localForm* form = static_cast<localForm*>(object);
    form->linkCounter += static_cast<std::uint32_t>(delta);
    return static_cast<int>(form->linkCounter);
}
