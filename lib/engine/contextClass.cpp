// Class CONTEXT (КОНТЕКСТ): the declaration listing every built-in name, the attribute read
// through which plain names reach constants and variables, and the dispatch of built-in
// and script functions; also the built-ins that hand out and describe CONTEXT values.
#include "engine/localContextUTF8.h"

#include <algorithm>

#include "base/localGuiThread.h"
#include "base/localString.h"
#include "engine/builtins/builtins.h"
#include "engine/localOperatorCompiled.h"
#include "values/localMemoryManager.h"
#include "values/localValueDescription.h"

// Resolves names and calls for script code that runs in a context. The class declaration is built
// once from a table of names; its attribute read answers TRUE and FALSE as constants and seeks
// other names along the chain of contexts, while its method function tries script functions, then
// methods of other classes, then the built-in table. Registrations raise a generation counter so
// that call sites look up again what they found before. Built-ins of layers above sit in a second
// table, and the first one holds a forwarding function in their place that runs them on the GUI
// thread.
localClassDeclaration* localContextUTF8::classDeclaration = nullptr;

namespace {

// The built-in names in declaration order, Latin and Russian (empty: none).
struct builtinName {
    const char16_t* name;
    // An empty text, not a null pointer, stands for a missing Russian name: getClassDeclaration
    // reads the first character through this pointer.
    const char16_t* russianName;
};
// An entry here makes the name a member of CONTEXT and nothing more. The function behind it is
// registered separately in localBuiltinTable, so a call that gets as far as that table and finds
// no function for a listed name ends with localReturnStateMethodUnknown.
const builtinName builtinNames[] = {
    {u"___TEST", u""},
    {u"___TEST__TEXTBROWSER", u""},
    {u"ABS", u""},
    {u"BASE64APPENDTOFILE", u""},
    {u"BASE64FROMFILE", u""},
    {u"BINARYPATH", u"ПРОГРАММАПУТЬ"},
    {u"CWD", u"КАТАЛОГРАБОЧИЙ"},
    {u"CHR", u"СИМВОЛ"},
    {u"CLASSDISPLAY", u"КЛАССПОКАЗАТЬ"},
    {u"CLASSESDISPLAY", u"КЛАССЫПОКАЗАТЬ"},
    {u"CLASSLOAD", u"КЛАССЗАГРУЗИТЬ"},
    {u"CLASSLOADED", u"КЛАССЗАГРУЖЕН"},
    {u"COLOR", u"ЦВЕТ"},
    {u"CONTEXTGET", u"КОНТЕКСТПОЛУЧИТЬ"},
    {u"CREATEOBJECT", u"СОЗДАТЬОБЪЕКТ"},
    {u"DATECHOOSEASSTRING", u"ДАТАВЫБРАТЬКАКСТРОКА"},
    {u"DATETIMESYSTEMGETASSTRING", u"ДАТАВРЕМЯСИСТЕМНАЯПОЛУЧИТЬКАКСТРОКА"},
    {u"FALSE", u"ЛОЖЬ"}, // attribute
    {u"FILEDELETE", u"ФАЙЛУДАЛИТЬ"},
    {u"FILEEXIST", u"ФАЙЛСУЩЕСТВУЕТ"},
#ifdef LOCAL_QT
    {u"FILES", u"ФАЙЛЫ"},
#endif
    {u"FIND", u"НАЙТИ"},
    {u"FORMAT", u"ФОРМАТ"},
    {u"FORMEDIT", u"ФОРМАРЕДАКТИРОВАТЬ"},
    {u"FORMOPEN", u"ФОРМАОТКРЫТЬ"},
    {u"FUNCTIONSDISPLAY", u"ФУНКЦИИПОКАЗАТЬ"},
    {u"IIF", u""},
    {u"INT", u"ЦЕЛ"},
    {u"ISEMPTYVALUE", u"ЭТОПУСТОЕЗНАЧЕНИЕ"},
    {u"ISVALUELIST", u"ЭТОСПИСОКЗНАЧЕНИЙ"},
    {u"ISVALUETABLE", u"ЭТОТАБЛИЦАЗНАЧЕНИЙ"},
    {u"ISWINDOWS", u""},
    {u"LOGWRITE", u""},
    {u"MAX", u"МАКС"},
    {u"MEMORYDISPLAY", u"ПАМЯТЬПОКАЗАТЬ"},
    {u"MEMORYDISPLAYDATA", u"ПАМЯТЬПОКАЗАТЬДАННЫЕ"},
    {u"MEMORYDISPLAYVARS", u"ПАМЯТЬПОКАЗАТЬПЕРЕМЕННЫЕ"},
    {u"MESSAGE", u"СООБЩИТЬ"},
    {u"MESSAGEBOX", u"ПРЕДУПРЕЖДЕНИЕ"},
    {u"MIN", u"МИН"},
    {u"MODULELOAD", u"МОДУЛЬЗАГРУЗИТЬ"},
    {u"NETWORKREQUESTEXECSYNC", u"СЕТЬЗАПРОСВЫПОЛНИТЬСИНХРОННО"},
    {u"NUMBER", u"ЧИСЛО"},
    {u"PI", u""},
    {u"PARSEJSON", u"РАЗОБРАТЬJSON"},
    {u"PATHEXIST", u"ПУТЬСУЩЕСТВУЕТ"},
#ifdef LOCAL_QT
    {u"PIXMAPASBASE64FROMFILEGET", u""},
    {u"PIXMAPASBASE64PARTGET", u""},
    {u"PIXMAPASBASE64SHOW", u""},
#endif
    {u"RAND", u"СЛУЧАЙНОЕЧИСЛО"},
    {u"ROUND", u"ОКР"},
    {u"SECONDS20000101", u""},
    {u"SECONDSTHISPROCESS", u""},
    {u"SQRT", u"КОРЕНЬКВАДРАТНЫЙ"},
    {u"STRING", u"СТРОКА"},
    {u"STRINGAPPENDTOFILE", u"СТРОКАДОБАВИТЬВФАЙЛ"},
    {u"STRINGFROMFILE", u"СТРОКАИЗФАЙЛА"},
    {u"STRINGLEN", u"СТРОКАДЛИНА"},
    {u"STRINGPARTFIND", u"СТРОКАЧАСТЬНАЙТИ"},
    {u"STRINGPARTLEFT", u"СТРОКАЧАСТЬЛЕВАЯ"},
    {u"STRINGPARTREPLACE", u"СТРОКАЧАСТЬЗАМЕНИТЬ"},
    {u"STRINGPARTRIGHT", u"СТРОКАЧАСТЬПРАВАЯ"},
    {u"STRINGSHOW", u"СТРОКАПОКАЗАТЬ"},
    {u"STRINGTOUPPER", u"СТРОКАВВЕРХНИЙРЕГИСТР"},
    {u"STRINGTRIMALL", u"СТРОКАСОКРЛП"},
    {u"STRINGTRIML", u"СТРОКАСОКРЛ"},
    {u"STRINGTRIMR", u"СТРОКАСОКРП"},
    {u"TRUE", u"ИСТИНА"}, // attribute
    {u"UPPER", u"ВРЕГ"},
    {u"USERDIR", u"ПОЛЬЗОВАТЕЛЬКАТАЛОГ"},
    {u"VALUEFROMJSON", u"ЗНАЧЕНИЕИЗJSON"},
    {u"VALUEISEMPTY", u"ЗНАЧЕНИЕПУСТОЕ"},
    {u"VALUETOJSON", u"ЗНАЧЕНИЕВJSON"},
    {u"VALUETOSTRING", u"ЗНАЧЕНИЕВСТРОКУ"},
    {u"VALUETYPEASSTRING", u"ЗНАЧЕНИЕТИППОЛУЧИТЬКАКСТРОКА"},
};

// Testing the Latin names is enough, because getClassDeclaration asks once per table entry and
// applies the answer to both spellings.
bool isConstantName(const std::u16string& name) { return name == u"TRUE" || name == u"FALSE"; }

} // namespace

