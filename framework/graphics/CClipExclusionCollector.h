#pragma once

#include "framework/graphics/CairoDrawSurface.h"

namespace Vesk::Graphics {

// A face of a cairo context that gathers the rectangles cut out of its clip (the shape
// ExcludeRectangleFromClip makes: the clip's extents and a reversed rectangle of whole units) and
// cuts their union out at once in Apply. Every cut makes cairo's clip more complex, so cutting one
// opaque child after another grows the work with each; one cut of the disjoint rectangles of the
// union leaves the same clip. Any other clip goes straight to the context. The clip extents stay
// those of the context until Apply. Main thread.
class CClipExclusionCollector : public CairoDrawSurface {
public:
    explicit CClipExclusionCollector(cairo_t* context);
    ~CClipExclusionCollector() override;
    CClipExclusionCollector(const CClipExclusionCollector&) = delete;
    CClipExclusionCollector& operator=(const CClipExclusionCollector&) = delete;

    void ClipWithPath() override;
    // Cuts the gathered rectangles out of the context's clip (winding rule; the rule stays set).
    void Apply();

private:
    [[nodiscard]] bool GatherCut();

    cairo_t* m_target;
    cairo_region_t* m_cut;
};

} // namespace Vesk::Graphics
