/*
 * Null-tolerant wrappers over an object's own reference count; Release goes through the virtual
 * ReleaseObject, so a type can act on its last reference.
 */
#include "platform/corefoundation/CFBase.h"

namespace Vesk::Platform::CF {

CFTypeRef Retain(CFTypeRef object)
{
    if (object)
        object->RetainRef();
    return object;
}

long GetRetainCount(CFTypeRef object)
{
    return object ? object->GetCount() : 0;
}

} // namespace Vesk::Platform::CF

namespace Vesk::Platform::CF {

void Release(CFTypeRef object)
{
    if (object)
        object->ReleaseObject();
}

} // namespace Vesk::Platform::CF