// Builds the declaration on the first call and returns the same pointer afterwards. The members
// are added before classDeclaration is set, so the static pointer goes from null straight to a
// filled declaration.
localClassDeclaration* localContextUTF8::getClassDeclaration()
{
    if (classDeclaration != nullptr) return classDeclaration;
    localClassDeclaration* declaration = new localClassDeclaration();
    declaration->nameLat = u"CONTEXT";
    declaration->nameRus = u"КОНТЕКСТ";
    declaration->description = u"это контекст";
    declaration->methodFunction = classImplementationMethodFunction;
    // nameIsPlainLookUp compares this pointer with the function set here; putting another function
    // in its place turns the plain reads of names off.
    declaration->attribGetFunction = classImplementationAttribGetFunction;
    // A CONTEXT value holds what objectHandleGet returned, so the address of the context itself
    // has to be obtained through contextFromObject, as the attribute read and the dispatch do.
    declaration->objectAddressFunction = [](const void* object) -> const void* { return contextFromObject(object); };
    for (const builtinName& entry : builtinNames) {
        const std::u16string name = entry.name;
        const bool constant = isConstantName(name);
        // Both spellings become members with the same function; an entry such as ABS, whose second
        // name is empty, adds one member.
        for (const char16_t* memberName : {entry.name, entry.russianName}) {
            if (*memberName == 0) continue;
            // The constants are added with a read function and no method function.
            // memberReadsPlain depends on this difference to let TRUE and FALSE skip attrGet.
            if (constant)
                declaration->memberAdd(memberName, nullptr, nullptr, classImplementationAttribGetFunction);
            else
                declaration->memberAdd(memberName, classImplementationMethodFunction);
        }
    }
    classDeclaration = localClassDeclaration::keepForProcess(declaration);
    return classDeclaration;
}

