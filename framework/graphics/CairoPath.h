/*
 * Declares the path object that adds segments to a shared cairo context. The path itself lives in
 * that context, so what is built here is what the surface draws, and restoring a saved cairo state
 * does not bring an older path back.
 */
#pragma once

#include "framework/graphics/IDrawPath.h"

#include <cairo.h>
#include <string>

namespace Vesk::Graphics {

// The current path of a cairo draw surface; holds its own reference to the context.
class CairoPath : public virtual IDrawPath {
public:
    explicit CairoPath(cairo_t* context);
    ~CairoPath() override;
    CairoPath(const CairoPath&) = delete;
    CairoPath& operator=(const CairoPath&) = delete;

    void MoveTo(double x, double y) override;
    void LineTo(double x, double y) override;
    void CurveTo(double x1, double y1, double x2, double y2, double x3, double y3) override;
    // Angles are in degrees; Arc runs towards larger angles, ArcNegative towards smaller ones.
    void Arc(double xc, double yc, double radius, double angle1, double angle2) override;
    void ArcNegative(double xc, double yc, double radius, double angle1, double angle2) override;
    void Rectangle(double x, double y, double width, double height) override;
    void RelMoveTo(double dx, double dy) override;
    void RelLineTo(double dx, double dy) override;
    void RelCurveTo(double dx1, double dy1, double dx2, double dy2, double dx3, double dy3) override;
    void Text(const char* text) override;
    void NewSubPath() override;
    void Close() override;
    void Clear() override;
    Geometry::Rectangle<double> GetExtents() override;
    // Drops the context: the path does nothing afterwards.
    void Release();

private:
    cairo_t* m_context;
    // Scratch buffer for Text, separate from the draw surface's own.
    std::string m_text;
};

} // namespace Vesk::Graphics
