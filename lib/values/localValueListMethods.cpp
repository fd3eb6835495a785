// Value list: the VALUELIST class declaration and its method table (script methods, argument
// checks, return states 16, 27, 29, 31, 33, 7 and 32 for a list the JSON writer refuses).
#include "values/classMethodArgs.h"
#include "values/localClassDeclaration.h"
#include "values/localClassMethodTable.h"
#include "values/localMemoryManager.h"
#include "values/localValueList.h"

#include <cstddef>
#include <type_traits>

static_assert(std::is_standard_layout<localValueList>::value, "the link count is found by its offset");

using namespace localClassMethodArgs;

namespace {

typedef std::vector<localValueDescription*> argsType;

// A method on an existing list; result already holds a slot with the number 0.
typedef bool (*listMethod_t)(localReturnStateType& state, localValueList* list, argsType& args,
                             localValueDescription* result);

bool inRange(unsigned index, const localValueList* list) { return index >= 1 && index <= list->size(); }

bool listToString(localReturnStateType& state, localValueList* list, argsType& args, localValueDescription* result)
{
    if (!args.empty()) return fail(state, localReturnStateArgCount);
    result->setValString(list->toString());
    return true;
}

bool listClear(localReturnStateType& state, localValueList* list, argsType& args, localValueDescription* result)
{
    if (!args.empty()) return fail(state, localReturnStateArgCount);
    list->clear();
    result->setVal(1);
    return true;
}

// SHOW([title])
bool listShow(localReturnStateType& state, localValueList* list, argsType& args, localValueDescription* result)
{
    const std::size_t argc = args.size();
    if (argc > 1) return fail(state, localReturnStateArgCount);
    if (argc == 1 && !isString(args[0])) return fail(state, localReturnStateArgType);
    if (!list->show(argc == 1 ? args[0]->wStr : std::u16string()))
        return fail(state, localReturnStateGuiOnly); // the browse window needs the widget set
    result->setVal(1);
    return true;
}

// ROWCHOOSE([title [, start row]])
bool listRowChoose(localReturnStateType& state, localValueList* list, argsType& args, localValueDescription* result)
{
    const std::size_t argc = args.size();
    if (argc > 2) return fail(state, localReturnStateArgCount);
    std::u16string title;
    unsigned startRow = 1;
    if (argc >= 1) {
        if (!isString(args[0])) return fail(state, localReturnStateArgType);
        title = args[0]->wStr;
    }
    if (argc == 2) {
        if (!indexArg(state, args[1], startRow)) return false;
        if (startRow > list->size()) return fail(state, localReturnStateOutOfRange);
    }
    result->setVal(static_cast<double>(list->rowNumberChoose(title, startRow)));
    return true;
}

bool listSize(localReturnStateType& state, localValueList* list, argsType& args, localValueDescription* result)
{
    if (!args.empty()) return fail(state, localReturnStateArgCount);
    result->setVal(static_cast<double>(list->size()));
    return true;
}

bool listToJson(localReturnStateType& state, localValueList* list, argsType& args, localValueDescription* result)
{
    if (!args.empty()) return fail(state, localReturnStateArgCount);
    std::u16string text;
    if (!list->toJson(state, text)) return false;
    result->setValString(text);
    return true;
}

// VALUEADD(value [, presentation]): the presentation is read only when exactly two are given.
bool listValueAdd(localReturnStateType& state, localValueList* list, argsType& args, localValueDescription* result)
{
    const std::size_t argc = args.size();
    if (argc < 1) return fail(state, localReturnStateArgCount);
    if (argc == 2 && !isString(args[1])) return fail(state, localReturnStateArgType);
    list->valueAdd(args[0], argc == 2 ? args[1]->wStr : std::u16string());
    result->setVal(static_cast<double>(list->size()));
    return true;
}

bool listValueGet(localReturnStateType& state, localValueList* list, argsType& args, localValueDescription* result)
{
    unsigned n = 0;
    if (args.size() != 1) return fail(state, localReturnStateArgCount);
    if (!indexArgInRange(state, args[0], list->size(), n)) return false;
    list->elements[n - 1].valueCopyTo(*result);
    return true;
}

// The first element of that presentation, or "" when there is none.
bool listValueGetByPresentation(localReturnStateType& state, localValueList* list, argsType& args,
                                localValueDescription* result)
{
    if (args.size() != 1) return fail(state, localReturnStateArgCount);
    if (!isString(args[0])) return fail(state, localReturnStateArgType);
    if (const unsigned n = list->rowNumberGetByPresentation(args[0]->wStr))
        list->elements[n - 1].valueCopyTo(*result);
    else
        result->setValString(u"");
    return true;
}

// VALUEINSERT(position, value [, presentation])
bool listValueInsert(localReturnStateType& state, localValueList* list, argsType& args, localValueDescription* result)
{
    unsigned n = 0;
    const std::size_t argc = args.size();
    if (argc != 2 && argc != 3) return fail(state, localReturnStateArgCount);
    if (!isNumber(args[0]) || (argc == 3 && !isString(args[2]))) return fail(state, localReturnStateArgType);
    if (!indexArgInRange(state, args[0], list->size(), n)) return false;
    list->valueInsert(n, args[1], argc == 3 ? args[2]->wStr : std::u16string());
    result->setVal(static_cast<double>(list->size()));
    return true;
}

bool listValuePresentationGet(localReturnStateType& state, localValueList* list, argsType& args,
                              localValueDescription* result)
{
    unsigned n = 0;
    if (args.size() != 1) return fail(state, localReturnStateArgCount);
    if (!indexArgInRange(state, args[0], list->size(), n)) return false;
    result->setValString(list->valueGetPresentation(n));
    return true;
}

bool listValueRemove(localReturnStateType& state, localValueList* list, argsType& args, localValueDescription* result)
{
    unsigned n = 0;
    if (args.size() != 1) return fail(state, localReturnStateArgCount);
    if (!indexArgInRange(state, args[0], list->size(), n)) return false;
    list->valueRemove(n);
    result->setVal(1);
    return true;
}

// VALUESET(n, value): an element number out of range is reported in the result, the call succeeds.
bool listValueSet(localReturnStateType& state, localValueList* list, argsType& args, localValueDescription* result)
{
    unsigned n = 0;
    if (args.size() != 2) return fail(state, localReturnStateArgCount);
    if (!indexArg(state, args[0], n)) return false;
    if (!inRange(n, list)) {
        result->setValBool(false);
        return true;
    }
    list->elements[n - 1].valueSet(args[1]);
    result->setValBool(true);
    return true;
}

// VALUESETBYPRESENTATION(value, presentation)
bool listValueSetByPresentation(localReturnStateType& state, localValueList* list, argsType& args,
                                localValueDescription* result)
{
    if (args.size() != 2) return fail(state, localReturnStateArgCount);
    if (!isString(args[1])) return fail(state, localReturnStateArgType);
    result->setVal(static_cast<double>(list->valueSetByPresentation(args[0], args[1]->wStr)));
    return true;
}

// VALUESETPRESENTATION(n, presentation): out of range as in VALUESET.
bool listValueSetPresentation(localReturnStateType& state, localValueList* list, argsType& args,
                              localValueDescription* result)
{
    unsigned n = 0;
    if (args.size() != 2) return fail(state, localReturnStateArgCount);
    if (!isNumber(args[0]) || !isString(args[1])) return fail(state, localReturnStateArgType);
    if (!indexArg(state, args[0], n)) return false;
    if (!inRange(n, list)) {
        result->setValBool(false);
        return true;
    }
    list->valuePresentationSet(n, args[1]->wStr);
    result->setValBool(true);
    return true;
}

// The members after "" and "~", in their declared order.
const localClassMethodTable<listMethod_t>& listMethods()
{
    static const localClassMethodTable<listMethod_t> table{
        {u"TOSTRING", nullptr, listToString},
        {u"CLEAR", u"ОЧИСТИТЬ", listClear},
        {u"ROWCHOOSE", u"РЯДВЫБРАТЬ", listRowChoose},
        {u"SHOW", u"ПОКАЗАТЬ", listShow},
        {u"SIZE", u"КОЛИЧЕСТВО", listSize},
        {u"TOJSON", nullptr, listToJson},
        {u"VALUEADD", u"ЗНАЧЕНИЕДОБАВИТЬ", listValueAdd},
        {u"VALUEGET", u"ЗНАЧЕНИЕПОЛУЧИТЬ", listValueGet},
        {u"VALUEGETBYPRESENTATION", u"ЗНАЧЕНИЕПОЛУЧИТЬПОПРЕДСТАВЛЕНИЮ", listValueGetByPresentation},
        {u"VALUEINSERT", u"ЗНАЧЕНИЕВСТАВИТЬ", listValueInsert},
        {u"VALUEPRESENTATIONGET", u"ЗНАЧЕНИЕПРЕДСТАВЛЕНИЕПОЛУЧИТЬ", listValuePresentationGet},
        {u"VALUEREMOVE", u"ЗНАЧЕНИЕУДАЛИТЬ", listValueRemove},
        {u"VALUESET", u"ЗНАЧЕНИЕУСТАНОВИТЬ", listValueSet},
        {u"VALUESETBYPRESENTATION", u"ЗНАЧЕНИЕУСТАНОВИТЬПОПРЕДСТАВЛЕНИЮ", listValueSetByPresentation},
        {u"VALUESETPRESENTATION", u"ЗНАЧЕНИЕУСТАНОВИТЬПРЕДСТАВЛЕНИЕ", listValueSetPresentation},
    };
    return table;
}

// The methods that only read their arguments and the list (or add to it) and call no
// script code (methodDirectInPlace; method is where a function is kept).
bool methodReadsOnly(const void* method)
{
    const listMethod_t run = *static_cast<const listMethod_t*>(method);
    return run == listSize || run == listValueAdd || run == listValueGet;
}

} // namespace

