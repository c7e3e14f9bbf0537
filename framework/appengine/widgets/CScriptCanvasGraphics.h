#pragma once
// The drawer of a script canvas: every redraw runs the canvas's render command (not owned: the
// skin model owns it) with the widget's surface as the scripts' current surface, scaled so that
// the script draws in skin units, with the canvas font selected and the text colour as the
// source. Nothing is cached between redraws. Disconnecting (the skin unloading its scripts)
// forgets the command, after which the canvas draws nothing. Main thread.
#include "framework/core/core/CColor.h"
#include "framework/core/core/IDisconnect.h"
#include "framework/core/core/VeskAssert.h"
#include "framework/core/events/ICommand.h"
#include "framework/graphics/C2DGraphicsBase.h"
#include "framework/graphics/IFont.h"

#include <memory>

namespace Vesk::DataModel::GUIWidgets {

class CScriptCanvasGraphics : public Graphics::C2DGraphicsBase, public virtual Core::IDisconnect {
public:
    CScriptCanvasGraphics();
    ~CScriptCanvasGraphics() override;

    void Draw(Graphics::IDrawSurface& surface) override;
    // Every point hits when the canvas is mouse sensitive, none otherwise.
    bool HitTest(const Core::C2DPoint& /*point*/) override { return m_mouseSensitive; }
    // Whether the script applies the widget's opacity itself.
    bool SetOpacity(double /*opacity*/) override { return m_handlesOpacity; }
    bool IsTransparent() override { return m_transparent; }
    void Disconnect() override { m_command = nullptr; }

    // Not owned; null draws nothing.
    void SetCommand(Core::ICommand* command) { m_command = command; }
    [[nodiscard]] bool HasCommand() const { return m_command != nullptr; }
    void SetMouseSensitive(bool sensitive) { m_mouseSensitive = sensitive; }
    void SetHandlesOpacity(bool handles) { m_handlesOpacity = handles; }
    void SetTransparent(bool transparent) { m_transparent = transparent; }
    // The element's pixel scale factor; a scale of 0 or less counts as 1.
    void SetScale(double scale);
    [[nodiscard]] double GetScale() const { return m_scale; }
    // A different colour is stored and redraws the canvas.
    void SetTextColor(const Core::CColor& color);
    [[nodiscard]] Core::CColor GetTextColor() const { return m_textColor; }
    // The font in pixels (the canvas keeps a copy and redraws); the script finds it selected at
    // its size in skin units.
    void SetFont(const Graphics::IFont& font);
    // Only once a font was set.
    [[nodiscard]] const Graphics::IFont& GetFont() const
    {
        VESK_ASSERT(m_font != nullptr);
        return *m_font;
    }
    [[nodiscard]] bool HasFont() const { return m_font != nullptr; }

private:
    // The font the surface gets: the canvas font at its size over the scale.
    void RebuildDrawFont();

    bool m_handlesOpacity = false;
    double m_scale = 1.0;
    bool m_transparent = true;
    Core::ICommand* m_command = nullptr;
    Core::CColor m_textColor;
    std::unique_ptr<Graphics::IFont> m_font;
    std::unique_ptr<Graphics::IFont> m_drawFont;
    bool m_mouseSensitive = false;
};

} // namespace Vesk::DataModel::GUIWidgets
