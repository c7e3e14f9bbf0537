#pragma once
// What events need to know of the view they are for: its frame height, whether it is flipped and
// how a window point maps into it. Views of the native layer implement it.

namespace Vesk::GUI::Native {

class INativeView {
public:
    // Main thread.
    virtual bool IsFlipped() const = 0;
    virtual double GetFrameHeight() const = 0;
    // A point in the window's base coordinates (bottom-left origin) into the view's own.
    virtual void ConvertPointFromWindow(double& x, double& y) const = 0;
    virtual ~INativeView() = default;
};

} // namespace Vesk::GUI::Native
