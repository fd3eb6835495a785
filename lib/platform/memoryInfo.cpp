// Memory figure: stands in for GlobalMemoryStatusEx (total physical memory), via sysconf.
#include "platform/memoryInfo.h"

#include <unistd.h>

double localMemoryInfo::totalPhysicalBytes()
{
    long pages = sysconf(_SC_PHYS_PAGES);
    long pageSize = sysconf(_SC_PAGESIZE);
    if (pages <= 0 || pageSize <= 0) return 0;
    return static_cast<double>(pages) * static_cast<double>(pageSize);
}
