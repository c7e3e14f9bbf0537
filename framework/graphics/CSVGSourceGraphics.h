#pragma once

#include "framework/core/containers/CNamedAttributes.h"
#include "framework/core/core/CColor.h"
#include "framework/graphics/CSVGGraphics.h"

#include <cstdint>
#include <string>

namespace Vesk::Graphics {

// Inline SVG: the attributes of the svg element and its inner text, written into a small document
// (with the graphics' size and a view box) and parsed lazily, at the next draw, hit test or query
// after a change. The inner graphics draws inside the margins; hit tests shift the point by the
// margins as drawing does. Main thread.
class CSVGSourceGraphics : public C2DGraphicsBase {
public:
    void SetSource(const char* innerText, const Containers::IConstNamedAttributes& attributes);
    void SetInnerSVG(const char* text);
    const char* GetInnerSVG() const { return m_innerText.c_str(); }
    void SetScale(double scale);
    void SetCurrentColor(const Core::CColor& color);
    // 0xBBGGRR.
    std::uint32_t GetCurrentColor() const;
    void SetHorizontalMargin(double margin);
    void SetVerticalMargin(double margin);
    void SetSize(const Core::C2DSize& size) override;

    void Draw(IDrawSurface& surface) override;
    bool HitTest(const Core::C2DPoint& point) override;
    bool SetOpacity(double opacity) override;
    bool IsTransparent() override;
    void FitToContent();

    // The document that RebuildImage parses (with or without the size).
    std::string WriteDocument(bool withSize) const;
    const CSVGGraphics& GetInnerGraphics() const { return m_inner; }

private:
    void RebuildImage(bool withSize);
    void Changed();
    template <class T>
    void SetValue(T& member, const T& value);

    Containers::CNamedAttributes m_attributes;
    std::string m_innerText;
    CSVGGraphics m_inner;
    double m_scale = 1.0;
    double m_horizontalMargin = 0;
    double m_verticalMargin = 0;
    Core::CColor m_currentColor;
    bool m_rebuildNeeded = false;
};

} // namespace Vesk::Graphics
