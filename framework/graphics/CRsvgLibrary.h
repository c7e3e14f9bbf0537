#pragma once

#include <librsvg/rsvg.h>

namespace Vesk::Graphics {

// librsvg's entry points that the SVG images use, bound on the first use instead of when the
// process or plug-in module loads: the library and the tree of libraries it brings in cost a
// plug-in host's load of our module a large share of its time, and only drawing needs them.
class CRsvgLibrary {
public:
    // Any thread. The library bound once per process; null when it or one of its entry points
    // is missing, so that every SVG image then fails to load as an unreadable one does.
    [[nodiscard]] static const CRsvgLibrary* Get();

    decltype(&rsvg_handle_new_from_file) newFromFile = nullptr;
    decltype(&rsvg_handle_new_from_data) newFromData = nullptr;
    decltype(&rsvg_handle_set_dpi) setDpi = nullptr;
    decltype(&rsvg_handle_set_stylesheet) setStylesheet = nullptr;
    decltype(&rsvg_handle_get_intrinsic_size_in_pixels) getIntrinsicSizeInPixels = nullptr;
    decltype(&rsvg_handle_get_intrinsic_dimensions) getIntrinsicDimensions = nullptr;
    decltype(&rsvg_handle_render_document) renderDocument = nullptr;

private:
    CRsvgLibrary() = default;
    [[nodiscard]] bool Bind(void* library);
};

} // namespace Vesk::Graphics
