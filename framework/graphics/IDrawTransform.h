#pragma once

namespace Vesk::Graphics {

// Multiplies the current transformation of a draw surface.
class IDrawTransform {
public:
    virtual void Translate(double tx, double ty) = 0;
    virtual void Scale(double sx, double sy) = 0;
    virtual void Rotate(double degrees) = 0;
    virtual ~IDrawTransform() = default;
};

} // namespace Vesk::Graphics