// name := TRUE | ИСТИНА | FALSE | ЛОЖЬ | a variable along the chain of the object context.
// State 10 for an unknown name, 18 for a CONTEXT value whose context has ended.
bool localContextUTF8::classImplementationAttribGetFunction(localReturnStateType& state, localContextUTF8*,
                                                            void const*& object, const std::u16string& name,
                                                            localValueDescription*& result)
{
    // A result that is not null on entry is a fatal stop: the pointer is overwritten further down,
    // and a slot it still held could no longer be released.
    localMemoryManager::resultNullCheck(result, u"localContextUTF8::classImplementationMethodFunction");
    // The lookup needs both forms of the name: constants are matched on the upper-case one, and
    // the variable search is given the name as written as well.
    return attribGetUpperCased(state, object, name, localString::wstringToUpper(name), result);
}

namespace {

// No member of the name, or one read exactly as a plain name is (TRUE, FALSE and their
// Russian names as the class has them): attrGet would give what attribLookUp gives.
bool memberReadsPlain(const localClassDeclaration* declaration, const std::u16string& name)
{
    const localClassMember* member = declaration->getMember(name);
    // With the members added above, a variable name such as TOTAL has no member and gives true,
    // TRUE gives true, and ABS, added with a method function, gives false. A declaration marked
    // guiThreadOnly gives false for member names, the constants included.
    return member == nullptr || (member->get == localContextUTF8::classImplementationAttribGetFunction &&
                                 member->exec == nullptr && !declaration->guiThreadOnly);
}

} // namespace

// Tells whether a read of the name may skip attrGet. The answer is kept in the caller's cache and
// stands while the declaration pointer and its number of members stay the same, so adding a member
// makes the next call ask again. A change to an existing member leaves the count as it was and
// does not renew the answer.
bool localContextUTF8::nameIsPlainLookUp(const std::u16string& name, localNamePlainCache* cache)
{
    localClassDeclaration* declaration = getClassDeclaration();
    // Tested before the cache is used: with another attribute function on the declaration,
    // attribLookUp would no longer give what the class gives, whatever the cache says.
    if (declaration->attribGetFunction != classImplementationAttribGetFunction) return false;
    if (cache == nullptr) return memberReadsPlain(declaration, name);
    if (cache->declaration != declaration || cache->memberCount != declaration->members.size()) {
        cache->declaration = declaration;
        cache->memberCount = declaration->members.size();
        cache->plain = memberReadsPlain(declaration, name);
    }
    return cache->plain;
}

// Reads a name when its upper-case form is already known, which saves converting it again. Names
// that need the class go through attrGet; for the others the slot put in result is there after a
// failed lookup too, and the caller has to release it.
bool localContextUTF8::nameRead(localReturnStateType& state, localContextUTF8* context, const std::u16string& name,
                                const std::u16string& upper, localValueDescription*& result)
{
    if (!nameIsPlain(name)) return getClassDeclaration()->attrGet(state, context, context, name, result);
    // The check is made under the name of attrGet because this branch stands in for that call.
    localMemoryManager::resultNullCheck(result, u"localClassDeclaration::attrGet");
    return attribGetUpperCased(state, context, name, upper, result);
}

