// selkor's output buffer in front of standard output for a code-page-866 terminal:
// ASCII passes at once; each run of other bytes is recoded from UTF-8 to code page 866
// when the next ASCII byte arrives.
#pragma once
#include <streambuf>
#include <string>

class coutMainBufferClass : public std::streambuf {
public:
    explicit coutMainBufferClass(std::streambuf* target);
    ~coutMainBufferClass() override;

protected:
    int overflow(int c) override;
    // Flushes the target so a pipe sees the prompt; held bytes stay held.
    int sync() override;

private:
    char lastChar = 0;
    std::streambuf* target; // standard output's previous buffer, not owned
    std::string held;
};
