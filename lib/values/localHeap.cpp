// Heap: the free memory of the C library handed back to the system after a large release.
#include "values/localHeap.h"
#ifdef __GLIBC__
#include <malloc.h>
#endif

void localHeap::giveBack()
{
#ifdef __GLIBC__
    if (mallinfo2().fordblks >= giveBackBytes) malloc_trim(0);
#endif
}
