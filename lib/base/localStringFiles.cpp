// Text files of localString: reading and writing a whole text in a chosen code page.
// Lines end in LF on disk (a CR before an LF is dropped when reading); a UTF-8
// byte-order mark is skipped, never written. Base64 files exist in the Qt build only.
#include "base/localString.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/localDialogSeam.h"
#include "base/localFileBytes.h"
#include "base/localFileWrite.h"
#include "base/localStd.h"
#include "base/localUtf8Pieces.h"

#ifdef LOCAL_QT
#include <QByteArray>
#endif

namespace {

const char* const component = "localInterpretatorUTF8";

std::string trace(const char* func, int line) { return localStd::tracePos(func, component, line); }

int regularFileOpen(const std::string& osName, struct stat& st);

// All bytes of the file; false when it cannot be opened or read, or is no regular file.
bool fileBytesRead(const std::string& osName, std::string& bytes)
{
    struct stat st;
    const int fd = regularFileOpen(osName, st);
    std::FILE* f = fd < 0 ? nullptr : fdopen(fd, "rb");
    if (f == nullptr) {
        if (fd >= 0) close(fd);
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
    if (localDialogSeam::critical({u16(func), u16(QT_TRANSLATE_NOOP("localDialogSeam", "Файл не записан"))}, text,
                                  arrowCursor))
        return;
#else
    (void)boxName;
    (void)arrowCursor;
#endif
    std::cout << " Error write file!!! [" << osName << "] " << trace(func, line) << std::endl;
    if (afterOpen)
        std::cout << " Error: writing to file failed after open!!! [" << osName << "] " << trace(func, line)
                  << std::endl;
}

// Opens a regular file for reading; -1 when it cannot be opened or is no regular file (a
// folder, a device, a pipe: nothing streams in without end, and opening never blocks).
int regularFileOpen(const std::string& osName, struct stat& st)
{
    const int fd = open(osName.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return -1;
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && fcntl(fd, F_SETFL, 0) == 0) return fd;
    close(fd);
    return -1;
}

// Appends the decoding of n bytes in the code page; the bytes decoded (a UTF-8 sequence cut
// off by the end waits unless whole). An unknown code page gives the LFs alone.
std::size_t piecesDecode(const char* bytes, std::size_t n, bool whole, localString::possibleCodePage codePage,
                         std::u16string& text)
{
    switch (static_cast<int>(codePage)) {
    case 0:
    case localString::possibleCodePageUtf8: return localUtf8Pieces::decodeAppend(bytes, n, whole, text);
    case localString::possibleCodePageCp1251: text += localString::stdStringCp1251ToStdWstring(std::string(bytes, n)); break;
    case localString::possibleCodePageCp866: text += localString::stdStringCp866ToStdWstring(std::string(bytes, n)); break;
    default: text.append(static_cast<std::size_t>(std::count(bytes, bytes + n, '\n')), u'\n'); break;
    }
    return n;
}

// Drops each CR that stands before an LF in text from position from on, in place.
void crBeforeLfDrop(std::u16string& text, std::size_t from)
{
    std::size_t kept = from;
    for (std::size_t i = from; i < text.size(); ++i)
        if (text[i] != u'\r' || i + 1 == text.size() || text[i + 1] != u'\n') text[kept++] = text[i];
    text.resize(kept);
}

// Appends the lines of the file to text, read in pieces through one buffer and decoded
// straight into text: an LF before the first line when text already holds something, a CR
// before an LF dropped, every line kept, a final LF leaving no empty line behind, a UTF-8
// byte-order mark at the start skipped. False (text unchanged) when the file cannot be
// opened or read.
bool textFileRead(const std::string& osName, std::u16string& text, localString::possibleCodePage codePage)
{
    struct stat st;
    const int fd = regularFileOpen(osName, st);
    if (fd < 0) return false;
    const std::size_t before = text.size();
    const bool utf8 = codePage == 0 || codePage == localString::possibleCodePageUtf8;
    text.reserve(before + 1 + static_cast<std::size_t>(st.st_size)); // a unit per byte at most
    constexpr std::size_t pieceSize = std::size_t(1) << 20;
    std::unique_ptr<char[]> buffer(new char[pieceSize]);
    std::size_t waiting = 0;   // bytes at the start of buffer not decoded yet
    std::size_t linesFrom = 0; // where the file's own text starts in text; 0 before its first byte
    bool markChecked = !utf8;
    char lastByte = 0;
    bool ok = true;
    for (;;) {
        const ssize_t got = read(fd, buffer.get() + waiting, pieceSize - waiting);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            ok = false;
            break;
        }
        const bool whole = got == 0;
        if (got > 0) lastByte = buffer[waiting + static_cast<std::size_t>(got) - 1];
        std::size_t have = waiting + static_cast<std::size_t>(got), from = 0;
        if (!markChecked && (have >= 3 || whole)) {
            markChecked = true;
            if (have >= 3 && std::memcmp(buffer.get(), "\xEF\xBB\xBF", 3) == 0) from = 3;
        }
        if (markChecked && linesFrom == 0 && have > from) {
            if (before != 0) text += u'\n';
            linesFrom = text.size() + 1; // kept one above, so that 0 means "nothing yet"
        }
        const std::size_t used =
            markChecked ? from + piecesDecode(buffer.get() + from, have - from, whole, codePage, text) : 0;
        waiting = have - used;
        std::memmove(buffer.get(), buffer.get() + used, waiting);
        if (whole) break;
    }
    close(fd);
    if (!ok) {
        text.resize(before);
        return false;
    }
    if (linesFrom != 0) {
        crBeforeLfDrop(text, linesFrom - 1);
        if (lastByte == '\n' && text.size() >= linesFrom) text.pop_back(); // the LF that ends the last line
    }
    if (text.capacity() > text.size() + text.size() / 4) text.shrink_to_fit();
    return true;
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
    const std::string osName = localStd::fileNameAsStdStringForOsOperations(fileName);
    if (codePage != possibleCodePageBase64) {
        if (textFileRead(osName, text, codePage)) return true;
        state = localReturnStateFileNotFound;
        return false;
    }
    std::string bytes;
    if (!fileBytesRead(osName, bytes)) {
        state = localReturnStateFileNotFound;
        return false;
    }
    {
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
