#pragma once
// Action buttons in the light-widget tree: a left and a right action (either may be connected
// later), a pushable state and the action-button gestures. The image button shows one image per
// state; the invisible one draws nothing over its hit area. A button is enabled while its left
// action is (so a button without action stays disabled). Main thread.
#include "framework/appengine/widgets/CActionButtonUserControl.h"
#include "framework/appengine/widgets/CPushableImageWidgetGraphics.h"
#include "framework/graphics/C2DEmptyGraphics.h"
#include "framework/gui/light/CLightWidget.h"
#include <type_traits>

namespace Vesk::DataModel::GUIWidgets {

template <class Drawer>
class TGUIActionButton : public GUI::CLightWidget {
public:
    // Either action may be null.
    explicit TGUIActionButton(const Objects::IConstAction* left = nullptr, const Objects::IConstAction* right = nullptr)
        : m_left(left), m_right(right), m_state(*this), m_graphics(MakeDrawer()),
          m_userControl(&CLightWidget::GetMouseHandler(), &CLightWidget::GetKeyboardHandler(), *this, m_left, m_right, m_state)
    {
        m_left.GetEnableEventProvider()->AddListenerRef(m_enableCommand);
        SetAutoFocus(true);
        ConnectGraphics();
        FollowLeftAction();
    }
    ~TGUIActionButton() override
    {
        DisconnectGraphics();
        m_left.GetEnableEventProvider()->RemoveListenerRef(m_enableCommand);
    }

    [[nodiscard]] Drawer& GetGraphics() override { return m_graphics; }
    GUI::IMouseTarget& GetMouseHandler() override { return m_userControl; }
    GUI::IKeyboardTarget& GetKeyboardHandler() override { return m_userControl; }
    [[nodiscard]] CActionButtonUserControl& GetUserControl() { return m_userControl; }
    [[nodiscard]] Controls::CActionControl& GetLeftControl() { return m_left; }
    [[nodiscard]] Controls::CActionControl& GetRightControl() { return m_right; }
    [[nodiscard]] CPushableWidgetState& GetPushableState() { return m_state; }

private:
    Drawer MakeDrawer()
    {
        if constexpr (std::is_same_v<Drawer, CPushableImageWidgetGraphics>)
            return Drawer(m_state);
        else
            return Drawer(true, true);
    }
    void FollowLeftAction() { Enable(m_left.IsEnabled()); }

    Controls::CActionControl m_left;
    Controls::CActionControl m_right;
    CPushableWidgetState m_state;
    Drawer m_graphics;
    CActionButtonUserControl m_userControl;
    Core::TCommand<TGUIActionButton> m_enableCommand{this, &TGUIActionButton::FollowLeftAction};
};

class CGUIImageActionButton : public TGUIActionButton<CPushableImageWidgetGraphics> {
public:
    using TGUIActionButton::TGUIActionButton;
};

class CGUIInvisibleActionButton : public TGUIActionButton<Graphics::C2DEmptyGraphics> {
public:
    using TGUIActionButton::TGUIActionButton;
};

} // namespace Vesk::DataModel::GUIWidgets
