#pragma once

#include <algorithm>
#include <cmath>

namespace Vesk::Audio::DSP::Filters {

// The convolver's fade curve: the gain at fade position x (0 to 1) is x^shape. A fade rate r
// (-9 to 9) gives the shape 4r + 4 for r > 0, else 4 / (1 - r): 4 at r = 0, 40 at r = 9, 0.4 at
// r = -9. Any thread.
class CMixFunction {
public:
    explicit CMixFunction(double shape) : m_shape(shape) {}

    // The curve of a fade rate.
    [[nodiscard]] static CMixFunction ForRate(double rate)
    {
        return CMixFunction(rate > 0.0 ? 4.0 * rate + 4.0 : 4.0 / (1.0 - rate));
    }

    // Positions outside 0 .. 1 are held at the ends.
    [[nodiscard]] double Evaluate(double x) const { return std::pow(std::clamp(x, 0.0, 1.0), m_shape); }
    [[nodiscard]] double GetShape() const { return m_shape; }

private:
    double m_shape;
};

} // namespace Vesk::Audio::DSP::Filters
