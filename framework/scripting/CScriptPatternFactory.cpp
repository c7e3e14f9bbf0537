/*
 * Turns a script's request for a colour or a gradient into a reference-counted wrapper around the
 * pattern the live surface makes. Every method asks the owner for its surface afresh and passes
 * the raw result through Wrap, so a surface out of reach and a pattern that was not made both end
 * as null. A wrapper leaves here with a count of 1, which the caller must release.
 */
#include "framework/scripting/CScriptPatternFactory.h"

#include "framework/scripting/DrawPatternWrapper.h"
#include "framework/scripting/DrawSurfaceWrapper.h"

namespace Vesk::AngelScriptEngine {

namespace {

// Takes ownership of the raw pattern, which the wrapper then deletes. A null pattern returns
// before a wrapper exists, so no reference to owner is added that nobody would release.
template <class Wrapper, class Pattern>
Wrapper* Wrap(Pattern* pattern, DrawSurfaceWrapper& owner)
{
    return pattern ? new Wrapper(std::unique_ptr<Pattern>(pattern), owner) : nullptr;
}

} // namespace

DrawPatternWrapper* CScriptPatternFactory::NewRGB(double r, double g, double b)
{
    Graphics::IDrawSurface* surface = m_owner.GetLiveSurface();
    return surface ? Wrap<DrawPatternWrapper>(surface->GetPatterns().NewRGB(r, g, b), m_owner) : nullptr;
}

DrawPatternWrapper* CScriptPatternFactory::NewRGBA(double r, double g, double b, double a)
{
    Graphics::IDrawSurface* surface = m_owner.GetLiveSurface();
    return surface ? Wrap<DrawPatternWrapper>(surface->GetPatterns().NewRGBA(r, g, b, a), m_owner) : nullptr;
}

GradientDrawPatternWrapper* CScriptPatternFactory::NewLinearGradient(double x0, double y0, double x1, double y1)
{
    Graphics::IDrawSurface* surface = m_owner.GetLiveSurface();
    return surface ? Wrap<GradientDrawPatternWrapper>(surface->GetPatterns().NewLinearGradient(x0, y0, x1, y1), m_owner)
                   : nullptr;
}

GradientDrawPatternWrapper* CScriptPatternFactory::NewRadialGradient(double cx0, double cy0, double radius0, double cx1,
                                                                     double cy1, double radius1)
{
    Graphics::IDrawSurface* surface = m_owner.GetLiveSurface();
    return surface ? Wrap<GradientDrawPatternWrapper>(
                         surface->GetPatterns().NewRadialGradient(cx0, cy0, radius0, cx1, cy1, radius1), m_owner)
                   : nullptr;
}

} // namespace Vesk::AngelScriptEngine
