#include "framework/appengine/widgets/CGUIImageGroupBox.h"

namespace Vesk::DataModel::GUIWidgets {

CGUIImageGroupBox::CGUIImageGroupBox()
{
    ConnectGraphics();
    SetMouseSensitive(false);
}

CGUIImageGroupBox::~CGUIImageGroupBox()
{
    DisconnectGraphics();
}

} // namespace Vesk::DataModel::GUIWidgets
