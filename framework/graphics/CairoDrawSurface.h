/*
 * Declares a drawing surface in which one object plays most of the interfaces itself: the
 * accessors return the surface for settings, transform, clipping, fonts and patterns, and helper
 * members for path, source and mask. Source and mask share one interface, so each needs an object
 * of its own. ReleaseContext cuts the surface and its helpers off from cairo together, after which
 * calls have nothing to draw on.
 */
#pragma once

#include "framework/graphics/CairoPath.h"
#include "framework/graphics/IDrawSurface.h"

#include <cairo.h>
#include <memory>
#include <string>

namespace Vesk::Graphics {

class IBitmap;
class IFontDescription;

// The draw surface on cairo. It holds its own reference to the cairo context; the caller keeps
// its own. Used by one thread at a time (the main thread for views, the owner of an offscreen
// bitmap otherwise).
class CairoDrawSurface : public virtual IDrawSurface,
                         public virtual IDrawSettings,
                         public virtual IDrawTransform,
                         public virtual IDrawClipping,
                         public virtual IDrawFont,
                         public virtual IDrawPatternFactory {
public:
    explicit CairoDrawSurface(cairo_t* context);
    ~CairoDrawSurface() override;
    // A copy would hold a mask selector bound to the other surface and a mask reference it never
    // took.
    CairoDrawSurface(const CairoDrawSurface&) = delete;
    CairoDrawSurface& operator=(const CairoDrawSurface&) = delete;

    // Looks up an extra object by id; null for an unknown id and after release. The surface gives
    // up no ownership, so callers must not keep the pointers past its release.
    void* GetMember(const char* id) override;
    const void* GetMember(const char* id) const override;

    IDrawSettings& GetSettings() override { return *this; }
    IDrawPath& GetPath() override { return m_path; }
    IDrawPatternSelect& GetSource() override { return m_sourceSelector; }
    IDrawPatternSelect& GetMask() override { return m_maskSelector; }
    IDrawTransform& GetTransform() override { return *this; }
    IDrawClipping& GetClipping() override { return *this; }
    IDrawFont& GetFont() override { return *this; }
    IDrawPatternFactory& GetPatterns() override { return *this; }
    void Paint() override;
    void PaintWithAlpha(double alpha) override;
    void PaintWithMask() override;
    void StrokePath() override;
    void FillPath() override;
    void ClipWithPath() override;
    void WriteText(const char* text) override;
    void SaveState() override;
    void RestoreState() override;
    void PushGroup() override;
    IDrawPattern* PopGroup() override;
    void ShowPage() override;
    void BeginNativeDraw() override;
    void EndNativeDraw() override;
    std::pair<double, double> GetDeviceScale() override;
    void SnapToDevicePixel(double& x, double& y) override;
    bool HasError() override;

    void SetAntialias(int mode) override;
    void SetOperator(int op) override;
    void SetFillRule(int rule) override;
    void SetTolerance(double tolerance) override;
    void SetLineWidth(double width) override;
    void SetLineCap(int cap) override;
    void SetLineJoin(int join) override;
    // The array holds count lengths; a count of zero or less gives solid lines.
    void SetDash(const double* dashes, int count, double offset) override;

    void Translate(double tx, double ty) override;
    void Scale(double sx, double sy) override;
    // Multiples of 90 degrees turn without rounding error.
    void Rotate(double degrees) override;

    Geometry::Rectangle<double> GetClipExtents() override;
    Containers::IConstIterator<Geometry::Rectangle<double>>* GetClipRectangles() override;
    bool IsInClip(double x, double y) override;

    Geometry::Rectangle<double> GetTextExtents(const char* text, int mode) override;
    std::pair<double, double> GetTextSize(const char* text, int mode) override;
    void SelectFontFace(const char* family, int slant, int weight) override;
    void SetFontSize(double size) override;
    void SetNativeFont(NativeFontRef font) override;
    void SetFont(const IFont* font) override;

    IDrawPattern* NewRGB(double r, double g, double b) override;
    IDrawPattern* NewRGBA(double r, double g, double b, double a) override;
    IDrawPattern* NewBitmap(const IBitmap& bitmap, double x, double y) override;
    IGradientDrawPattern* NewLinearGradient(double x0, double y0, double x1, double y1) override;
    IGradientDrawPattern* NewRadialGradient(double cx0, double cy0, double radius0, double cx1, double cy1,
                                            double radius1) override;

    // The context, for the patterns this surface made.
    cairo_t* GetContext() const { return m_context; }
    // Replaces the mask pattern (takes a reference; null clears it).
    void SetMaskPattern(cairo_pattern_t* pattern);

protected:
    // Drops the context: the surface draws nothing afterwards.
    void ReleaseContext();

private:
    // Sets the source straight on the cairo context, which remembers it, so SaveState and
    // RestoreState cover it.
    class CairoSourcePatternSelector : public virtual IDrawPatternSelect {
    public:
        explicit CairoSourcePatternSelector(cairo_t* context);
        ~CairoSourcePatternSelector() override;
        void SetRGB(double r, double g, double b) override;
        void SetRGBA(double r, double g, double b, double a) override;
        void SetBitmap(const IBitmap& bitmap, int extend, int filter, double x, double y) override;
        void Release();

    private:
        cairo_t* m_context;
    };

    // Stores the mask in the surface rather than in cairo, so RestoreState does not bring an
    // earlier mask back.
    class CairoMaskPatternSelector : public virtual IDrawPatternSelect {
    public:
        explicit CairoMaskPatternSelector(CairoDrawSurface& surface) : m_surface(surface) {}
        void SetRGB(double r, double g, double b) override;
        void SetRGBA(double r, double g, double b, double a) override;
        void SetBitmap(const IBitmap& bitmap, int extend, int filter, double x, double y) override;

    private:
        // The selector is a member of the surface it refers to, so the reference holds as long as
        // the selector does.
        CairoDrawSurface& m_surface;
    };

    // WrapPattern and WrapGradient take over the pattern's reference and return null when cairo
    // reports an error for it.
    IDrawPattern* WrapPattern(cairo_pattern_t* pattern);
    IGradientDrawPattern* WrapGradient(cairo_pattern_t* pattern);
    void ApplyFont(NativeFontRef font, const IFontDescription& description);

    // Own reference: the real context until ReleaseContext, an inert one afterwards.
    cairo_t* m_context;
    CairoPath m_path;
    // Own reference, or null for no mask.
    cairo_pattern_t* m_mask = nullptr;
    // Made on demand by GetMember and dropped before the context.
    std::unique_ptr<IBitmap> m_targetBitmap;
    CairoMaskPatternSelector m_maskSelector;
    CairoSourcePatternSelector m_sourceSelector;
    // Normalised text of the latest write or measuring call, kept as a member so that its storage
    // is reused.
    std::string m_text;
    // Scratch options for the font quality, made at the first font and kept for the next ones.
    std::unique_ptr<cairo_font_options_t, decltype(&cairo_font_options_destroy)> m_fontOptions{nullptr,
                                                                                               &cairo_font_options_destroy};
    // Needed because the inert context is not a null pointer, so a null test cannot tell it from a
    // live one.
    bool m_released = false;
};

} // namespace Vesk::Graphics
