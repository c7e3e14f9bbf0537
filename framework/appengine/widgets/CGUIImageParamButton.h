#pragma once
// Parameter buttons: each click steps the parameter to its next position. The image button shows
// the frame of the parameter's position from the strip of its pushable state; the invisible one
// draws nothing over its hit area. Main thread.
#include "framework/appengine/widgets/CButtonUserControl.h"
#include "framework/appengine/widgets/CParamWidgetBase.h"
#include "framework/appengine/widgets/TFilmStripParamGraphics.h"
#include "framework/graphics/C2DEmptyGraphics.h"
#include <type_traits>

namespace Vesk::DataModel::GUIWidgets {

// The button body over any drawer; Drawer is built on the control and the pushable state, or
// without arguments.
template <class Drawer>
class TGUIParamButton : public CParamWidgetBase {
public:
    explicit TGUIParamButton(ICaptureParam* parameter = nullptr)
        : CParamWidgetBase(parameter), m_graphics(MakeDrawer()),
          m_userControl(BaseMouseHandler(), BaseKeyboardHandler(), *this, GetControl(), GetPushableState())
    {
        ConnectGraphics();
    }
    ~TGUIParamButton() override { DisconnectGraphics(); }

    [[nodiscard]] Drawer& GetGraphics() override { return m_graphics; }
    GUI::IMouseTarget& GetMouseHandler() override { return m_userControl; }
    GUI::IKeyboardTarget& GetKeyboardHandler() override { return m_userControl; }
    [[nodiscard]] CButtonUserControl& GetUserControl() { return m_userControl; }
    void SetLoop(bool loop) { m_userControl.SetLoop(loop); }
    [[nodiscard]] bool GetLoop() const { return m_userControl.GetLoop(); }

private:
    Drawer MakeDrawer()
    {
        if constexpr (std::is_same_v<Drawer, CParamKnobGraphics>)
            return Drawer(GetControl(), GetPushableState());
        else
            return Drawer(true, true);
    }

    Drawer m_graphics;
    CButtonUserControl m_userControl;
};

class CGUIImageParamButton : public TGUIParamButton<CParamKnobGraphics> {
public:
    using TGUIParamButton::TGUIParamButton;
    // The frames of every strip (one per position of the parameter).
    void SetImageCount(int count) { GetGraphics().SetFrameCount(count); }
};

class CGUIInvisibleParamButton : public TGUIParamButton<Graphics::C2DEmptyGraphics> {
public:
    using TGUIParamButton::TGUIParamButton;
};

} // namespace Vesk::DataModel::GUIWidgets
