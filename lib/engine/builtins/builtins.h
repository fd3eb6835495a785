// Built-in functions of the CONTEXT class: their implementation type, the table in which
// the dispatcher (localContextUTF8::classImplementationMethodFunction) finds them by name,
// and the argument rules they share.
//
// Adding built-ins: a topic file (builtinsFiles.cpp, ...) defines
//   void builtinsRegisterFiles(localBuiltinTable& table)
//   { table.add(u"FILEEXIST", u"ФАЙЛСУЩЕСТВУЕТ", fileExist, 1, 1); }
// with the fewest and most arguments the function takes (what its argCountIs allows; the
// program check warns of calls outside them), and names its topic once in LOCAL_BUILTIN_TOPICS
// below; that list is what links the file in.
// A layer above the engine (widgets, forms, connectors) passes its own topic function to
// localBuiltinTable::topicAdd at start-up; its names replace the engine's defaults, and its
// built-ins run on the GUI thread (localGuiThread) whichever thread calls them.
// Declared names (contextClass.cpp) without an implementation answer state 27.
#pragma once
#include "base/localReturnStateType.h"
#include "values/localClassDeclaration.h"
#include "values/localValueDescription.h"
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

class localContextUTF8;

// A built-in has the method-function signature. The dispatcher calls it with the upper-case
// name, a non-null argument vector, the object context as object (a localContextUTF8*), the
// caller's context as context, and result already holding a fresh pool value (the number 0)
// for it to fill; on failure it sets the state and returns false, leaving the value there.
using localBuiltinFunction = classImplementationMethodFunction_t;

// The numbers of arguments a built-in takes, as its registration declares them.
struct localBuiltinArity {
    static constexpr std::size_t any = static_cast<std::size_t>(-1); // no upper bound
    std::size_t least = 0;
    std::size_t most = any;
};

class localBuiltinTable {
public:
    // Registers the function under the Latin name and, when given, the Russian name,
    // replacing what those names had; it takes from least to most arguments.
    void add(const std::u16string& name, const std::u16string& russianName, localBuiltinFunction function,
             std::size_t least, std::size_t most);
    // The implementation of an upper-case name, or null.
    localBuiltinFunction find(const std::u16string& nameUpper) const;
    // The argument counts declared for an upper-case name that has a function; false for others.
    bool arityFind(const std::u16string& nameUpper, localBuiltinArity& arity) const;
    // Every name that has a function, Latin and Russian, sorted.
    std::vector<std::u16string> names() const;

    // The table of the process, filled by every topic on first use.
    static const localBuiltinTable& get();
    // Runs a topic of a layer above on the table of the process (start-up, main thread);
    // its built-ins are called on the GUI thread. A null function takes a name away.
    static void topicAdd(void (*topic)(localBuiltinTable& table));
    // Bumped by every add: what a call site found stays valid while it is unchanged.
    static std::uint64_t generation;
    // What a built-in is known to keep to, beyond giving its value.
    enum trait_t : unsigned {
        // It reads its arguments only while no script code can run and never changes them: a
        // call may hand it a variable's own value instead of a copy.
        traitLendable = 1,
        // It computes its value from its arguments alone: it changes no variable, writes nothing
        // and gives the same value again (an object's toString may still run script code).
        traitPure = 2,
        // On success its value is a number or a boolean.
        traitNumber = 4,
        // Given numbers and booleans alone, on success its value is a number or a boolean.
        traitPlainFromPlain = 8,
    };
    static void traitsAdd(localBuiltinFunction function, unsigned traits);
    static unsigned traitsOf(localBuiltinFunction function); // 0 for null
    // A built-in of one number whose value is the number plain computes (false: it refuses the
    // number, state 32), which code on plain values may call in its place.
    using plainFunction = bool (*)(double n, double& value);
    static void plainAdd(localBuiltinFunction function, plainFunction plain);
    static plainFunction plainOf(localBuiltinFunction function); // null for others
    // Likewise a built-in of one text whose value is a number.
    using textPlainFunction = bool (*)(const std::u16string& text, double& value);
    static void textPlainAdd(localBuiltinFunction function, textPlainFunction plain);
    static textPlainFunction textPlainOf(localBuiltinFunction function); // null for others
    // What a call of inner whose value a call of outer (v, 1) alone reads may run in inner's place:
    // a built-in failing as inner does and giving only the part outer keeps (STRINGPARTLEFT read by
    // STRINGPARTRIGHT: one unit, no middle text). Null for others.
    static localBuiltinFunction lastUnitOf(localBuiltinFunction inner, localBuiltinFunction outer);

private:
    std::unordered_map<std::u16string, localBuiltinFunction> byName;
    std::unordered_map<std::u16string, localBuiltinArity> arityByName;
};

#define LOCAL_BUILTIN_TOPICS(X)                                                                                        \
    X(Context)                                                                                                         \
    X(Message) X(Numbers) X(Strings) X(Values) X(Json) X(Files) X(Time) X(Classes) X(Diagnostics) X(GuiOnly) X(Modules)
#define LOCAL_BUILTIN_TOPIC_DECLARE(topic) void builtinsRegister##topic(localBuiltinTable& table);
LOCAL_BUILTIN_TOPICS(LOCAL_BUILTIN_TOPIC_DECLARE)
#undef LOCAL_BUILTIN_TOPIC_DECLARE

// The shared argument rules: a wrong count is state 31, a wrong type 33.
namespace localBuiltins {

inline bool argCountIs(localReturnStateType& state, const std::vector<localValueDescription*>* args, std::size_t least,
                       std::size_t most)
{
    if (args->size() >= least && args->size() <= most) return true;
    state = localReturnStateArgCount;
    return false;
}

inline bool argTypeIs(localReturnStateType& state, const std::vector<localValueDescription*>* args, std::size_t index,
                      std::int32_t type)
{
    if ((*args)[index]->type == type) return true;
    state = localReturnStateArgType;
    return false;
}

// Between least and most arguments, every one a string.
inline bool stringArgsAre(localReturnStateType& state, const std::vector<localValueDescription*>* args,
                          std::size_t least, std::size_t most)
{
    if (!argCountIs(state, args, least, most)) return false;
    for (std::size_t i = 0; i < args->size(); ++i)
        if (!argTypeIs(state, args, i, localValueDescription::typeString)) return false;
    return true;
}

// A number argument truncated toward zero into a 64-bit integer. NaN, the infinities and
// numbers no 64-bit integer holds are state 32: every built-in that truncates a number uses it.
// No double lies between -2^63 - 1 and -2^63, so d is in range exactly where its truncation is;
// the conversion truncates.
inline bool integerGet(localReturnStateType& state, double d, std::int64_t& out)
{
    if (!(d >= -9223372036854775808.0 && d < 9223372036854775808.0)) {
        state = localReturnStateArgValue;
        return false;
    }
    out = static_cast<std::int64_t>(d);
    return true;
}

inline localContextUTF8* objectContext(void* object) { return static_cast<localContextUTF8*>(object); }

} // namespace localBuiltins
