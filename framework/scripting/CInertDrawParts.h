/*
 * Lets drawing code run on without a surface: commands return at once and queries return
 * value-initialised results. One object implements four drawing interfaces, so the reference from
 * Get converts to whichever of them a caller needs, and no null test is required.
 */
#pragma once

#include "framework/graphics/IDrawFont.h"
#include "framework/graphics/IDrawPath.h"
#include "framework/graphics/IDrawSettings.h"
#include "framework/graphics/IDrawTransform.h"

namespace Vesk::AngelScriptEngine {

// What a script context hands out once its surface is gone: settings, path, transform and font
// that do nothing and measure nothing. It holds no state, so one instance serves every context.
// Main thread.
class CInertDrawParts final : public Graphics::IDrawSettings,
                              public Graphics::IDrawPath,
                              public Graphics::IDrawTransform,
                              public Graphics::IDrawFont {
public:
    // The instance lives until the program ends, so a part handed out earlier stays valid after
    // its context is gone.
    [[nodiscard]] static CInertDrawParts& Get();

    void SetAntialias(int) override {}
    void SetOperator(int) override {}
    void SetFillRule(int) override {}
    void SetTolerance(double) override {}
    void SetLineWidth(double) override {}
    void SetLineCap(int) override {}
    void SetLineJoin(int) override {}
    // The array is not read, so neither its length nor a null pointer matters.
    void SetDash(const double*, int, double) override {}

    void MoveTo(double, double) override {}
    void LineTo(double, double) override {}
    void CurveTo(double, double, double, double, double, double) override {}
    void Arc(double, double, double, double, double) override {}
    void ArcNegative(double, double, double, double, double) override {}
    void Rectangle(double, double, double, double) override {}
    void RelMoveTo(double, double) override {}
    void RelLineTo(double, double) override {}
    void RelCurveTo(double, double, double, double, double, double) override {}
    void Text(const char*) override {}
    void NewSubPath() override {}
    void Close() override {}
    void Clear() override {}
    // Path calls leave no trace: after MoveTo and LineTo the result is the same as before them.
    Geometry::Rectangle<double> GetExtents() override { return {}; }

    void Translate(double, double) override {}
    void Scale(double, double) override {}
    void Rotate(double) override {}

    Geometry::Rectangle<double> GetTextExtents(const char*, int) override { return {}; }
    // Both numbers are 0, so code that divides by a measured size must expect zero.
    std::pair<double, double> GetTextSize(const char*, int) override { return {}; }
    void SelectFontFace(const char*, int, int) override {}
    void SetFontSize(double) override {}
    void SetNativeFont(Graphics::NativeFontRef) override {}
    // The pointer is not kept; the font may go right after the call.
    void SetFont(const Graphics::IFont*) override {}
};

} // namespace Vesk::AngelScriptEngine
