// Context and memory displays: the functions, variables and registered classes a context
// sees, as UTF-8 text on standard output (or into the log file).
#include <algorithm>
#include <fstream>
#include <iostream>
#include <sstream>

#include "engine/localContextUTF8.h"
#include "engine/localInterpretatorLines.h"
#include "engine/localNameMask.h"
#include "platform/memoryInfo.h"
#include "values/localValueDescription.h"

namespace {

// Writes what a context can reach as sorted lists for a person to read. The displays of functions
// and variables go from this context up through its parents, filter the names by a mask and write
// one numbered block per context, while the class display uses the registry of the global context.
// dispMemo writes to any stream, which is how dispMemoToLog puts the same text into the log file.
std::string address(const void* p)
{
    std::ostringstream text;
    text << p;
    return text.str();
}

std::string utf8(const std::u16string& text) { return localString::wstringToStdStringMultibyte(text); }

// Calls visit for this context and each parent, stopping after one without parent.
template <typename Visit>
void chainWalk(localContextUTF8* context, Visit visit)
{
    for (localContextUTF8* c = context; c != nullptr; c = c->parent) {
        visit(c);
        // A context that is its own parent would otherwise keep the loop going without end.
        if (c->parent == c) break;
    }
}

// A context without a parent is headed as the global one; any other shows its own address and its
// parent's, so the blocks of a chain can be matched up.
std::string contextHeading(const localContextUTF8* c)
{
    std::string text;
    if (c->parent == nullptr) text += " ГЛОБАЛЬНОГО ";
    text += " контекста [" + address(c) + "] ";
    if (c->parent != nullptr) text += " потомка контекста [" + address(c->parent) + "] ";
    return text;
}

} // namespace

// Function names are matched without regard to case in each context, whereas dispMemo respects the
// case in a case-sensitive one.
void localContextUTF8::dispFunc(std::u16string mask)
{
    std::string withMask = mask.empty() ? "" : "с шаблоном имени [" + utf8(mask) + "]";
    std::cout << "\nСПИСОК ФУНКЦИЙ " << withMask << interpretatorTrace("dispFunc", __LINE__) << '\n';
    std::u16string maskUpper = localString::wstringToUpper(mask);
    chainWalk(this, [&](localContextUTF8* c) {
        std::cout << "СПИСОК ФУНКЦИЙ " << withMask << "для " << contextHeading(c) << '\n';
        std::vector<std::u16string> names;
        for (const functionDescription& f : c->functions)
            if (localNameMatchesMask(maskUpper, localString::wstringToUpper(f.name))) names.push_back(f.name);
        std::sort(names.begin(), names.end());
        // The numbers are places in the sorted list and start again at 0 for each context.
        for (size_t i = 0; i < names.size(); ++i) std::cout << i << ' ' << utf8(names[i]) << "() \n";
        std::cout << '\n';
    });
}

void localContextUTF8::dispMemo(std::ostream* out, std::u16string mask)
{
    // A null stream means standard output, the form that dispMemo(mask) uses.
    std::ostream& o = out ? *out : std::cout;
    std::string withMask = mask.empty() ? "" : "с шаблоном имени [" + utf8(mask) + "]";
    o << "\nСПИСОК ПЕРЕМЕННЫХ *************** " << withMask << '\n';
    std::u16string maskUpper = localString::wstringToUpper(mask);
    chainWalk(this, [&](localContextUTF8* c) {
        o << "в том числе список переменных " << (mask.empty() ? "" : withMask + " ") << "для "
          << (c->caseSensitive ? " регистрозависимого " : "") << contextHeading(c) << '\n';
        std::vector<std::u16string> names;
        for (const localVariableDescription& v : c->variables) {
            // A case-sensitive context compares the mask as it was typed; elsewhere both sides are
            // put in upper case first, so the mask "abc" also finds ABC.
            bool match = c->caseSensitive ? localNameMatchesMask(mask, v.name)
                                          : localNameMatchesMask(maskUpper, localString::wstringToUpper(v.name));
            if (match) names.push_back(v.name);
        }
        std::sort(names.begin(), names.end());
        for (size_t i = 0; i < names.size(); ++i) o << i << ' ' << utf8(c->varCoutStdWString(names[i])) << '\n';
        o << '\n';
    });
    o << "Accessible RAM:"
      << utf8(localString::doubleToStdWStringByFormat(localMemoryInfo::totalPhysicalBytes(), u"Ч25.0.,"))
      << interpretatorTrace("dispMemo", __LINE__) << '\n';
}

void localContextUTF8::dispMemo(std::u16string mask) { dispMemo(nullptr, mask); }

// The registered classes, sorted by their Russian names; the mask is not used.
void localContextUTF8::dispClasses(std::u16string)
{
    std::cout << "СПИСОК КЛАССОВ \n\n";
    std::vector<std::u16string> names;
    // Without a global context the list stays empty and the heading is written alone.
    if (globalContext != nullptr)
        for (const localClassDeclaration* declaration : globalContext->classRegistry)
            names.push_back(declaration->nameRus);
    std::sort(names.begin(), names.end());
    for (size_t i = 0; i < names.size(); ++i) {
        // Names were sorted, not declarations, so each declaration is found again by its Russian
        // name. One that is not found leaves a line with its number and no text.
        localClassDeclaration* declaration = getClassDeclarationByName(names[i]);
        std::cout << i << ' ' << (declaration ? utf8(declaration->coutStdWString()) : "") << '\n';
    }
}

void localContextUTF8::dispCont()
{
    dispFunc(u"");
    dispMemo(u"");
    dispClasses(u"");
}

void localContextUTF8::dispMemoToLog(std::u16string mask)
{
    // Opened for appending, so earlier log content stays.
    std::ofstream log(localStd::logFileNameFull, std::ios::app);
    if (!log) {
        std::cout << "Logfile [" << localStd::logFileNameFull << "] open ERROR!"
                  << interpretatorTrace("dispMemoToLog", __LINE__) << '\n';
        return;
    }
    dispMemo(&log, mask);
}

// Describes one variable as address, name and value. The address is that of the variable's
// description, not of its value, and a missing name gives a text instead of a failure.
std::u16string localContextUTF8::varCoutStdWString(std::u16string name)
{
    localVariableDescription* variable = varGetPointerOrNULL(name);
    if (variable == nullptr) return u"variable [" + name + u"] not found!!! ";
    std::ostringstream entry;
    entry << "0x" << std::hex << reinterpret_cast<std::uintptr_t>(variable);
    return u"[" + localString::stdStringMultibyteToStdWstring(entry.str()) + u"]" + u" var [" + variable->name + u"]" +
           u" : " + variable->value->coutStdWString();
}

void localContextUTF8::varCout(std::u16string name) { std::cout << utf8(varCoutStdWString(name)) << '\n'; }

// Lists the variables of this context alone, in the order they are stored, without the parents
// that dispMemo goes through.
void localContextUTF8::varCout()
{
    std::cout << "func: varCout file: ../lib/localInterpretatorUTF8 line: " << __LINE__ << '\n';
    std::cout << "СПИСОК ПЕРЕМЕННЫХ: \n";
    for (size_t i = 0; i < variables.size(); ++i) varCout(variables[i].name);
}
