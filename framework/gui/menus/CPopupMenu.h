#pragma once
#include "framework/core/core/C2DPoint.h"
#include "framework/core/core/C2DSize.h"
#include "framework/gui/menus/CMenuBase.h"

namespace Vesk::GUI {

class IWidget;

namespace Native {
class CNativeLoop;
class CNativeView;
} // namespace Native

// A menu shown on demand at a screen point over a view, in a window of its own; answers the chosen
// index (-1 when it was dismissed). Main thread.
class CPopupMenu : public CMenuBase {
public:
    CPopupMenu() : CMenuBase("") {}
    int PopupOverWidget(IWidget& widget, const Core::C2DPoint& screenPoint);
    // Below a control whose rectangle on the screen the caller names (above it where the screen
    // has no room); the widget is the one the menu belongs to.
    int PopupBelow(IWidget& widget, const Core::C2DPoint& controlTopLeft, const Core::C2DSize& controlSize);
    int PopupInView(Native::CNativeView* view, const Core::C2DPoint& screenPoint);
    // The loop the popup runs in (the main loop unless given another).
    void SetLoop(Native::CNativeLoop* loop) { m_loop = loop; }

protected:
    void OnItemChosen(int index) override;

private:
    Native::CNativeLoop* m_loop = nullptr;
};

} // namespace Vesk::GUI
