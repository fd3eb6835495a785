// Name masks of the memory and function displays and of CLEAR MEMORY.
// mask := { character | "?" } [ "*" ]   (characters after a "*" are never compared)
#include "engine/localNameMask.h"

#include <algorithm>

bool localNameMatchesMask(const std::u16string& mask, const std::u16string& name)
{
    if (mask.empty()) return true;
    size_t longer = std::max(mask.size(), name.size());
    if (mask[0] == u'*') return true;
    if (name.empty()) return false;
    for (size_t i = 0; i < longer; ++i) {
        if (i >= mask.size() || i >= name.size()) return false;
        if (mask[i] != u'?' && mask[i] != name[i]) return false;
        size_t compared = i + 1;
        if (compared == longer) return true;
        if (compared < mask.size() && mask[compared] == u'*') return true;
    }
    return false;
}
