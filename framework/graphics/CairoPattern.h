#pragma once

#include "framework/graphics/IDrawPattern.h"

#include <cairo.h>

namespace Vesk::Graphics {

class CairoDrawSurface;

// A cairo pattern made by a draw surface; it refers to that surface, which must outlive it.
class CairoPattern : public virtual IDrawPattern {
public:
    // Takes over the pattern reference.
    CairoPattern(CairoDrawSurface& surface, cairo_pattern_t* pattern);
    ~CairoPattern() override;
    CairoPattern(const CairoPattern&) = delete;
    CairoPattern& operator=(const CairoPattern&) = delete;

    void SelectAsSource() override;
    void SelectAsMask() override;
    void SetExtend(int extend) override;
    void SetFilter(int filter) override;

protected:
    cairo_pattern_t* GetPattern() const { return m_pattern; }

private:
    CairoDrawSurface& m_surface;
    cairo_pattern_t* m_pattern;
};

} // namespace Vesk::Graphics
