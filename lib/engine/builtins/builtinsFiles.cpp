// Built-in file functions: the program and working folders, existence checks, deletion,
// reading and appending text, and Base64 files (the Qt build only).
#include <iostream>

#include "base/localStd.h"
#include "base/localString.h"
#include "engine/builtins/builtins.h"
#include "engine/localInterpretatorUTF8.h"

using namespace localBuiltins;

namespace {

using argsType = std::vector<localValueDescription*>;

// False (with state 23 when given) while file access is switched off, as in the fuzz targets.
bool fileAccessAllowed(localReturnStateType* state = nullptr)
{
    if (localInterpretatorUTF8::fileAccessEnabled) return true;
    if (state) *state = localReturnStateFileNotFound;
    return false;
}

bool binaryPath(localReturnStateType& state, localContextUTF8*, void*&, const std::u16string&, argsType* args,
                localValueDescription*& result)
{
    if (!argCountIs(state, args, 0, 0)) return false;
    result->setValString(localStd::binaryPathAsStdWString());
    return true;
}

// CWD ([folder]): the working folder, or whether changing to the folder worked.
bool cwd(localReturnStateType& state, localContextUTF8*, void*&, const std::u16string&, argsType* args,
         localValueDescription*& result)
{
    if (!stringArgsAre(state, args, 0, 1)) return false;
    if (args->empty())
        result->setValString(localStd::cwdAsStdWString());
    else
        result->setValBool(fileAccessAllowed() && localStd::cwdSet((*args)[0]->wStr));
    return true;
}

template <bool (*test)(const std::u16string&)>
bool fileTest(localReturnStateType& state, localContextUTF8*, void*&, const std::u16string&, argsType* args,
              localValueDescription*& result)
{
    if (!stringArgsAre(state, args, 1, 1)) return false;
    result->setValBool(fileAccessAllowed() && test((*args)[0]->wStr));
    return true;
}

bool pathExistNotEmpty(const std::u16string& path) { return !path.empty() && localStd::pathExist(path); }

// STRINGFROMFILE (file): the file read as UTF-8; state 23 when it cannot be read.
bool stringFromFile(localReturnStateType& state, localContextUTF8*, void*&, const std::u16string&, argsType* args,
                    localValueDescription*& result)
{
    if (!stringArgsAre(state, args, 1, 1)) return false;
    std::u16string text;
    if (!fileAccessAllowed(&state) ||
        !localString::readFromFile(state, (*args)[0]->wStr, text, localString::possibleCodePageUtf8))
        return false;
    result->setValString(std::move(text));
    return true;
}

// STRINGAPPENDTOFILE (text, file, [code page]): "CP1251", "CP866" or else UTF-8; the
// boolean tells whether the text was written.
bool stringAppendToFile(localReturnStateType& state, localContextUTF8*, void*&, const std::u16string&, argsType* args,
                        localValueDescription*& result)
{
    if (!stringArgsAre(state, args, 2, 3)) return false;
    localString::possibleCodePage codePage = localString::possibleCodePageUtf8;
    if (args->size() == 3) {
        const std::u16string name =
            localString::wstringToUpper(localString::trimL(localString::trimR((*args)[2]->wStr)));
        if (name == u"CP1251")
            codePage = localString::possibleCodePageCp1251;
        else if (name == u"CP866")
            codePage = localString::possibleCodePageCp866;
    }
    result->setValBool(fileAccessAllowed() && localString::save(1, codePage, (*args)[0]->wStr, (*args)[1]->wStr));
    return true;
}

// BASE64FROMFILE (file): the file's bytes as Base64 text; the console build prints
// its notice and fails with state 26.
bool base64FromFile(localReturnStateType& state, localContextUTF8*, void*&, const std::u16string&, argsType* args,
                    localValueDescription*& result)
{
    if (!stringArgsAre(state, args, 1, 1)) return false;
    std::u16string text;
    if (!fileAccessAllowed(&state) ||
        !localString::readFromFile(state, (*args)[0]->wStr, text, localString::possibleCodePageBase64))
        return false;
    result->setValString(std::move(text));
    return true;
}

// BASE64APPENDTOFILE (text, file): appends the decoded bytes; the console build prints
// its notice, writes nothing and fails with state 26.
bool base64AppendToFile(localReturnStateType& state, localContextUTF8*, void*&, const std::u16string&, argsType* args,
                        localValueDescription*& result)
{
    if (!stringArgsAre(state, args, 2, 2)) return false;
    const bool saved = fileAccessAllowed() &&
                       localString::save(1, localString::possibleCodePageBase64, (*args)[0]->wStr, (*args)[1]->wStr);
#ifdef LOCAL_QT
    result->setValBool(saved);
    return true;
#else
    (void)saved;
    result->setValBool(false);
    state = localReturnStateGuiOnly;
    return false;
#endif
}

} // namespace

void builtinsRegisterFiles(localBuiltinTable& table)
{
    table.add(u"BINARYPATH", u"ПРОГРАММАПУТЬ", binaryPath, 0, 0);
    table.add(u"CWD", u"КАТАЛОГРАБОЧИЙ", cwd, 0, 1);
    table.add(u"FILEEXIST", u"ФАЙЛСУЩЕСТВУЕТ", fileTest<localStd::fileExist>, 1, 1);
    table.add(u"FILEDELETE", u"ФАЙЛУДАЛИТЬ", fileTest<localStd::fileDelete>, 1, 1);
    table.add(u"PATHEXIST", u"ПУТЬСУЩЕСТВУЕТ", fileTest<pathExistNotEmpty>, 1, 1);
    table.add(u"STRINGFROMFILE", u"СТРОКАИЗФАЙЛА", stringFromFile, 1, 1);
    table.add(u"STRINGAPPENDTOFILE", u"СТРОКАДОБАВИТЬВФАЙЛ", stringAppendToFile, 2, 3);
    table.add(u"BASE64FROMFILE", u"", base64FromFile, 1, 1);
    table.add(u"BASE64APPENDTOFILE", u"", base64AppendToFile, 2, 2);
}
