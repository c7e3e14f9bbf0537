#pragma once

#include "framework/graphics/IBitmap.h"

#include <cstdint>
#include <memory>

namespace Vesk::AngelScriptEngine {

// The script's "Bitmap": a bitmap the wrapper owns and a plain reference count that starts at 1
// for the script that receives it. The last release deletes the bitmap and the wrapper.
// Main thread (the thread that runs the engine's scripts).
class BitmapWrapper {
public:
    explicit BitmapWrapper(std::unique_ptr<Graphics::IBitmap> bitmap) : m_bitmap(std::move(bitmap)) {}
    BitmapWrapper(const BitmapWrapper&) = delete;
    BitmapWrapper& operator=(const BitmapWrapper&) = delete;

    void AddRef() { ++m_count; }
    void Release()
    {
        if (--m_count == 0)
            delete this;
    }

    [[nodiscard]] Graphics::IBitmap& GetBitmap() const { return *m_bitmap; }
    // Whether the bitmap has pixel memory.
    [[nodiscard]] bool HasPixels() const { return m_bitmap->GetBits() != nullptr; }

private:
    ~BitmapWrapper() = default;

    std::unique_ptr<Graphics::IBitmap> m_bitmap;
    std::int32_t m_count = 1;
};

} // namespace Vesk::AngelScriptEngine