localClassDeclaration* localValueList::getClassDeclaration()
{
    if (classDeclaration) return classDeclaration;
    localClassDeclaration* d = new localClassDeclaration;
    d->nameLat = u"VALUELIST";
    d->nameRus = u"СПИСОКЗНАЧЕНИЙ";
    d->description = u"класс СписокЗначений";
    d->linkCounterFunction = classImplementationLinkCounterFunction;
    d->linkCounterOffset = offsetof(localValueList, linkCounter);
    d->methodDirectFor = classImplementationMethodFunction;
    d->methodDirectFind = [](const std::u16string& name) -> const void* { return listMethods().findKept(name); };
    d->methodDirectRun = [](const void* method, localReturnStateType& state, localContextUTF8*, void* object,
                            argsType& args, localValueDescription* result) {
        return (*static_cast<const listMethod_t*>(method))(state, static_cast<localValueList*>(object), args, result);
    };
    d->methodDirectInPlace = [](const void* method) { return methodReadsOnly(method); };
    d->memberAdd(u"", classImplementationMethodFunction);
    d->memberAdd(u"~", classImplementationMethodFunction);
    listMethods().membersAdd(d, classImplementationMethodFunction);
    classDeclaration = localClassDeclaration::keepForProcess(d, &classDeclaration);
    return classDeclaration;
}

// Contract of every class method function: the result is null on entry and receives a
// pool slot, also on failure; "" without object creates a list, "~" deletes it.
bool localValueList::classImplementationMethodFunction(localReturnStateType& state, localContextUTF8*, void*& object,
                                                       std::u16string name, argsType* args,
                                                       localValueDescription*& result)
{
    localMemoryManager::resultSlotTake(result, u"localValueList::classImplementationMethodFunction");
    state = localReturnStateOk;
    if (!object) {
        if (!name.empty()) return fail(state, localReturnStateStaticCall);
        result->setVal(new localValueList, getClassDeclaration());
        return true;
    }
    localValueList* list = static_cast<localValueList*>(object);
    if (name == u"~") {
        delete list;
        return true;
    }
    if (!args) return fail(state, localReturnStateCodeError);
    const listMethod_t run = listMethods().find(name);
    if (run == nullptr) return fail(state, localReturnStateMethodUnknown);
    return run(state, list, *args, result);
}
