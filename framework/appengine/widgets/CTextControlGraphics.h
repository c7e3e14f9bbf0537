#pragma once
// The drawer of parameter text controls: a text drawer whose text colour is the colour of the
// widget's pushable state (disabled, normal, focused, hovered, pushed; all black until set), hit
// everywhere inside its rectangle; it takes the text drawer's size as its own. Main thread.
#include "framework/appengine/widgets/WidgetStateValues.h"
#include "framework/core/core/CColor.h"
#include "framework/core/events/TArgCommand.h"
#include "framework/core/events/TCommand.h"
#include "framework/graphics/CTextDrawer.h"
#include <array>

namespace Vesk::DataModel::GUIWidgets {

class CTextControlGraphics : public Graphics::C2DGraphicsBase {
public:
    // The text source and the state must outlive the drawer.
    CTextControlGraphics(const Core::TIConstValue<const char*>& text, Core::TIConstValue<PushableWidget::EStateValue>& state,
                         bool autoSize);
    ~CTextControlGraphics() override;
    CTextControlGraphics(const CTextControlGraphics&) = delete;
    CTextControlGraphics& operator=(const CTextControlGraphics&) = delete;

    void Draw(Graphics::IDrawSurface& surface) override { m_drawer.Draw(surface); }
    bool HitTest(const Core::C2DPoint& /*point*/) override { return true; }
    bool SetOpacity(double opacity) override { return m_drawer.SetOpacity(opacity); }
    bool IsTransparent() override { return m_drawer.IsTransparent(); }
    void SetBackingScaleFactor(double scale) override { m_drawer.SetBackingScaleFactor(scale); }
    // The text drawer's size first, then the own.
    void SetSize(const Core::C2DSize& size) override;

    // Index 0..4; the drawn colour changes only when the state shown is that one.
    void SetStateColor(int index, const Core::CColor& color);
    [[nodiscard]] Graphics::CTextDrawer& GetTextDrawer() { return m_drawer; }

private:
    void ApplyStateColor();
    void OnInvalidated(const Core::C2DRectangle& rect) { GetInvalidateEvent().Notify(rect); }
    void OnDrawerSizeChanged() { SetSize(m_drawer.GetSize()); }

    Graphics::CTextDrawer m_drawer;
    std::array<Core::CColor, PushableWidget::kStatesCount> m_colors{};
    Core::TArgCommand<CTextControlGraphics, const Core::C2DRectangle&> m_forward{this, &CTextControlGraphics::OnInvalidated};
    Core::TCommand<CTextControlGraphics> m_stateCommand{this, &CTextControlGraphics::ApplyStateColor};
    Core::TCommand<CTextControlGraphics> m_sizeCommand{this, &CTextControlGraphics::OnDrawerSizeChanged};
    Core::TIConstValue<PushableWidget::EStateValue>& m_state;
};

} // namespace Vesk::DataModel::GUIWidgets
