#pragma once
// A native cursor: a shape of the window system's cursor font, reference-counted the way the
// toolkit's cursor records expect (created retained; the last release frees it). Retain and
// Release may be called from any thread.
#include <atomic>
#include <cstdint>

namespace Vesk::GUI::Native {

enum class ECursorShape : int32_t {
    Arrow,
    PointingHand,
    Crosshair,
    ResizeUp,
    ResizeLeftRight,
    ResizeUpDown,
    OperationNotAllowed,
    IBeam,
    OpenHand,
};

class CNativeCursor {
public:
    // A new cursor with a retain count of 1.
    [[nodiscard]] static CNativeCursor* Create(ECursorShape shape);
    // Any thread.
    void Retain();
    // Frees the cursor when the count reaches zero. Any thread.
    void Release();
    [[nodiscard]] int32_t GetRetainCount() const { return m_count.load(); }
    [[nodiscard]] ECursorShape GetShape() const { return m_shape; }
    // The X cursor-font glyph of the shape.
    [[nodiscard]] unsigned GetX11FontShape() const;

private:
    explicit CNativeCursor(ECursorShape shape) : m_shape(shape) {}
    ~CNativeCursor() = default;

    ECursorShape m_shape;
    std::atomic<int32_t> m_count{1};
};

} // namespace Vesk::GUI::Native
