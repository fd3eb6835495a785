// The part of localText kept out of line: callers' own code inlines as it did without it.
#include "base/localText.h"

localText& localText::prepend(const std::u16string& text)
{
    own(text.size()).insert(0, text);
    return *this;
}