// Takes the result slot before the lookup, so result is set even when false is returned. State is
// set to OK first because attribLookUp writes it on failure and leaves it alone on success.
bool localContextUTF8::attribGetUpperCased(localReturnStateType& state, const void* object, const std::u16string& name,
                                           const std::u16string& upper, localValueDescription*& result)
{
    state = localReturnStateOk;
    result = localMemoryManager::getUnusedValueValueDescription();
    const localValueDescription* variable = nullptr;
    bool constant = false;
    if (!attribLookUp(state, object, name, upper, variable, constant)) return false;
    // After a successful lookup a null variable means that the name was one of the constants.
    if (variable != nullptr)
        result->setVal(variable);
    else
        result->setValBool(constant);
    return true;
}

// Finds a value without taking a pool slot. For a constant variableValue is left untouched, so
// callers must start it at null to tell the two outcomes apart. The constants are tested before
// the context is looked at: a variable called TRUE is not reached through here, and TRUE can be
// read even where contextFromObject gives null.
bool localContextUTF8::attribLookUp(localReturnStateType& state, const void* object, const std::u16string& name,
                                    const std::u16string& upper, const localValueDescription*& variableValue,
                                    bool& constant)
{
    // Static, so that reading a name does not build four strings each time.
    static const std::u16string falseLat = u"FALSE", falseRus = u"ЛОЖЬ", trueLat = u"TRUE", trueRus = u"ИСТИНА";
    if (localString::equal(upper, falseLat) || localString::equal(upper, falseRus)) {
        constant = false;
        return true;
    }
    if (localString::equal(upper, trueLat) || localString::equal(upper, trueRus)) {
        constant = true;
        return true;
    }
    localContextUTF8* context = contextFromObject(object);
    if (context == nullptr) {
        state = localReturnStateContextMissing;
        return false;
    }
    localContextUTF8* foundIn = nullptr;
    localVariableDescription* variable = context->varGetPointerOrNullByVarName(name, upper, foundIn);
    if (variable == nullptr) {
        state = localReturnStateAttrUnknown;
        return false;
    }
    // The caller gets the variable's own value, not a slot: it has to copy what it needs and must
    // not release it.
    variableValue = variable->value;
    return true;
}

// Dispatch on the object context: a visible script function of the name first, then a
// built-in method of another class found in the function list, then the built-ins of the
// table (state 27 when none has the name, 16 without an argument vector).
bool localContextUTF8::classImplementationMethodFunction(localReturnStateType& state, localContextUTF8* context,
                                                         void*& object, const std::u16string& nameGiven,
                                                         std::vector<localValueDescription*>* args,
                                                         localValueDescription*& result)
{
    localMemoryManager::resultNullCheck(result, u"localContextUTF8::classImplementationMethodFunction");
    state = localReturnStateOk;
    // From here on the upper-case form is used, for the function list as well as for the built-in
    // table, whose lookup compares names exactly.
    const std::u16string name = localString::wstringToUpper(nameGiven);
    localContextUTF8* objectContext = contextFromObject(object);
    if (objectContext == nullptr) {
        // The failures found in this function itself leave an unused slot in result, which the
        // caller releases like any other result.
        result = localMemoryManager::getUnusedValueValueDescription();
        state = localReturnStateContextMissing;
        return false;
    }
    // The number of parents to climb from the object context to the context whose function list
    // has the name.
    int depth = 0;
    const functionDescription* function = objectContext->funcGetPointerByNameInUpperCase(name, depth);
    // The script body runs with the object context, the one the name was looked up in, not with
    // the context of the caller.
    if (function != nullptr && function->body != nullptr)
        return functionBodyExecute(state, objectContext, function->body, args, result, state);
    // An entry whose method is this very function is one of CONTEXT's own built-ins. Calling it
    // would come straight back here without end, so it is passed over and the table below decides.
    if (function != nullptr && function->method != nullptr && function->method != classImplementationMethodFunction) {
        localContextUTF8* owner = objectContext;
        // With depth 2 the method gets the parent's parent as its context, the one where the
        // function entry was found.
        for (int i = 0; i < depth; ++i) owner = owner->parent;
        return function->method(state, owner, object, name, args, result);
    }
    result = localMemoryManager::getUnusedValueValueDescription();
    // Null arguments are turned away here and not at the top, since the script functions and the
    // methods of other classes above receive the pointer as it came.
    if (args == nullptr) {
        state = localReturnStateCodeError;
        return false;
    }
    const localBuiltinFunction builtin = localBuiltinTable::get().find(name);
    if (builtin == nullptr) {
        state = localReturnStateMethodUnknown;
        return false;
    }
    // The built-in takes the object pointer by reference. It is given this local one, so a
    // built-in that changes it does not change the caller's object.
    void* objectContextPointer = objectContext;
    return builtin(state, context, objectContextPointer, name, args, result);
}

