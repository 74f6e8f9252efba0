#include "platform/memory/FreeMemory.h"

#include <cstdlib>  // before the test: the C library's own headers tell which library it is
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace platform {

void ReturnFreeMemory()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

}  // namespace platform
