// selkor's output buffer for a code-page-866 terminal (see the header).
// The put area stays empty, so every byte reaches overflow.
#include "cp866Buffer.h"

#include "base/localString.h"

coutMainBufferClass::coutMainBufferClass(std::streambuf* target) : target(target) { setp(nullptr, nullptr); }

coutMainBufferClass::~coutMainBufferClass() = default; // held bytes are dropped

int coutMainBufferClass::overflow(int c)
{
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    lastChar = traits_type::to_char_type(c);
    unsigned char byte = static_cast<unsigned char>(lastChar);
    if (byte >= 1 && byte <= 127) {
        if (!held.empty()) {
            std::string recoded =
                localString::wstringToStdStringCp866(localString::stdStringMultibyteToStdWstring(held));
            held.clear();
            const std::streamsize size = static_cast<std::streamsize>(recoded.size());
            if (target->sputn(recoded.data(), size) != size) return traits_type::eof();
        }
        if (traits_type::eq_int_type(target->sputc(lastChar), traits_type::eof())) return traits_type::eof();
    } else {
        held += lastChar;
    }
    return c;
}

int coutMainBufferClass::sync() { return target->pubsync(); }
