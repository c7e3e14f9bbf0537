/*
 * Answers every cursor lookup with null, whatever name is passed.
 */
#include "framework/gui/native/CursorResources.h"

namespace Vesk::GUI::Native {

CNativeCursor* LoadCursorFromResource(const char*)
{
    return nullptr;
}

} // namespace Vesk::GUI::Native
