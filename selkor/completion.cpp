// Completion at selkor's prompt (completion.h).
#include "completion.h"

#include <algorithm>
#include <dirent.h>
#include <sys/stat.h>

#include "base/localString.h"
#include "engine/builtins/builtins.h"
#include "engine/localContextUTF8.h"
#include "engine/localInterpretatorUTF8.h"
#include "engine/localKeywords.h"
#include "engine/localLoadableClasses.h"
#include "values/localClassDeclaration.h"

namespace {

bool isBlank(char16_t c) { return c == u' ' || c == u'\t'; }

// A text shorter than the beginning compares unequal, so it needs no length check. Both arguments
// must already be in upper case.
bool beginsWith(const std::u16string& textUpper, const std::u16string& beginningUpper)
{
    return textUpper.compare(0, beginningUpper.size(), beginningUpper) == 0;
}

// The start of the file name after a leading DO, or npos when the text is no DO command.
std::size_t doFileNameStart(const std::u16string& text)
{
    // For "  do ma" the blanks put at on 2, "do" and the blank after it match, and the name starts
    // at 5. "DO " gives 3, the end of the text: an empty name, which fits every program and
    // folder. "DO" without a blank after it is still a word being typed and gives npos.
    std::size_t at = 0;
    while (at < text.size() && isBlank(text[at])) ++at;
    if (text.size() < at + 3 || localString::wstringToUpper(text.substr(at, 2)) != u"DO" || !isBlank(text[at + 2]))
        return std::u16string::npos;
    at += 2;
    while (at < text.size() && isBlank(text[at])) ++at;
    for (std::size_t i = at; i < text.size(); ++i)
        if (isBlank(text[i])) return std::u16string::npos; // the cursor is past the file name
    return at;
}

bool isProgramName(const std::string& name)
{
    // More than four bytes are asked for, so a file named just ".prg" is no program. The ending
    // counts in any case: "A.PRG" passes.
    return name.size() > 4 && localString::wstringToUpper(localString::stdStringMultibyteToStdWstring(
                                  name.substr(name.size() - 4))) == u".PRG";
}

// Program files and folders whose path begins with the typed one.
std::vector<std::u16string> fileNames(const std::u16string& typed)
{
    const std::string path = localString::wstringToStdStringMultibyte(typed);
    const std::size_t slash = path.rfind('/');
    // The folder keeps its slash, so "lib/ut" splits into "lib/" and "ut", and "/ut" into "/" and
    // "ut". It is put before each name found, because a choice replaces the whole typed path.
    const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    const std::string beginning = slash == std::string::npos ? path : path.substr(slash + 1);
    std::vector<std::u16string> names;
    DIR* listing = ::opendir(folder.empty() ? "." : folder.c_str());
    // A folder that cannot be opened gives no choices rather than an error.
    if (listing == nullptr) return names;
    while (const dirent* entry = ::readdir(listing)) {
        const std::string name = entry->d_name;
        // Unlike the language's names, file names are compared byte by byte, so case matters here.
        if (name == "." || name == ".." || name.compare(0, beginning.size(), beginning) != 0) continue;
        // Hidden entries are offered only once the typed name itself starts with a dot.
        if (name[0] == '.' && (beginning.empty() || beginning[0] != '.')) continue;
        struct stat status;
        // stat follows links, so a link to a folder counts as a folder and a dangling link is left
        // out.
        if (::stat((folder.empty() ? name : folder + name).c_str(), &status) != 0) continue;
        // The slash at the end lets the next Tab go on inside the folder.
        if (S_ISDIR(status.st_mode))
            names.push_back(localString::stdStringMultibyteToStdWstring(folder + name + "/"));
        else if (S_ISREG(status.st_mode) && isProgramName(name))
            names.push_back(localString::stdStringMultibyteToStdWstring(folder + name));
    }
    ::closedir(listing);
    return names;
}

// The names of the language and of the context that begin with the word (upper case).
std::vector<std::u16string> languageNames(const std::u16string& wordUpper, localContextUTF8* context)
{
    std::vector<std::u16string> names;
    // Names are compared in upper case but offered in their own spelling.
    auto offer = [&](const std::u16string& name) {
        if (!name.empty() && beginsWith(localString::wstringToUpper(name), wordUpper)) names.push_back(name);
    };
    for (const localKeywordSpelling* k = localKeywordsBegin(); k != localKeywordsEnd(); ++k) offer(k->text);
    for (const std::u16string& word : localInterpretatorUTF8::shellWords()) offer(word);
    for (const std::u16string& name : localBuiltinTable::get().names()) offer(name);
    for (const std::u16string& name : localLoadableClasses::names()) offer(name);
    if (localContextUTF8::globalContext != nullptr)
        for (const localClassDeclaration* declaration : localContextUTF8::globalContext->classRegistry) {
            offer(declaration->nameLat);
            offer(declaration->nameRus);
        }
    // Goes from the given context out through its parents; a null context skips the loop. A name
    // found at several levels is offered more than once here, and completionFind drops the
    // repeats.
    for (localContextUTF8* c = context; c != nullptr; c = c->parent) {
        for (const localVariableDescription& variable : c->variables) offer(variable.name);
        for (const localContextUTF8::functionDescription& function : c->functions) offer(function.name);
    }
    return names;
}

} // namespace

// A file name after DO is tried first; only when doFileNameStart finds none is the word before the
// cursor looked up among the language's names. Either way wordStart is an index into beforeCursor,
// and the caller replaces the text from there to the cursor.
completionChoices completionFind(const std::u16string& beforeCursor, localContextUTF8* context)
{
    completionChoices choices;
    const std::size_t fileStart = doFileNameStart(beforeCursor);
    if (fileStart != std::u16string::npos) {
        choices.wordStart = fileStart;
        choices.names = fileNames(beforeCursor.substr(fileStart));
    } else {
        std::size_t start = beforeCursor.size();
        while (start > 0 && localInterpretatorUTF8::isWordUnit(beforeCursor[start - 1])) --start;
        choices.wordStart = start;
        // An empty word would begin every name and offer the whole language.
        if (start == beforeCursor.size()) return choices; // no word: nothing to complete
        choices.names = languageNames(localString::wstringToUpper(beforeCursor.substr(start)), context);
    }
    // unique drops only neighbouring equals, so the sort has to come first. Spellings that differ
    // in case are different names here and both stay.
    std::sort(choices.names.begin(), choices.names.end());
    choices.names.erase(std::unique(choices.names.begin(), choices.names.end()), choices.names.end());
    return choices;
}

std::u16string completionCommonBeginning(const std::vector<std::u16string>& names)
{
    if (names.empty()) return std::u16string();
    std::u16string common = names.front();
    // common and firstUpper are read with the same index, so the upper-case form must keep one
    // unit for each unit of the name. Only common gets shorter.
    const std::u16string firstUpper = localString::wstringToUpper(common);
    for (const std::u16string& name : names) {
        const std::u16string upper = localString::wstringToUpper(name);
        std::size_t same = 0;
        while (same < common.size() && same < upper.size() && upper[same] == firstUpper[same]) ++same;
        // With "Print" and "PRIVATE" the first name leaves all five letters, the second stops at N
        // against V, and "Pri" remains in the first name's spelling.
        common.resize(same);
    }
    return common;
}