// ---- the built-in table ----

std::uint64_t localBuiltinTable::generation = 1;

// Registers one function under both spellings together with its smallest and largest number of
// arguments. Names must come in upper case, as find compares them as they are; registering a name
// again replaces its function and limits.
void localBuiltinTable::add(const std::u16string& name, const std::u16string& russianName,
                            localBuiltinFunction function, std::size_t least, std::size_t most)
{
    ++generation;
    for (const std::u16string* each : {&name, &russianName}) {
        if (each->empty()) continue;
        byName[*each] = function;
        arityByName[*each] = localBuiltinArity{least, most};
    }
}

// A null answer covers two cases: a name that was not registered and one that is stored with a
// null function, as topicAdd can store it.
localBuiltinFunction localBuiltinTable::find(const std::u16string& nameUpper) const
{
    const auto found = byName.find(nameUpper);
    return found == byName.end() ? nullptr : found->second;
}

// Asks find first, so a name whose function is null has no limits either, although they may still
// be in arityByName. When false is returned, arity keeps the value it had.
bool localBuiltinTable::arityFind(const std::u16string& nameUpper, localBuiltinArity& arity) const
{
    if (find(nameUpper) == nullptr) return false;
    const auto found = arityByName.find(nameUpper);
    if (found == arityByName.end()) return false;
    arity = found->second;
    return true;
}

// The Latin and the Russian spelling are listed as separate names; names stored with a null
// function are left out.
std::vector<std::u16string> localBuiltinTable::names() const
{
    std::vector<std::u16string> all;
    for (const auto& entry : byName)
        if (entry.second != nullptr) all.push_back(entry.first);
    std::sort(all.begin(), all.end());
    return all;
}

namespace {

// A static inside a function is made on first use, so code that registers traits during start-up
// finds it whatever the order of the source files.
std::vector<std::pair<localBuiltinFunction, unsigned>>& builtinTraits()
{
    static std::vector<std::pair<localBuiltinFunction, unsigned>> traits;
    return traits;
}

} // namespace

// Traits are bits that add up over the calls: adding 1 and later 4 for one function leaves 5. They
// belong to the function pointer, so the two spellings of a built-in share them.
void localBuiltinTable::traitsAdd(localBuiltinFunction function, unsigned traits)
{
    ++generation; // the call sites find them again
    for (auto& [each, known] : builtinTraits())
        if (each == function) {
            known |= traits;
            return;
        }
    builtinTraits().emplace_back(function, traits);
}

// The answer 0 stands both for a function without an entry and for one whose bits are all clear.
unsigned localBuiltinTable::traitsOf(localBuiltinFunction function)
{
    for (const auto& [each, known] : builtinTraits())
        if (each == function) return known;
    return 0;
}

namespace {

// The plain forms of the built-ins that have one: of a number, or of a text.
struct builtinPlain {
    localBuiltinFunction function;
    // Null in an entry made by textPlainAdd, just as text is null in an entry made by plainAdd.
    localBuiltinTable::plainFunction number;
    localBuiltinTable::textPlainFunction text;
};
std::vector<builtinPlain>& builtinPlains()
{
    static std::vector<builtinPlain> plains;
    return plains;
}
// Gives the first entry added for the function, so the earliest registration decides whether it
// has a number form or a text form. The pointer must be used at once: adding another entry may
// move the vector.
const builtinPlain* builtinPlainOf(localBuiltinFunction function)
{
    for (const builtinPlain& plain : builtinPlains())
        if (plain.function == function) return &plain;
    return nullptr;
}
void builtinPlainAdd(const builtinPlain& plain)
{
    ++localBuiltinTable::generation;
    builtinPlains().push_back(plain);
}

} // namespace

void localBuiltinTable::plainAdd(localBuiltinFunction function, plainFunction plain)
{
    builtinPlainAdd({function, plain, nullptr});
}

// Null when the function has no entry, and also when its entry holds the text form.
localBuiltinTable::plainFunction localBuiltinTable::plainOf(localBuiltinFunction function)
{
    const builtinPlain* plain = builtinPlainOf(function);
    return plain != nullptr ? plain->number : nullptr;
}

void localBuiltinTable::textPlainAdd(localBuiltinFunction function, textPlainFunction plain)
{
    builtinPlainAdd({function, nullptr, plain});
}

localBuiltinTable::textPlainFunction localBuiltinTable::textPlainOf(localBuiltinFunction function)
{
    const builtinPlain* plain = builtinPlainOf(function);
    return plain != nullptr ? plain->text : nullptr;
}

