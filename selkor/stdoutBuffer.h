// selkor's standard output: a buffer in front of descriptor 1 that keeps the error of the
// first write that failed (a closed or full output, a broken pipe); what follows is dropped.
#pragma once
#include <streambuf>

class stdoutBuffer : public std::streambuf {
public:
    stdoutBuffer();
    ~stdoutBuffer() override;
    stdoutBuffer(const stdoutBuffer&) = delete;
    stdoutBuffer& operator=(const stdoutBuffer&) = delete;

    // The errno of the first failed write; 0 while every write went through.
    int error() const { return firstError; }

protected:
    int overflow(int c) override;
    int sync() override;

private:
    // Writes the put area out; false (the area dropped) when a write fails.
    bool drain();

    char area[8192];
    int firstError = 0;
};
