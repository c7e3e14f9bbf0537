#pragma once
#include "framework/gui/windows/CWindow.h"

namespace Vesk::GUI {

// A ready-made titled, closable and miniaturizable window. Main thread.
class CFrameWindow : public CWindow {
public:
    bool CreateNative(Native::CNativeWindow* parent) override;
};

} // namespace Vesk::GUI
