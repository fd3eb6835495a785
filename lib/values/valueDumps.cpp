// Diagnostic dumps: the one-line description of a value, the pool listing with the
// live-instance counters, and class declarations with their members.
#include "base/localStd.h"
#include "base/localString.h"
#include "values/localClassDeclaration.h"
#include "values/localMemoryManager.h"
#include "values/localValueDescription.h"
#include "values/localValueList.h"
#include "values/localValueTable.h"
#include <algorithm>
#include <fstream>
#include <iostream>
#include <sstream>

namespace {

// Each byte becomes one UTF-16 unit without any decoding, so the text must be pure ASCII, as the
// pointer texts are.
std::u16string widen(const std::string& ascii) { return std::u16string(ascii.begin(), ascii.end()); }

std::string pointerText(const void* p)
{
    // The stream chooses how a pointer looks, so the form of an address, a null one included,
    // depends on the standard library.
    std::ostringstream s;
    s << p;
    return s.str();
}

// More than 30 characters: the first 50 (or all) followed by "...".
std::u16string shortened(const std::u16string& text)
{
    // A text of 31 to 50 units is kept whole and still gets the dots: 40 units become 43, while 60
    // become 53.
    if (text.size() <= 30) return text;
    return text.substr(0, 50) + u"...";
}

// Holds pointers, not copies: the counter is read when the dump is printed, so both label and
// counter must live as long as dumps can be made.
struct counterLine_t {
    const char* label;
    const std::uint64_t* counter;
    bool beforeValueCounters;
};

// Function-local, so that registrations made during static initialisation find it.
std::vector<counterLine_t>& counterLines()
{
    static std::vector<counterLine_t> lines;
    return lines;
}

} // namespace

void localMemoryManager::counterLineAdd(const char* label, const std::uint64_t* counter, bool beforeValueCounters)
{
    // The counter's address identifies a line. Registering it again is ignored, and the first
    // label and position stay.
    for (const counterLine_t& line : counterLines())
        if (line.counter == counter) return;
    counterLines().push_back(counterLine_t{label, counter, beforeValueCounters});
}

std::u16string localValueDescription::coutStdWString() const
{
    std::u16string line = u" address: [" + widen(pointerText(this)) + u"] ";
    line += u" Type: [" + getTypeName() + u"] ";
    // Only objects get a className part, and one without a class is still described instead of
    // dereferencing null.
    if (type == typeObject)
        line += u" className: [" + (objectClass ? objectClass->nameLat : std::u16string(u"<unknown class>")) + u"] ";
    line += u" num: [" + localString::doubleToStdWString(num) + u"] ";
    // A class may translate the stored pointer into the address to show. The type and both
    // pointers are tested first, since the function is called only when mapped is true; other
    // values show object itself.
    const bool mapped = type == typeObject && objectClass && objectClass->objectAddressFunction;
    line += u" pointer: [" + widen(pointerText(mapped ? objectClass->objectAddressFunction(object) : object)) + u"] ";
    line += u" wStr: [" + shortened(wStr) + u"] ";
    line += u" Val: [" + shortened(toString()) + u"] ";
    return line;
}

// Writes neither a line end nor a flush; both are left to the caller.
void localValueDescription::COUT() const { std::cout << localString::wstringToStdStringMultibyte(coutStdWString()); }

void localMemoryManager::disp(std::ostream* out)
{
    // This notice goes to the console even when the caller passed a stream of its own.
    if (!manager) {
        std::cout << "localMemoryManager::manager not created yet!" << std::endl;
        return;
    }
    std::ostream& o = out ? *out : std::cout;
    const std::vector<localValueDescription>& values = manager->values;
    o << " [num] "
      << " [addr] "
      << " [links]"
      << " [obj-links]" << '\n';
    std::size_t used = 0;
    for (std::size_t i = 0; i < values.size(); ++i) {
        const localValueDescription& v = values[i];
        // Counting comes before the skip below, so "used" covers the whole pool and not just the
        // printed lines.
        if (v.linkCounter != 0) ++used;
        // Free values are left out once more than 256 are reserved. The printed number is still
        // the index in the pool, so the numbering then shows gaps.
        if (manager->reservedCount > 256 && v.linkCounter == 0) continue;
        o << " [" << i << "] "
          << " [" << static_cast<const void*>(&v) << "] "
          << " [" << v.linkCounter << "] ";
        // Values that are no objects, or whose class has no link counter, get no [obj-links]
        // bracket, so their lines have one column fewer.
        if (v.type == localValueDescription::typeObject && v.objectClass && v.objectClass->linkCounterFunction) {
            void* counted = v.object;
            o << " [" << v.objectClass->linkCounterFunction(counted, 0) << "] ";
        }
        o << localString::wstringToStdStringMultibyte(v.coutStdWString()) << '\n';
    }
    o << "all reserved " << manager->reservedCount << '\n';
    o << "used " << used << '\n';
    // Registered lines are printed in two passes around the four fixed counters, each pass in
    // order of registration.
    for (const counterLine_t& line : counterLines())
        if (line.beforeValueCounters) o << line.label << ' ' << *line.counter << '\n';
    o << "localClassDeclaration::counterStaticTotal " << localClassDeclaration::counterStaticTotal << '\n';
    o << "localValueDescription::counterStaticTotal " << localValueDescription::counterStaticTotal << '\n';
    o << "localValueList::counterStaticTotal " << localValueList::counterStaticTotal << '\n';
    o << "localValueTable::counterStaticTotal " << localValueTable::counterStaticTotal << '\n';
    for (const counterLine_t& line : counterLines())
        if (!line.beforeValueCounters) o << line.label << ' ' << *line.counter << '\n';
    o.flush();
}

void localMemoryManager::dispToLog()
{
    // Append mode keeps the earlier dumps in the log.
    std::ofstream log(localStd::logFileNameFull, std::ios::app);
    if (!log) {
        std::cout << "Logfile [" << localStd::logFileNameFull << "] open ERROR!"
                  << " func: dispToLog file: lib\\localinterpretatorutf8 line: " << __LINE__ << std::endl;
        return;
    }
    // When there is no manager yet, disp reports that on the console and the log receives nothing.
    disp(&log);
}

std::u16string localClassDeclaration::coutStdWString() const
{
    return nameRus + u" (" + nameLat + u") " + u" - " + description + u" ";
}

std::u16string localClassMember::coutStdWString() const
{
    // exec marks a method, and one whose name is blank is shown as the constructor. Members
    // without exec are shown as attributes, with a mark for each accessor they have.
    if (exec) return name + (localString::trimL(name).empty() ? u"<конструктор>" : u"() : метод ");
    std::u16string text = name + u" : аттрибут ";
    if (get) text += u" [readable] ";
    if (set) text += u" [writeable] ";
    return text;
}

void localClassDeclaration::membersCout(std::u16string text)
{
    text.clear();
    std::vector<std::u16string> texts;
    for (const localClassMember* member : members) texts.push_back(member->coutStdWString());
    // A class without members prints nothing, not even the heading.
    if (texts.empty()) return;
    // The sort compares UTF-16 units, so Latin names come before Cyrillic ones. The printed index
    // is the place in this sorted list, not the declared order.
    std::sort(texts.begin(), texts.end());
    std::cout << ". члены класса " << localString::wstringToStdStringMultibyte(coutStdWString()) << '\n';
    for (std::size_t i = 0; i < texts.size(); ++i)
        std::cout << "... " << i << " " << localString::wstringToStdStringMultibyte(texts[i]) << '\n';
    std::cout.flush();
}
