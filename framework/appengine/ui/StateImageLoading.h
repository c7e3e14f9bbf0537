#pragma once
// Loading every state image of one image attribute of an element: the base name and its state
// suffixes ("_disabled", "_hover", "_focus", "_pushed"), each found as the attribute of that name or
// as the file named after the base image, with its masks; the knob, slider, meter and joystick
// elements use it. Main thread (the thread that builds the skin).
#include <cstddef>
#include <span>

#include "framework/appengine/ui/CSkinUIElementsHandler.h"
#include "framework/graphics/ISharedImageResource.h"

namespace Vesk::AppEngine {

struct SStateImage {
    const char* suffix; // null: the base name
    int index;
};

// The five pushable states in loading order: normal, disabled, hovered, focused, pushed.
inline constexpr SStateImage kPushableStateImages[] = {
    {nullptr, 1}, {"_disabled", 0}, {"_hover", 3}, {"_focus", 2}, {"_pushed", 4}};

// Loads the images of base (with middle, e.g. "_selected", before the suffix when not null) and
// hands each found one to store(index, image, mask), which takes both.
template <class Store, std::size_t N>
void LoadStateImages(CSkinUIElementsHandler& handler, const Containers::IConstNamedAttributes& attributes, const char* base,
                     const char* middle, const SStateImage (&states)[N], Store store)
{
    const CSkinUIElementsHandler::SPictureChoices choices = handler.ReadPictureChoices(attributes);
    for (const SStateImage& state : states) {
        const char* parts[3] = {base};
        std::size_t count = 1;
        if (middle != nullptr)
            parts[count++] = middle;
        if (state.suffix != nullptr)
            parts[count++] = state.suffix;
        Graphics::ISharedImageResource* image = nullptr;
        Graphics::ISharedImageResource* mask = nullptr;
        handler.LoadImageAndMasks(attributes, std::span<const char* const>(parts, count), choices, image, mask);
        if (image != nullptr)
            store(state.index, image, mask);
        else
            delete mask;
    }
}

} // namespace Vesk::AppEngine