namespace {

localBuiltinTable& builtinTable()
{
    // Filled on the first use and shared from then on. The lambda runs the registration functions
    // of the topics on a local table, which becomes the static one when all of them are done.
    static localBuiltinTable table = [] {
        localBuiltinTable filled;
// Joins the topic to the function name: the topic Context becomes builtinsRegisterContext(filled).
#define LOCAL_BUILTIN_TOPIC_REGISTER(topic) builtinsRegister##topic(filled);
        LOCAL_BUILTIN_TOPICS(LOCAL_BUILTIN_TOPIC_REGISTER)
#undef LOCAL_BUILTIN_TOPIC_REGISTER
        return filled;
    }();
    return table;
}

// The built-ins that layers above added, by name; the table holds aboveRun for them.
localBuiltinTable& builtinsFromAbove()
{
    // Kept apart from the main table because the main entry of such a name is aboveRun itself; the
    // real function has to be found somewhere else.
    static localBuiltinTable table;
    return table;
}

// A built-in of a layer above makes or shows widgets: it runs on the GUI thread.
bool aboveRun(localReturnStateType& state, localContextUTF8* context, void*& object, const std::u16string& name,
              std::vector<localValueDescription*>* args, localValueDescription*& result)
{
    // aboveRun serves many names and is given no function pointer, so the name leads back to the
    // real function. The dispatch passes it in upper case, the form in which the entries are
    // stored.
    const localBuiltinFunction function = builtinsFromAbove().find(name);
    // Capturing by reference works because the call gives back the function's own outcome, so the
    // function has ended before this frame does.
    return localGuiThread::call([&] { return function(state, context, object, name, args, result); });
}

} // namespace

const localBuiltinTable& localBuiltinTable::get() { return builtinTable(); }

// Adds a topic to the table after it was built. The topic first fills a table of its own; then
// each entry goes to two places, the real function to builtinsFromAbove and aboveRun to the main
// table. A null function is stored as null in both, which makes find treat the name as unknown.
void localBuiltinTable::topicAdd(void (*topic)(localBuiltinTable& table))
{
    localBuiltinTable added;
    topic(added);
    ++generation; // what call sites found is found again
    for (const auto& entry : added.byName) {
        builtinsFromAbove().byName[entry.first] = entry.second;
        builtinTable().byName[entry.first] = entry.second ? aboveRun : nullptr;
        // The limits are copied under the same name, so arityFind answers for the real function
        // although the table holds aboveRun.
        const auto arity = added.arityByName.find(entry.first);
        if (arity != added.arityByName.end()) builtinTable().arityByName[entry.first] = arity->second;
    }
}

// ---- built-ins of CONTEXT values ----

namespace {

// CONTEXTGET (): the object context as a CONTEXT value; it does not keep the context alive,
// and once the context has ended the value reports state 18.
bool contextGet(localReturnStateType& state, localContextUTF8*, void*& object, const std::u16string&,
                std::vector<localValueDescription*>* args, localValueDescription*& result)
{
    if (!localBuiltins::argCountIs(state, args, 0, 0)) return false;
    // The value stores the handle, and contextFromObject turns it back into the context at each
    // use. That is where an ended context is noticed.
    result->setVal(localBuiltins::objectContext(object)->objectHandleGet(), localContextUTF8::getClassDeclaration());
    return true;
}

// V1ALUETOSTRING (): the text of the object context (reachable on CONTEXT values only).
bool contextValueToString(localReturnStateType& state, localContextUTF8*, void*& object, const std::u16string&,
                          std::vector<localValueDescription*>* args, localValueDescription*& result)
{
    if (!localBuiltins::argCountIs(state, args, 0, 0)) return false;
    result->setValString(localString::stdStringMultibyteToStdWstring(
        "localClassForTest::classImplementationMethodFunction " + localBuiltins::objectContext(object)->toStdString()));
    return true;
}

} // namespace

// Reached through the topic list when the table is first filled. The limits 0, 0 repeat what both
// functions check through argCountIs, so the two places have to change together.
void builtinsRegisterContext(localBuiltinTable& table)
{
    table.add(u"CONTEXTGET", u"КОНТЕКСТПОЛУЧИТЬ", contextGet, 0, 0);
    table.add(u"V1ALUETOSTRING", u"З1НАЧЕНИЕВСТРОКУ", contextValueToString, 0, 0);
}
