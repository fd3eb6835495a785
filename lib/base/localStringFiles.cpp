// Text files of localString: reading and writing a whole text in a chosen code page.
// Lines end in LF on disk (a CR before an LF is dropped when reading); a UTF-8
// byte-order mark is skipped, never written. Base64 files exist in the Qt build only.
#include "base/localString.h"

#include <cstdio>
#include <iostream>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/localDialogSeam.h"
#include "base/localFileBytes.h"
#include "base/localFileWrite.h"
#include "base/localStd.h"

#ifdef LOCAL_QT
#include <QByteArray>
#endif

namespace {

const char* const component = "localInterpretatorUTF8";

std::string trace(const char* func, int line) { return localStd::tracePos(func, component, line); }

// All bytes of the file; false when it cannot be opened or read, or is no regular file
// (a folder, a device, a pipe: nothing streams in without end, and opening never blocks).
bool fileBytesRead(const std::string& osName, std::string& bytes)
{
    const int fd = open(osName.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st;
    std::FILE* f = nullptr;
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && fcntl(fd, F_SETFL, 0) == 0) f = fdopen(fd, "rb");
    if (f == nullptr) {
        close(fd);
        return false;
    }
    char buffer[65536];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes.append(buffer, n);
    const bool ok = std::ferror(f) == 0;
    std::fclose(f);
    return ok;
}

// Replaces the file (append false) or appends to it.
localFileWrite::outcome fileBytesWrite(const std::string& osName, const std::string& bytes, bool append)
{
    return append ? localFileWrite::append(osName, bytes) : localFileWrite::replace(osName, bytes);
}

// Reports a file that could not be written: the critical box "func" in the Qt build
// (naming the file as boxName), else, or when no box can be shown, a line on
// standard output. afterOpen adds the line saying that the write itself failed.
void writeFailureReport(const char* func, int line, const std::u16string& boxName, const std::string& osName,
                        bool afterOpen, bool arrowCursor)
{
#ifdef LOCAL_QT
    std::u16string text = u"func: " + u16(func) + u"\n file: ../lib/" + u16(component) + u"\n line: " +
                          u16(std::to_string(line)) + u"\n" + u"Ошибка записи файла [" + boxName + u"]" + u"\n";
    if (afterOpen) text += u"Ошибка при записи данных в файл.\n";
    if (localDialogSeam::critical(u16(func), text, arrowCursor)) return;
#else
    (void)boxName;
    (void)arrowCursor;
#endif
    std::cout << " Error write file!!! [" << osName << "] " << trace(func, line) << std::endl;
    if (afterOpen)
        std::cout << " Error: writing to file failed after open!!! [" << osName << "] " << trace(func, line)
                  << std::endl;
}

std::u16string lineDecode(const std::string& bytes, localString::possibleCodePage codePage)
{
    switch (static_cast<int>(codePage)) {
    case 0:
    case localString::possibleCodePageUtf8: return localString::stdStringMultibyteToStdWstring(bytes);
    case localString::possibleCodePageCp1251: return localString::stdStringCp1251ToStdWstring(bytes);
    case localString::possibleCodePageCp866: return localString::stdStringCp866ToStdWstring(bytes);
    default: return std::u16string(); // an unknown code page converts nothing
    }
}

// Appends the lines of the file's bytes to text, an LF before each but the first,
// and before the first too when text already holds something. Every line is kept;
// a final LF leaves no empty line behind.
void linesAppend(std::u16string& text, const std::string& bytes, localString::possibleCodePage codePage)
{
    size_t start = 0;
    const bool utf8 = codePage == 0 || codePage == localString::possibleCodePageUtf8;
    if (utf8 && bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) start = 3;
    bool first = true;
    while (start < bytes.size()) {
        const size_t lf = bytes.find('\n', start);
        size_t end = lf == std::string::npos ? bytes.size() : lf;
        if (lf != std::string::npos && end > start && bytes[end - 1] == '\r') --end;
        if (!first || !text.empty()) text += u'\n';
        first = false;
        text += lineDecode(bytes.substr(start, end - start), codePage);
        start = lf == std::string::npos ? bytes.size() : lf + 1;
    }
}

} // namespace

localString::possibleCodePage localString::codePageByName(const std::u16string& name)
{
    const std::u16string n = wstringToUpper(trimL(trimR(name)));
    if (n.size() >= 4 && std::u16string(u"CP866").compare(0, n.size(), n) == 0) return possibleCodePageCp866;
    if (n.size() >= 4 && std::u16string(u"CP1251").compare(0, n.size(), n) == 0) return possibleCodePageCp1251;
    return possibleCodePageUtf8;
}

