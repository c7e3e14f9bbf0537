/*
 * Connects the graphics in the constructor and disconnects them in the destructor, before the
 * members die.
 */
#include "framework/appengine/ui/CInternalSkinLightWidget.h"

namespace Vesk::AppEngine {

CInternalSkinLightWidget::CInternalSkinLightWidget()
{
    ConnectGraphics();
}

CInternalSkinLightWidget::~CInternalSkinLightWidget()
{
    DisconnectGraphics();
}

} // namespace Vesk::AppEngine
