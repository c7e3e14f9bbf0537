#pragma once

#include "framework/core/core/CColor.h"
#include "framework/core/core/IValueChangedEventProvider.h"
#include "framework/core/events/TCommand.h"
#include "framework/graphics/C2DGraphicsBase.h"
#include "framework/graphics/IFont.h"
#include "framework/graphics/Rectangle.h"
#include "framework/graphics/TextPlacement.h"

#include <memory>
#include <string>

namespace Vesk::Graphics {

// Fit modes and text transforms.
inline constexpr int kFitNone = 0;
inline constexpr int kFitTruncate = 1;
inline constexpr int kFitEllipsis = 2;
inline constexpr int kFitAbbreviate = 3;
inline constexpr int kTextTransformNone = 0;
inline constexpr int kTextTransformLowercase = 1;
inline constexpr int kTextTransformUppercase = 2;

// Shows one line of text from an observable text value: font, colours, alignment, rotation, case
// transform, shortening and an optional automatic size. The text source must outlive the drawer.
// Main thread.
class CTextDrawer : public C2DGraphicsBase {
public:
    CTextDrawer(const Core::TIConstValue<const char*>& text, bool autoSize);
    ~CTextDrawer() override;

    void Draw(IDrawSurface& surface) override;
    bool HitTest(const Core::C2DPoint& /*point*/) override { return true; }
    bool SetOpacity(double opacity) override;
    bool IsTransparent() override { return m_transparent; }
    void SetBackingScaleFactor(double scale) override;

    void SetFont(const IFont& font);
    const IFont& GetFont() const { return Font(); }
    void SetTextPlacement(const TextPlacement& placement);
    TextPlacement GetTextPlacement() const { return m_placement; }
    void SetTextColor(const Core::CColor& color);
    const Core::CColor& GetTextColor() const { return m_textColor; }
    void SetBackgroundColor(const Core::CColor& color);
    const Core::CColor& GetBackgroundColor() const { return m_backgroundColor; }
    void SetTransparent(bool transparent);
    void SetAutoSizeBoth(bool on);
    void SetAutoSize(bool width, bool height);
    void SetFitMode(int mode);
    void SetTextTransform(int transform);
    // The size the text needs (measured without a surface at the backing scale).
    Core::C2DSize GetTextBoxSize();
    // The whole text (after the case transform), and whether the last drawing cut it at the box:
    // shortened by the fit mode, or, without one, wider than the box.
    [[nodiscard]] std::string GetText() const { return GetTransformedText(); }
    [[nodiscard]] bool WasCut();
    void FitSizeToText();

private:
    void OnTextChanged();
    std::string GetTransformedText() const;
    std::string Shorten(IDrawSurface& surface, const std::string& text) const;
    // The font set, or a copy of the default font made at its first use: most drawers are given
    // their font right after they are made.
    IFont& Font() const;

    const Core::TIConstValue<const char*>& m_source;
    mutable std::unique_ptr<IFont> m_font;
    TextPlacement m_placement;
    Core::CColor m_textColor;
    Core::CColor m_backgroundColor;
    bool m_transparent = false;
    bool m_autoWidth;
    bool m_autoHeight;
    int m_fitMode = kFitNone;
    int m_textTransform = kTextTransformNone;
    Core::TCommand<CTextDrawer> m_listener{this, &CTextDrawer::OnTextChanged};
    double m_opacity = 1.0;
    double m_backingScale = 1.0;
    Geometry::Rectangle<double> m_extents;
    bool m_extentsDirty = true;
    bool m_shortened = false;
};

} // namespace Vesk::Graphics
