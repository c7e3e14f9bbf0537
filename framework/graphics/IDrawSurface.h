#pragma once

#include "framework/core/runtime/IDynamicObject.h"
#include "framework/graphics/IDrawClipping.h"
#include "framework/graphics/IDrawFont.h"
#include "framework/graphics/IDrawPath.h"
#include "framework/graphics/IDrawPatternFactory.h"
#include "framework/graphics/IDrawPatternSelect.h"
#include "framework/graphics/IDrawSettings.h"
#include "framework/graphics/IDrawTransform.h"

#include <utility>

namespace Vesk::Graphics {

// Identifiers answered by QueryInterface.
inline constexpr const char* kCairoContextId = "{EFF15238-B378-4259-BF2A-958202B7F8A2}";
inline constexpr const char* kNativeContextId = "{C2CE2AC1-241E-42EF-8AE6-A24463B7B392}";
inline constexpr const char* kTargetBitmapId = "{B7124001-4058-4C35-8760-A88EF7DA49C8}";

// The one drawing context everything on screen is painted through: a current path, a source, an
// optional mask, a transformation, a clip and a stack of saved states and groups. The getters hand
// out faces that live as long as the surface. A surface is used by one thread at a time.
// QueryInterface (from IDynamicObject) answers the three identifiers above.
class IDrawSurface : public virtual Runtime::IDynamicObject {
public:
    virtual IDrawSettings& GetSettings() = 0;
    virtual IDrawPath& GetPath() = 0;
    virtual IDrawPatternSelect& GetSource() = 0;
    virtual IDrawPatternSelect& GetMask() = 0;
    virtual IDrawTransform& GetTransform() = 0;
    virtual IDrawClipping& GetClipping() = 0;
    virtual IDrawFont& GetFont() = 0;
    virtual IDrawPatternFactory& GetPatterns() = 0;
    virtual void Paint() = 0;
    virtual void PaintWithAlpha(double alpha) = 0;
    // Paint when no mask is set.
    virtual void PaintWithMask() = 0;
    // The three path operations keep the path.
    virtual void StrokePath() = 0;
    virtual void FillPath() = 0;
    virtual void ClipWithPath() = 0;
    // UTF-8 text with the baseline origin at the current point.
    virtual void WriteText(const char* text) = 0;
    virtual void SaveState() = 0;
    virtual void RestoreState() = 0;
    virtual void PushGroup() = 0;
    // A new pattern owned by the caller, or null.
    [[nodiscard]] virtual IDrawPattern* PopGroup() = 0;
    virtual void ShowPage() = 0;
    virtual void BeginNativeDraw() = 0;
    virtual void EndNativeDraw() = 0;
    // Device pixels per user unit; (0, 0) without a target.
    virtual std::pair<double, double> GetDeviceScale() = 0;
    virtual void SnapToDevicePixel(double& x, double& y) = 0;
    virtual bool HasError() = 0;
    ~IDrawSurface() override = default;
};

} // namespace Vesk::Graphics
