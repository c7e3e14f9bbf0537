#pragma once
// The owner of a view's tooltip rectangle: asked for the text when the pointer rests in it.
// Main thread.
#include <cstdint>

namespace Vesk::GUI::Native {

class CNativeView;

class IToolTipOwner {
public:
    // The point is in the view's coordinates; null shows no tooltip. The text stays valid until
    // the owner is asked again or destroyed.
    [[nodiscard]] virtual const char* StringForToolTip(CNativeView* view, int64_t tag, double x, double y, void* userData) = 0;
    virtual ~IToolTipOwner() = default;
};

} // namespace Vesk::GUI::Native
