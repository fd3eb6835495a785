// Value list: the VALUELIST method dispatcher (script methods, argument checks,
// return states 16, 27, 29, 31, 33, 7 and 32 for a list the JSON writer refuses).
#include "base/localStd.h"
#include "base/localString.h"
#include "values/classMethodArgs.h"
#include "values/localClassDeclaration.h"
#include "values/localMemoryManager.h"
#include "values/localValueList.h"
#include <iostream>

using namespace localClassMethodArgs;

namespace {

typedef std::vector<localValueDescription*> argsType;

bool inRange(unsigned index, const localValueList* list) { return index >= 1 && index <= list->size(); }

// The methods of an existing list; result already holds a slot with the number 0.
bool listMethodRun(localReturnStateType& state, localValueList* list, const std::u16string& name, argsType& args,
                   localValueDescription* result)
{
    const std::size_t argc = args.size();
    if (nameIs(name, u"TOSTRING")) {
        if (argc != 0) return fail(state, localReturnStateArgCount);
        result->setValString(list->toString());
        return true;
    }
    if (nameIs(name, u"CLEAR", u"ОЧИСТИТЬ")) {
        if (argc != 0) return fail(state, localReturnStateArgCount);
        list->clear();
        result->setVal(1);
        return true;
    }
    if (nameIs(name, u"SHOW", u"ПОКАЗАТЬ")) {
        if (argc > 1) return fail(state, localReturnStateArgCount);
        if (argc == 1 && !isString(args[0])) return fail(state, localReturnStateArgType);
        if (!list->show(argc == 1 ? args[0]->wStr : std::u16string()))
            return fail(state, localReturnStateGuiOnly); // the browse window needs the widget set
        result->setVal(1);
        return true;
    }
    if (nameIs(name, u"ROWCHOOSE", u"РЯДВЫБРАТЬ")) {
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
    if (nameIs(name, u"SIZE", u"КОЛИЧЕСТВО")) {
        if (argc != 0) return fail(state, localReturnStateArgCount);
        result->setVal(static_cast<double>(list->size()));
        return true;
    }
    if (nameIs(name, u"TOJSON")) {
        if (argc != 0) return fail(state, localReturnStateArgCount);
        std::u16string text;
        if (!list->toJson(state, text)) return false;
        result->setValString(text);
        return true;
    }
    if (nameIs(name, u"VALUEADD", u"ЗНАЧЕНИЕДОБАВИТЬ")) {
        if (argc < 1) return fail(state, localReturnStateArgCount);
        std::u16string presentation;
        if (argc == 2) {
            if (!isString(args[1])) return fail(state, localReturnStateArgType);
            presentation = args[1]->wStr;
        }
        list->valueAdd(args[0], presentation);
        result->setVal(static_cast<double>(list->size()));
        return true;
    }
    if (nameIs(name, u"VALUEGET", u"ЗНАЧЕНИЕПОЛУЧИТЬ")) {
        unsigned n = 0;
        if (argc != 1) return fail(state, localReturnStateArgCount);
        if (!indexArgInRange(state, args[0], list->size(), n)) return false;
        result->setVal(list->valueGetAsPointer(n));
        return true;
    }
    if (nameIs(name, u"VALUEGETBYPRESENTATION", u"ЗНАЧЕНИЕПОЛУЧИТЬПОПРЕДСТАВЛЕНИЮ")) {
        if (argc != 1) return fail(state, localReturnStateArgCount);
        if (!isString(args[0])) return fail(state, localReturnStateArgType);
        if (localValueDescription* found = list->valueGetByPresentationAsPointer(args[0]->wStr))
            result->setVal(found);
        else
            result->setValString(u"");
        return true;
    }
    if (nameIs(name, u"VALUEINSERT", u"ЗНАЧЕНИЕВСТАВИТЬ")) {
        unsigned n = 0;
        if (argc != 2 && argc != 3) return fail(state, localReturnStateArgCount);
        if (!isNumber(args[0]) || (argc == 3 && !isString(args[2]))) return fail(state, localReturnStateArgType);
        if (!indexArgInRange(state, args[0], list->size(), n)) return false;
        list->valueInsert(n, args[1], argc == 3 ? args[2]->wStr : std::u16string());
        result->setVal(static_cast<double>(list->size()));
        return true;
    }
    if (nameIs(name, u"VALUEPRESENTATIONGET", u"ЗНАЧЕНИЕПРЕДСТАВЛЕНИЕПОЛУЧИТЬ")) {
        unsigned n = 0;
        if (argc != 1) return fail(state, localReturnStateArgCount);
        if (!indexArgInRange(state, args[0], list->size(), n)) return false;
        result->setValString(list->valueGetPresentation(n));
        return true;
    }
    if (nameIs(name, u"VALUEREMOVE", u"ЗНАЧЕНИЕУДАЛИТЬ")) {
        unsigned n = 0;
        if (argc != 1) return fail(state, localReturnStateArgCount);
        if (!indexArgInRange(state, args[0], list->size(), n)) return false;
        list->valueRemove(n);
        result->setVal(1);
        return true;
    }
    if (nameIs(name, u"VALUESET", u"ЗНАЧЕНИЕУСТАНОВИТЬ")) {
        unsigned n = 0;
        if (argc != 2) return fail(state, localReturnStateArgCount);
        if (!indexArg(state, args[0], n)) return false;
        if (!inRange(n, list)) { // reported in the result, the call succeeds
            result->setValBool(false);
            return true;
        }
        list->valueGetAsPointer(n)->setVal(args[1]);
        result->setValBool(true);
        return true;
    }
    if (nameIs(name, u"VALUESETBYPRESENTATION", u"ЗНАЧЕНИЕУСТАНОВИТЬПОПРЕДСТАВЛЕНИЮ")) {
        if (argc != 2) return fail(state, localReturnStateArgCount);
        if (!isString(args[1])) return fail(state, localReturnStateArgType);
        result->setVal(static_cast<double>(list->valueSetByPresentation(args[0], args[1]->wStr)));
        return true;
    }
    if (nameIs(name, u"VALUESETPRESENTATION", u"ЗНАЧЕНИЕУСТАНОВИТЬПРЕДСТАВЛЕНИЕ")) {
        unsigned n = 0;
        if (argc != 2) return fail(state, localReturnStateArgCount);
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
    return fail(state, localReturnStateMethodUnknown);
}

} // namespace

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
    return listMethodRun(state, list, name, *args, result);
}
