#pragma once
// Draws a list of text lines, one below the other, in the system text colour; its size follows the
// lines (10 units of margin around the widest line and 1.5 font sizes per line).
// Main thread.
#include "framework/core/core/CCharString.h"
#include "framework/graphics/C2DGraphicsBase.h"
#include "framework/graphics/IFont.h"
#include <memory>
#include <vector>

namespace Vesk::GUI::Dialogs {

class CLogTextDrawer : public Graphics::C2DGraphicsBase {
public:
    // Draws with a clone of the default font, or of the given one.
    CLogTextDrawer();
    explicit CLogTextDrawer(const Graphics::IFont& font);
    ~CLogTextDrawer() override;
    CLogTextDrawer(const CLogTextDrawer&) = delete;
    CLogTextDrawer& operator=(const CLogTextDrawer&) = delete;

    void Draw(Graphics::IDrawSurface& surface) override;
    bool HitTest(const Core::C2DPoint& /*point*/) override { return true; }
    bool SetOpacity(double opacity) override;
    bool IsTransparent() override { return true; }
    void SetBackingScaleFactor(double scale) override;

    // Appends a copy of the line (nothing for null).
    void AddLine(const char* line);
    void RemoveAllLines();
    [[nodiscard]] const std::vector<Core::CCharString>& GetLines() const { return m_lines; }
    // Every line followed by a line feed.
    [[nodiscard]] Core::CCharString GetText() const;

private:
    [[nodiscard]] double GetLineHeight() const;
    void UpdateSize();

    std::unique_ptr<Graphics::IFont> m_font;
    std::vector<Core::CCharString> m_lines;
    double m_backingScale = 1.0;
    double m_opacity = 1.0;
};

} // namespace Vesk::GUI::Dialogs
