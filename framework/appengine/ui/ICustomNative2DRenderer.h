#pragma once
// What draws a custom widget: its preferred size, its drawing into the platform's drawing context
// and its hit test. Main thread.

namespace Vesk::AppEngine {

class ICustomNative2DRenderer {
public:
    // -1: no preferred size.
    [[nodiscard]] virtual int GetWidth() = 0;
    [[nodiscard]] virtual int GetHeight() = 0;
    virtual void SetWidth(int width) = 0;
    virtual void SetHeight(int height) = 0;
    // context is the surface's native drawing context, already carrying its transformation.
    virtual void Draw(void* context, double horizontalScale, double verticalScale) = 0;
    [[nodiscard]] virtual bool IsTransparent() = 0;
    [[nodiscard]] virtual bool HitTest(int x, int y) = 0;
    virtual ~ICustomNative2DRenderer() = default;
};

} // namespace Vesk::AppEngine
