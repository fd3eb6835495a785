// Value list: the VALUELIST class declaration and its method table (script methods, argument
// checks, return states 16, 27, 29, 31, 33, 7 and 32 for a list the JSON writer refuses).
#include "values/classMethodArgs.h"
#include "values/localClassDeclaration.h"
#include "values/localScriptClass.h"
#include "values/localValueList.h"

using namespace localClassMethodArgs;

namespace {

using call_t = localScriptClassBase<localValueList>::call_t;
using method_t = localScriptClassBase<localValueList>::method_t;

// Runs the script methods of a value list. A handler gets a call_t holding the arguments, the list
// as self, the result and the state; it checks the arguments before touching the list, then writes
// the result and returns true. A refused call returns false, with the state set through fail or by
// the argument helper that was given c.state. listMethods ties script names to handlers, and
// listClass hands that table to the class template behind the definitions at the end. Element
// numbers are 1-based in scripts and become n - 1 on access, so 0 has to be refused first: as an
// unsigned it would wrap to a huge index.
bool inRange(unsigned index, const localValueList* list) { return index >= 1 && index <= list->size(); }

bool listToString(call_t& c)
{
    if (!c.args.empty()) return c.fail(localReturnStateArgCount);
    c.result->setValString(c.self.toString());
    return true;
}

bool listClear(call_t& c)
{
    if (!c.args.empty()) return c.fail(localReturnStateArgCount);
    c.self.clear();
    // The result is 1 even when the list was already empty.
    c.result->setVal(1);
    return true;
}

// SHOW([title])
bool listShow(call_t& c)
{
    const std::size_t argc = c.args.size();
    if (argc > 1) return c.fail(localReturnStateArgCount);
    if (argc == 1 && !isString(c.args[0])) return c.fail(localReturnStateArgType);
    // A missing title is passed on as an empty string, so show sees no difference between SHOW()
    // and SHOW("").
    if (!c.self.show(argc == 1 ? c.args[0]->wStr : std::u16string()))
        return c.fail(localReturnStateGuiOnly); // the browse window needs the widget set
    c.result->setVal(1);
    return true;
}

// ROWCHOOSE([title [, start row]])
bool listRowChoose(call_t& c)
{
    const std::size_t argc = c.args.size();
    if (argc > 2) return c.fail(localReturnStateArgCount);
    std::u16string title;
    // This default is used when no start row is given and skips the size check below, so
    // ROWCHOOSE() on an empty list still reaches rowNumberChoose.
    unsigned startRow = 1;
    if (argc >= 1) {
        if (!isString(c.args[0])) return c.fail(localReturnStateArgType);
        title = c.args[0]->wStr;
    }
    if (argc == 2) {
        // indexArg receives the state itself, so its failure is passed up as it is; calling fail
        // here would overwrite the reason.
        if (!indexArg(c.state, c.args[1], startRow)) return false;
        // Applies to an explicit start row. With three elements 3 passes and 4 is refused; on an
        // empty list even 1 is refused, since 1 > 0.
        if (startRow > c.self.size()) return c.fail(localReturnStateOutOfRange);
    }
    c.result->setVal(static_cast<double>(c.self.rowNumberChoose(title, startRow)));
    return true;
}

bool listSize(call_t& c)
{
    if (!c.args.empty()) return c.fail(localReturnStateArgCount);
    c.result->setVal(static_cast<double>(c.self.size()));
    return true;
}

bool listToJson(call_t& c)
{
    if (!c.args.empty()) return c.fail(localReturnStateArgCount);
    std::u16string text;
    // The text is built in a local string, so a list refused halfway leaves no partial JSON in the
    // result. toJson gets the state to report why it refused.
    if (!c.self.toJson(c.state, text)) return false;
    c.result->setValString(text);
    return true;
}

// VALUEADD(value [, presentation]): the presentation is read only when exactly two are given.
bool listValueAdd(call_t& c)
{
    const std::size_t argc = c.args.size();
    // There is no upper limit: with three or more arguments the call succeeds, but the second one
    // is neither type-checked nor used.
    if (argc < 1) return c.fail(localReturnStateArgCount);
    if (argc == 2 && !isString(c.args[1])) return c.fail(localReturnStateArgType);
    if (argc == 2)
        c.self.valueAdd(c.args[0], c.args[1]->wStr);
    else
        c.self.valueAdd(c.args[0], localText()); // no presentation to make
    // The element was appended, so the new size is also its number, ready for VALUEGET or
    // VALUESET.
    c.result->setVal(static_cast<double>(c.self.size()));
    return true;
}

bool listValueGet(call_t& c)
{
    unsigned n = 0;
    if (c.args.size() != 1) return c.fail(localReturnStateArgCount);
    // The size is the upper bound and n is filled on success, which is what makes elements[n - 1]
    // valid below. The argument count has to be checked before args[0] is read.
    if (!indexArgInRange(c.state, c.args[0], c.self.size(), n)) return false;
    c.self.elements[n - 1].valueCopyTo(*c.result);
    return true;
}

// The first element of that presentation, or "" when there is none.
bool listValueGetByPresentation(call_t& c)
{
    if (c.args.size() != 1) return c.fail(localReturnStateArgCount);
    if (!isString(c.args[0])) return c.fail(localReturnStateArgType);
    // Row number 0 stands for not found and doubles as the false condition, so n - 1 is computed
    // just for a real element. A found element may itself hold "", which a script can't tell from
    // a miss by the result.
    if (const unsigned n = c.self.rowNumberGetByPresentation(c.args[0]->wStr))
        c.self.elements[n - 1].valueCopyTo(*c.result);
    else
        c.result->setValString(u"");
    return true;
}

// VALUEINSERT(position, value [, presentation])
bool listValueInsert(call_t& c)
{
    unsigned n = 0;
    const std::size_t argc = c.args.size();
    if (argc != 2 && argc != 3) return c.fail(localReturnStateArgCount);
    // Types are checked before the range, so a wrong type is reported even when the position is
    // out of range too.
    if (!isNumber(c.args[0]) || (argc == 3 && !isString(c.args[2]))) return c.fail(localReturnStateArgType);
    // The bound is the current size, not size + 1: in a list of three, position 4 is beyond it.
    // Adding after the last element is left to VALUEADD.
    if (!indexArgInRange(c.state, c.args[0], c.self.size(), n)) return false;
    c.self.valueInsert(n, c.args[1], argc == 3 ? c.args[2]->wStr : std::u16string());
    c.result->setVal(static_cast<double>(c.self.size()));
    return true;
}

bool listValuePresentationGet(call_t& c)
{
    unsigned n = 0;
    if (c.args.size() != 1) return c.fail(localReturnStateArgCount);
    if (!indexArgInRange(c.state, c.args[0], c.self.size(), n)) return false;
    c.result->setValString(c.self.valueGetPresentation(n));
    return true;
}

bool listValueRemove(call_t& c)
{
    unsigned n = 0;
    if (c.args.size() != 1) return c.fail(localReturnStateArgCount);
    if (!indexArgInRange(c.state, c.args[0], c.self.size(), n)) return false;
    // Later elements move down by one, so a script removing several by number should go from the
    // highest to the lowest.
    c.self.valueRemove(n);
    c.result->setVal(1);
    return true;
}

// VALUESET(n, value): an element number out of range is reported in the result, the call succeeds.
bool listValueSet(call_t& c)
{
    unsigned n = 0;
    if (c.args.size() != 2) return c.fail(localReturnStateArgCount);
    if (!indexArg(c.state, c.args[0], n)) return false;
    // Unlike VALUEGET, which fails the call on a bad number, this answers false and lets the
    // script go on. A first argument that indexArg refuses still fails the call.
    if (!inRange(n, &c.self)) {
        c.result->setValBool(false);
        return true;
    }
    c.self.elements[n - 1].valueSet(c.args[1]);
    c.result->setValBool(true);
    return true;
}

// VALUESETBYPRESENTATION(value, presentation)
bool listValueSetByPresentation(call_t& c)
{
    if (c.args.size() != 2) return c.fail(localReturnStateArgCount);
    // The value comes first and the presentation second, so args[1] is the one that must be a
    // string; the value may be of any type.
    if (!isString(c.args[1])) return c.fail(localReturnStateArgType);
    c.result->setVal(static_cast<double>(c.self.valueSetByPresentation(c.args[0], c.args[1]->wStr)));
    return true;
}

// VALUESETPRESENTATION(n, presentation): out of range as in VALUESET.
bool listValueSetPresentation(call_t& c)
{
    unsigned n = 0;
    if (c.args.size() != 2) return c.fail(localReturnStateArgCount);
    // Both types are checked before the number is converted, so a wrong presentation type fails
    // the call even when n is out of range.
    if (!isNumber(c.args[0]) || !isString(c.args[1])) return c.fail(localReturnStateArgType);
    if (!indexArg(c.state, c.args[0], n)) return false;
    if (!inRange(n, &c.self)) {
        c.result->setValBool(false);
        return true;
    }
    c.self.valuePresentationSet(n, c.args[1]->wStr);
    c.result->setValBool(true);
    return true;
}

// The members after "" and "~", in their declared order.
const localClassMethodTable<method_t>& listMethods()
{
    // Built on the first call and shared afterwards, so the reference returned stays valid. An
    // entry holds the Latin name, the Russian name or nullptr where there is none, and the
    // handler. A new handler can't be reached by name until it is entered here.
    static const localClassMethodTable<method_t> table{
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

// The methods that only read their arguments and the list (or add to it, or replace or remove an
// element once they are read) and call no script code (methodDirectInPlace).
bool methodReadsOnly(method_t run)
{
    // Handlers are recognised by address, so one that is replaced in the table must be replaced
    // here as well. A handler not named here answers false, so a new one stays out until it is
    // shown to meet the condition above.
    return run == listSize || run == listValueAdd || run == listValueGet || run == listValueSet ||
           run == listValueRemove;
}

// Used as a template argument: its static members describe the class to localScriptClass, which
// takes the names, flags and table from here. The names must stay spelled as the template expects
// them.
struct listClass : localScriptClassBase<localValueList> {
    static constexpr const char16_t* nameLat = u"VALUELIST";
    static constexpr const char16_t* nameRus = u"СПИСОКЗНАЧЕНИЙ";
    static constexpr const char16_t* description = u"класс СписокЗначений";
    static constexpr const char16_t* slotOwner = u"localValueList::classImplementationMethodFunction";
    static constexpr bool counted = true;
    static constexpr bool constructsNew = true;
    static constexpr bool directCalls = true;
    static const table_t& methods() { return listMethods(); }
    static bool readsOnly(method_t run) { return methodReadsOnly(run); }
};

} // namespace

localClassDeclaration* localValueList::getClassDeclaration() { return localScriptClass<listClass>::declaration(); }
// The handlers and listClass are local to this file, so the rest of the program reaches them
// through these static members.
const classImplementationMethodFunction_t localValueList::classImplementationMethodFunction =
    localScriptClass<listClass>::methodFunction;
const classImplementationLinkCounterFunction_t localValueList::classImplementationLinkCounterFunction =
    localScriptClass<listClass>::linkCounter;
