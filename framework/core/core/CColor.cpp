#include "framework/core/core/CColor.h"

#include <cmath>

namespace Vesk::Core {

double CColor::ToUnit(std::uint8_t channel)
{
    return channel * 0.00392156862745098;
}

std::uint8_t CColor::FromUnit(double value)
{
    double scaled = value * 255.0;
    if (std::isnan(scaled) || scaled < 0.0)
        scaled = 0.0;
    else if (scaled > 255.0)
        scaled = 255.0;
    return static_cast<std::uint8_t>(scaled + 0.5);
}

} // namespace Vesk::Core
