#pragma once
// What a custom widget tells the skin about its look: a part to draw again, a new preferred size.
// Main thread.

namespace Vesk::AppEngine {

class IAppGuiNotifier {
public:
    virtual void Invalidate(int x, int y, int width, int height) = 0;
    virtual void NotifySizeChanged() = 0;
    virtual ~IAppGuiNotifier() = default;
};

} // namespace Vesk::AppEngine
