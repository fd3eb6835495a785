// Built-in JSON functions: the typed JSON text of a value, plain JSON to value lists,
// and a value back from its typed JSON text.
#include "engine/builtins/builtins.h"
#include "engine/localContextUTF8.h"
#include "engine/localExpressionParsed.h"
#include "engine/localInterpretatorUTF8.h"
#include "values/localValueList.h"

using namespace localBuiltins;

namespace {

using argsType = std::vector<localValueDescription*>;

void release(localValueDescription*& v)
{
    if (v) v->linkCounterDec();
    v = nullptr;
}

// VALUETOJSON (v): state 32 for a list that contains itself or nests too deep.
bool valueToJson(localReturnStateType& state, localContextUTF8*, void*&, const std::u16string&, argsType* args,
                 localValueDescription*& result)
{
    if (!argCountIs(state, args, 1, 1)) return false;
    std::u16string text;
    if (!(*args)[0]->toJson(state, text)) return false;
    result->type = localValueDescription::typeString; // result is a fresh number 0: the text moves in
    result->wStr = std::move(text);
    return true;
}

// Parses the one string argument, the whole of it one JSON value, into a tree (held by tree,
// also after a failure).
bool jsonArgumentParse(localReturnStateType& state, argsType* args, localValueDescription*& tree, unsigned nestingLimit)
{
    if (!argCountIs(state, args, 1, 1) || !argTypeIs(state, args, 0, localValueDescription::typeString)) return false;
    return localInterpretatorUTF8::jsonTextParse(state, (*args)[0]->wStr, tree, nestingLimit);
}

// PARSEJSON (s): objects and arrays become value lists, a scalar gives itself; the reader's
// state on failure.
bool parseJson(localReturnStateType& state, localContextUTF8*, void*&, const std::u16string&, argsType* args,
               localValueDescription*& result)
{
    localValueDescription* tree = nullptr;
    const bool ok = jsonArgumentParse(state, args, tree, localInterpretatorUTF8::jsonNestingLimit);
    if (ok) result->setVal(tree);
    release(tree);
    return ok;
}

// VALUEFROMJSON (s): 34 for bad JSON, 35 for a tree that describes no value.
bool valueFromJson(localReturnStateType& state, localContextUTF8* context, void*& object, const std::u16string&,
                   argsType* args, localValueDescription*& result)
{
    if (localExpression::fastPathsOn() && argCountIs(state, args, 1, 1) &&
        argTypeIs(state, args, 0, localValueDescription::typeString) &&
        localInterpretatorUTF8::typedJsonReadDirect(state, (*args)[0]->wStr, context ? context : objectContext(object),
                                                    *result))
        return true; // the text as VALUETOJSON writes it, read without the tree
    localValueDescription* tree = nullptr;
    if (!jsonArgumentParse(state, args, tree, localInterpretatorUTF8::typedJsonNestingLimit)) {
        release(tree);
        return false;
    }
    localValueDescription* restored = nullptr;
    const bool ok = localValueDescription::fromJsonValueList(state, context ? context : objectContext(object),
                                                             tree->valueListGet(), restored);
    if (ok) result->setVal(restored);
    release(restored);
    release(tree);
    return ok;
}

} // namespace

void builtinsRegisterJson(localBuiltinTable& table)
{
    table.add(u"VALUETOJSON", u"ЗНАЧЕНИЕВJSON", valueToJson, 1, 1);
    table.add(u"PARSEJSON", u"РАЗОБРАТЬJSON", parseJson, 1, 1);
    table.add(u"VALUEFROMJSON", u"ЗНАЧЕНИЕИЗJSON", valueFromJson, 1, 1);
    // Both read the text before anything that could run script code (a class's constructor).
    localBuiltinTable::traitsAdd(parseJson, localBuiltinTable::traitLendable);
    localBuiltinTable::traitsAdd(valueFromJson, localBuiltinTable::traitLendable);
}
