/*
 * Opens librsvg at run time and looks up its functions by name. The outcome, a full table or null,
 * is settled by the first call of Get and kept, so a failure is not tried again.
 */
#include "framework/graphics/CRsvgLibrary.h"

#include <dlfcn.h>

namespace Vesk::Graphics {

namespace {

constexpr const char* kLibraryName = "librsvg-2.so.2";

template <class TFunction>
bool Resolve(void* library, const char* name, TFunction& function)
{
    function = reinterpret_cast<TFunction>(dlsym(library, name));
    return function != nullptr;
}

} // namespace

bool CRsvgLibrary::Bind(void* library)
{
    // The chain stops at the first missing name and leaves the later pointers null; Get then
    // returns null, so callers never see a half-filled table.
    return Resolve(library, "rsvg_handle_new_from_file", newFromFile) &&
           Resolve(library, "rsvg_handle_new_from_data", newFromData) && Resolve(library, "rsvg_handle_set_dpi", setDpi) &&
           Resolve(library, "rsvg_handle_set_stylesheet", setStylesheet) &&
           Resolve(library, "rsvg_handle_get_intrinsic_size_in_pixels", getIntrinsicSizeInPixels) &&
           Resolve(library, "rsvg_handle_get_intrinsic_dimensions", getIntrinsicDimensions) &&
           Resolve(library, "rsvg_handle_render_document", renderDocument);
}

const CRsvgLibrary* CRsvgLibrary::Get()
{
    // The library stays loaded to the end of the process: the handles made by it may live as
    // long as the process does.
    static const CRsvgLibrary* const bound = []() -> const CRsvgLibrary* {
        // RTLD_NOW makes unresolved symbols fail here, not at a later call.
        void* library = dlopen(kLibraryName, RTLD_NOW | RTLD_LOCAL);
        if (library == nullptr)
            return nullptr;
        static CRsvgLibrary functions;
        if (!functions.Bind(library))
            return nullptr;
        return &functions;
    }();
    return bound;
}

} // namespace Vesk::Graphics
