#include "framework/core/system/CAutoreleasePool.h"

namespace Vesk::GUI {

namespace {
char gPoolToken;
}

void* CAutoreleasePool::Create(void** pool)
{
    if (pool)
        *pool = &gPoolToken;
    return &gPoolToken;
}

void CAutoreleasePool::Release(void** pool)
{
    if (pool)
        *pool = nullptr;
}

} // namespace Vesk::GUI
