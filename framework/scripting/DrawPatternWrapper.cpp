/*
 * Forwards a script's pattern calls to the pattern it owns, after asking the context each time
 * whether the surface is still within reach. The gradient type shares that check and the base's
 * ownership, and adds only a typed view of the same object.
 */
#include "framework/scripting/DrawPatternWrapper.h"

#include "framework/scripting/DrawSurfaceWrapper.h"

namespace Vesk::AngelScriptEngine {

DrawPatternWrapper::DrawPatternWrapper(std::unique_ptr<Graphics::IDrawPattern> pattern, DrawSurfaceWrapper& context)
    : m_pattern(std::move(pattern)), m_context(context)
{
    m_context.AddRef();
}

DrawPatternWrapper::~DrawPatternWrapper()
{
    // The pattern refers to the context's surface: it goes first.
    m_pattern.reset();
    // This may delete the context, so m_context must not be used afterwards. The pattern is reset
    // by hand above because members are otherwise destroyed only after this body.
    m_context.Release();
}

Graphics::IDrawPattern* DrawPatternWrapper::GetLivePattern() const
{
    return m_context.GetLiveSurface() ? m_pattern.get() : nullptr;
}

void DrawPatternWrapper::SelectAsSource()
{
    if (Graphics::IDrawPattern* pattern = GetLivePattern())
        pattern->SelectAsSource();
}

void DrawPatternWrapper::SelectAsMask()
{
    if (Graphics::IDrawPattern* pattern = GetLivePattern())
        pattern->SelectAsMask();
}

void DrawPatternWrapper::SetExtend(int extend)
{
    if (Graphics::IDrawPattern* pattern = GetLivePattern())
        pattern->SetExtend(extend);
}

void DrawPatternWrapper::SetFilter(int filter)
{
    if (Graphics::IDrawPattern* pattern = GetLivePattern())
        pattern->SetFilter(filter);
}

GradientDrawPatternWrapper::GradientDrawPatternWrapper(std::unique_ptr<Graphics::IGradientDrawPattern> gradient,
                                                       DrawSurfaceWrapper& context)
    : GradientDrawPatternWrapper(gradient.release(), context)
{
}

// The base takes ownership while m_gradient keeps the same address without owning it. The public
// constructor releases its pointer first so that both can be set from one raw value.
GradientDrawPatternWrapper::GradientDrawPatternWrapper(Graphics::IGradientDrawPattern* gradient, DrawSurfaceWrapper& context)
    : DrawPatternWrapper(std::unique_ptr<Graphics::IDrawPattern>(gradient), context), m_gradient(gradient)
{
}

void GradientDrawPatternWrapper::AddColorStopRGB(double offset, double r, double g, double b)
{
    // The check also covers a null pattern, since m_gradient is null exactly when the base's
    // pattern is.
    if (GetLivePattern())
        m_gradient->AddColorStopRGB(offset, r, g, b);
}

void GradientDrawPatternWrapper::AddColorStopRGBA(double offset, double r, double g, double b, double a)
{
    if (GetLivePattern())
        m_gradient->AddColorStopRGBA(offset, r, g, b, a);
}

} // namespace Vesk::AngelScriptEngine
