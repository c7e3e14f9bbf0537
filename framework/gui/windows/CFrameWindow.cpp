/*
 * Creates its native window through CreateWithFlags, with the fixed kFrame flags at each creation.
 */
#include "framework/gui/windows/CFrameWindow.h"
#include "framework/gui/windows/WindowStyle.h"

namespace Vesk::GUI {

bool CFrameWindow::CreateNative(Native::CNativeWindow* parent)
{
    return CreateWithFlags(parent, WindowStyle::kFrame);
}

} // namespace Vesk::GUI
