#pragma once

#include "framework/core/core/TOwnership.h"
#include "framework/graphics/IDrawSurface.h"
#include "framework/scripting/CScriptPatternFactory.h"
#include "framework/scripting/CScriptPatternSelector.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Vesk::AngelScriptEngine {

class BitmapWrapper;

// The script's "Context": a draw surface, owned or not, and a plain reference count that starts at
// 1 for the script that receives it.
// - A context built on a bitmap owns its surface and keeps the bitmap alive while it draws into it;
//   its last release deletes the surface, then lets the bitmap go.
// - A context over the current surface (a canvas render) owns nothing and reaches the surface only
//   while that surface stays current from the moment the context was made.
// Once the surface is out of reach every call does nothing: drawing is skipped, the getters hand
// out parts that ignore what they are told, and patterns are not made.
// Main thread (the thread that runs the engine's scripts).
class DrawSurfaceWrapper {
public:
    // Owns the surface; pixels, when given, is the bitmap the surface draws into (one reference
    // is added for the context).
    DrawSurfaceWrapper(std::unique_ptr<Graphics::IDrawSurface> surface, BitmapWrapper* pixels);
    // A context over the current surface (null outside a render), which it does not own.
    [[nodiscard]] static DrawSurfaceWrapper* ForCurrentSurface();
    DrawSurfaceWrapper(const DrawSurfaceWrapper&) = delete;
    DrawSurfaceWrapper& operator=(const DrawSurfaceWrapper&) = delete;

    void AddRef() { ++m_count; }
    void Release()
    {
        if (--m_count == 0)
            delete this;
    }

    // The surface while it may be drawn on, else null.
    [[nodiscard]] Graphics::IDrawSurface* GetLiveSurface() const;

    Graphics::IDrawSettings& GetSettings();
    Graphics::IDrawPath& GetPath();
    CScriptPatternSelector& GetSource() { return m_source; }
    CScriptPatternSelector& GetMask() { return m_mask; }
    Graphics::IDrawTransform& GetTransform();
    Graphics::IDrawFont& GetFont();
    CScriptPatternFactory& GetPatterns() { return m_patterns; }
    void Paint();
    void PaintWithAlpha(double alpha);
    void PaintWithMask();
    void StrokePath();
    void FillPath();
    void ClipWithPath();
    void SaveState();
    void RestoreState();
    void WriteText(const std::string& text);

private:
    DrawSurfaceWrapper(Graphics::IDrawSurface* current, std::uint64_t serial);
    ~DrawSurfaceWrapper();

    Core::TOwnership<Graphics::IDrawSurface> m_surface;
    // The current-surface serial a context over the current surface was made under.
    std::uint64_t m_serial = 0;
    BitmapWrapper* m_pixels = nullptr;
    CScriptPatternSelector m_source;
    CScriptPatternSelector m_mask;
    CScriptPatternFactory m_patterns;
    std::int32_t m_count = 1;
};

} // namespace Vesk::AngelScriptEngine
