#pragma once
// The script's two pattern types. DrawPatternWrapper ("DrawPattern") owns a pattern made by a
// context's surface and keeps that context alive; GradientDrawPatternWrapper ("GradientDrawPattern")
// adds the colour stops of a gradient. Both have a plain reference count that starts at 1 for the
// script that receives them, and both do nothing once the context no longer reaches its surface.
// Main thread.
#include "framework/graphics/IGradientDrawPattern.h"

#include <cstdint>
#include <memory>

namespace Vesk::AngelScriptEngine {

class DrawSurfaceWrapper;

class DrawPatternWrapper {
public:
    // Adds a reference to the context.
    DrawPatternWrapper(std::unique_ptr<Graphics::IDrawPattern> pattern, DrawSurfaceWrapper& context);
    DrawPatternWrapper(const DrawPatternWrapper&) = delete;
    DrawPatternWrapper& operator=(const DrawPatternWrapper&) = delete;

    void AddRef() { ++m_count; }
    void Release()
    {
        if (--m_count == 0)
            delete this;
    }

    void SelectAsSource();
    void SelectAsMask();
    void SetExtend(int extend);
    void SetFilter(int filter);

protected:
    virtual ~DrawPatternWrapper();
    // The pattern while its surface may be drawn on, else null.
    [[nodiscard]] Graphics::IDrawPattern* GetLivePattern() const;

private:
    std::unique_ptr<Graphics::IDrawPattern> m_pattern;
    DrawSurfaceWrapper& m_context;
    std::int32_t m_count = 1;
};

class GradientDrawPatternWrapper final : public DrawPatternWrapper {
public:
    GradientDrawPatternWrapper(std::unique_ptr<Graphics::IGradientDrawPattern> gradient, DrawSurfaceWrapper& context);

    void AddColorStopRGB(double offset, double r, double g, double b);
    void AddColorStopRGBA(double offset, double r, double g, double b, double a);

private:
    GradientDrawPatternWrapper(Graphics::IGradientDrawPattern* gradient, DrawSurfaceWrapper& context);

    // The base's pattern, seen as a gradient.
    Graphics::IGradientDrawPattern* m_gradient;
};

} // namespace Vesk::AngelScriptEngine
