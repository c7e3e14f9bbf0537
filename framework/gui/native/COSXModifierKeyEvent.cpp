#include "framework/gui/native/COSXModifierKeyEvent.h"
#include "framework/gui/native/ModifierIndex.h"

namespace Vesk::GUI::Private {

bool COSXModifierKeyEvent::IsModifierDown(int index) const
{
    return IsModifierIndexDown(m_nativeEvent.GetNSEvent(), index);
}

} // namespace Vesk::GUI::Private
