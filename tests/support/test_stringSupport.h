// Helpers of the text and process tests: temporary folders, file bytes, outside
// commands run as oracles, and locale guards.
#pragma once
#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <locale>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace textTest {

// A fresh folder under /tmp, removed with everything in it.
struct tempFolder {
    std::string path;
    tempFolder()
    {
        char pattern[] = "/tmp/lumraTextXXXXXX";
        const char* made = mkdtemp(pattern);
        path = made != nullptr ? made : "";
    }
    ~tempFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    std::string operator/(const std::string& name) const { return path + "/" + name; }
};

inline std::string fileBytesGet(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void fileBytesPut(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Runs a shell command with input as its standard input; returns what it wrote to
// standard output, and its exit status in status (-1 when it could not run).
inline std::string commandRun(const std::string& command, const std::string& input, int* status = nullptr)
{
    char inputName[] = "/tmp/lumraInputXXXXXX";
    const int fd = mkstemp(inputName);
    if (fd < 0) {
        if (status) *status = -1;
        return std::string();
    }
    const bool written = input.empty() || write(fd, input.data(), input.size()) == static_cast<ssize_t>(input.size());
    close(fd);
    if (!written) {
        unlink(inputName);
        if (status) *status = -1;
        return std::string();
    }
    std::string output;
    std::FILE* pipe = popen((command + " < " + inputName + " 2>/dev/null").c_str(), "r");
    int exitStatus = -1;
    if (pipe != nullptr) {
        char buffer[65536];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
        const int raw = pclose(pipe);
        exitStatus = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    }
    unlink(inputName);
    if (status) *status = exitStatus;
    return output;
}

// Sets the C and C++ locales for the lifetime of the guard; ok tells whether the
// locale exists. Restores the classic "C" locale afterwards.
struct localeGuard {
    bool ok;
    explicit localeGuard(const char* name)
    {
        ok = std::setlocale(LC_ALL, name) != nullptr;
        if (ok) {
            try {
                std::locale::global(std::locale(name));
            } catch (const std::exception&) {
                ok = false;
            }
        }
    }
    ~localeGuard()
    {
        std::setlocale(LC_ALL, "C");
        std::locale::global(std::locale::classic());
    }
};

// Bytes as hexadecimal pairs, for readable failure messages.
inline std::string hexOf(const std::string& bytes)
{
    std::string out;
    char buffer[4];
    for (const char c : bytes) {
        std::snprintf(buffer, sizeof buffer, "%02X ", static_cast<unsigned char>(c));
        out += buffer;
    }
    return out;
}

inline std::string hexOf(const std::u16string& units)
{
    std::string out;
    char buffer[8];
    for (const char16_t c : units) {
        std::snprintf(buffer, sizeof buffer, "%04X ", static_cast<unsigned>(c));
        out += buffer;
    }
    return out;
}

} // namespace textTest
