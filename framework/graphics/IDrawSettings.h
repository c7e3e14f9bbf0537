#pragma once

namespace Vesk::Graphics {

// Line, fill and compositing settings of a draw surface. Enumerated arguments carry cairo's own
// values unchanged. Used on the thread that draws on the surface.
class IDrawSettings {
public:
    virtual void SetAntialias(int mode) = 0;
    virtual void SetOperator(int op) = 0;
    virtual void SetFillRule(int rule) = 0;
    virtual void SetTolerance(double tolerance) = 0;
    virtual void SetLineWidth(double width) = 0;
    virtual void SetLineCap(int cap) = 0;
    virtual void SetLineJoin(int join) = 0;
    // A count of 0 turns dashing off.
    virtual void SetDash(const double* dashes, int count, double offset) = 0;
    virtual ~IDrawSettings() = default;
};

} // namespace Vesk::Graphics
