#pragma once

namespace Vesk::AngelScriptEngine {

class DrawSurfaceWrapper;
class DrawPatternWrapper;
class GradientDrawPatternWrapper;

// The script's "DrawPatternFactory" of a context. Each result is a new pattern wrapper that keeps
// the context alive, or null when the context no longer reaches its surface or the surface cannot
// make the pattern. Main thread.
class CScriptPatternFactory {
public:
    explicit CScriptPatternFactory(DrawSurfaceWrapper& owner) : m_owner(owner) {}
    CScriptPatternFactory(const CScriptPatternFactory&) = delete;
    CScriptPatternFactory& operator=(const CScriptPatternFactory&) = delete;

    [[nodiscard]] DrawPatternWrapper* NewRGB(double r, double g, double b);
    [[nodiscard]] DrawPatternWrapper* NewRGBA(double r, double g, double b, double a);
    [[nodiscard]] GradientDrawPatternWrapper* NewLinearGradient(double x0, double y0, double x1, double y1);
    [[nodiscard]] GradientDrawPatternWrapper* NewRadialGradient(double cx0, double cy0, double radius0, double cx1, double cy1,
                                                                double radius1);

private:
    DrawSurfaceWrapper& m_owner;
};

} // namespace Vesk::AngelScriptEngine
