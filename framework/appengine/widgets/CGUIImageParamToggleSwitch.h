#pragma once
// Toggle switches: momentary buttons that hold their parameter at the top of its range while
// pressed. The image switch shows one image per pushable state; the invisible one draws nothing
// over its hit area. The control has two positions. Main thread.
#include "framework/appengine/widgets/CParamWidgetBase.h"
#include "framework/appengine/widgets/CPushableImageWidgetGraphics.h"
#include "framework/appengine/widgets/CToggleSwitchUserControl.h"
#include "framework/graphics/C2DEmptyGraphics.h"
#include <type_traits>

namespace Vesk::DataModel::GUIWidgets {

// The switch body over any drawer; Drawer is built on the pushable state, or as an invisible hit
// area.
template <class Drawer>
class TGUIParamToggleSwitch : public CParamWidgetBase {
public:
    explicit TGUIParamToggleSwitch(ICaptureParam* parameter = nullptr)
        : CParamWidgetBase(parameter), m_graphics(MakeDrawer()),
          m_userControl(BaseMouseHandler(), BaseKeyboardHandler(), *this, GetControl(), GetPushableState())
    {
        GetControl().SetPositionsCount(2);
        ConnectGraphics();
    }
    ~TGUIParamToggleSwitch() override { DisconnectGraphics(); }

    [[nodiscard]] Drawer& GetGraphics() override { return m_graphics; }
    GUI::IMouseTarget& GetMouseHandler() override { return m_userControl; }
    GUI::IKeyboardTarget& GetKeyboardHandler() override { return m_userControl; }
    [[nodiscard]] CToggleSwitchUserControl& GetUserControl() { return m_userControl; }

private:
    Drawer MakeDrawer()
    {
        if constexpr (std::is_same_v<Drawer, CPushableImageWidgetGraphics>)
            return Drawer(GetPushableState());
        else
            return Drawer(true, true);
    }

    Drawer m_graphics;
    CToggleSwitchUserControl m_userControl;
};

class CGUIImageParamToggleSwitch : public TGUIParamToggleSwitch<CPushableImageWidgetGraphics> {
public:
    using TGUIParamToggleSwitch::TGUIParamToggleSwitch;
};

class CGUIInvisibleParamToggleSwitch : public TGUIParamToggleSwitch<Graphics::C2DEmptyGraphics> {
public:
    using TGUIParamToggleSwitch::TGUIParamToggleSwitch;
};

} // namespace Vesk::DataModel::GUIWidgets