// Appends the file's text to text. State 23 and false when the file cannot be
// opened or read (text unchanged). Base64 in the Qt-free build: a notice, state 26, false.
bool localString::readFromFile(localReturnStateType& state, const std::u16string& fileName, std::u16string& text,
                               possibleCodePage codePage)
{
    std::string bytes;
    if (!fileBytesRead(localStd::fileNameAsStdStringForOsOperations(fileName), bytes)) {
        state = localReturnStateFileNotFound;
        return false;
    }
    if (codePage == possibleCodePageBase64) {
#ifdef LOCAL_QT
        text += byteArrayToBase64StdWString(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
        return true;
#else
        std::cout << "function localString::readFromFile() with parameter localString::possibleCodePageBase64 "
                     "enabled only in GUI-mode  !"
                  << trace("readFromFile", __LINE__) << std::endl;
        state = localReturnStateGuiOnly;
        return false;
#endif
    }
    linesAppend(text, bytes, codePage);
    return true;
}

bool localFileBytes::read(const std::u16string& fileName, std::string& bytes)
{
    return fileBytesRead(localStd::fileNameAsStdStringForOsOperations(fileName), bytes);
}

bool localString::readFromFile(localReturnStateType& state, const std::u16string& fileName, std::u16string& text,
                               std::u16string codePageName)
{
    return readFromFile(state, fileName, text, codePageByName(codePageName));
}

// Writes text to the file: append 0 replaces it whole (the old bytes stay when that fails),
// else appends. False, with a report, when the path is no regular file or the file cannot be
// opened or written; false without a report for an empty name.
// Base64 in the Qt-free build: a notice, no file, false.
bool localString::save(int append, possibleCodePage codePage, const std::u16string& text,
                       const std::u16string& fileName)
{
    const std::string osName = localStd::fileNameAsStdStringForOsOperations(fileName);
    if (osName.empty()) return false;
    std::string bytes;
    switch (static_cast<int>(codePage)) {
    case 0:
    case possibleCodePageUtf8: bytes = wstringToStdStringMultibyte(text); break;
    case possibleCodePageCp1251: bytes = wstringToStdStringCp1251(text); break;
    case possibleCodePageCp866: bytes = wstringToStdStringCp866(text); break;
    case possibleCodePageBase64: {
#ifdef LOCAL_QT
        const QByteArray decoded = base64StdWStringToByteArray(text);
        bytes.assign(decoded.constData(), static_cast<size_t>(decoded.size()));
        break;
#else
        std::cout << "function localString::save() with parameter localString::possibleCodePageBase64 "
                     "enabled only in GUI-mode  !"
                  << trace("save", __LINE__) << std::endl;
        return false;
#endif
    }
    default: break; // an unknown code page writes nothing
    }
    return localFileBytes::save(append, bytes, fileName);
}

bool localFileBytes::save(int append, const std::string& bytes, const std::u16string& fileName)
{
    const std::string osName = localStd::fileNameAsStdStringForOsOperations(fileName);
    if (osName.empty()) return false;
    const localFileWrite::outcome outcome = fileBytesWrite(osName, bytes, append != 0);
    if (outcome == localFileWrite::outcome::ok) return true;
    writeFailureReport("save", __LINE__, fileName, osName, outcome == localFileWrite::outcome::writeFailed, true);
    return false;
}

void localString::saveFailureReport(const std::u16string& fileName)
{
    writeFailureReport("save", __LINE__, fileName, localStd::fileNameAsStdStringForOsOperations(fileName), false, true);
}

// The older writer: code page 1251 or UTF-8. False, with a report, when the file
// cannot be opened or written.
bool localString::s1ave(int append, const std::u16string& text, const std::u16string& fileName, bool inCp1251)
{
    const std::string osName = localStd::fileNameAsStdStringForOsOperations(fileName);
    if (osName.empty()) return false;
    const std::string bytes = inCp1251 ? wstringToStdStringCp1251(text) : wstringToStdStringMultibyte(text);
    const localFileWrite::outcome outcome = fileBytesWrite(osName, bytes, append != 0);
    if (outcome == localFileWrite::outcome::ok) return true;
    if (outcome == localFileWrite::outcome::notOpened && !inCp1251)
        std::cout << "Error open file! "
                  << "s1ave"
                  << " file: ../lib/" << component << " line: " << __LINE__ << std::endl;
    writeFailureReport("s1ave", __LINE__, u16(osName), osName, outcome == localFileWrite::outcome::writeFailed, false);
    return false;
}
