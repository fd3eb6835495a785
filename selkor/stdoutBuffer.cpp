// selkor's standard output buffer (see the header).
#include "stdoutBuffer.h"

#include <cerrno>
#include <unistd.h>

stdoutBuffer::stdoutBuffer() { setp(area, area + sizeof area); }

stdoutBuffer::~stdoutBuffer() { drain(); }

bool stdoutBuffer::drain()
{
    const char* next = pbase();
    const char* end = pptr();
    // The area is emptied before writing; next and end keep the old bounds, so bytes that fail to
    // go out are not tried again.
    setp(area, area + sizeof area);
    if (firstError != 0) return false;
    while (next < end) {
        const ssize_t written = ::write(STDOUT_FILENO, next, static_cast<size_t>(end - next));
        if (written < 0 && errno == EINTR) continue;
        // A write of zero bytes counts as EIO, or the loop would never end.
        if (written <= 0) {
            firstError = written < 0 ? errno : EIO;
            return false;
        }
        next += written;
    }
    return true;
}

int stdoutBuffer::overflow(int c)
{
    // Draining first makes room for c.
    if (!drain()) return traits_type::eof();
    if (!traits_type::eq_int_type(c, traits_type::eof())) sputc(traits_type::to_char_type(c));
    return traits_type::not_eof(c);
}

int stdoutBuffer::sync() { return drain() ? 0 : -1; }
