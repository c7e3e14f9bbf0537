#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <type_traits>

namespace Vesk::DataModel {

// Conversions between a wrapped getter's (or setter's) type T, the capture value type S and the
// setter's argument type U. Values from outside (skins, scripts, presets) may be anything, so the
// conversions to integers saturate and map NaN explicitly instead of relying on undefined casts.
template <class T, class S, class U>
struct DefaultGetValueConverter {
    // Getter result to capture value.
    static S ToValue(T value)
    {
        if constexpr (std::is_same_v<S, const char*>)
            return value;
        else if constexpr (std::is_same_v<T, bool>)
            return value ? 1.0 : 0.0;
        else if constexpr (std::is_enum_v<T>)
            // The 32-bit value taken as an unsigned number.
            return static_cast<S>(static_cast<std::uint32_t>(static_cast<std::int32_t>(value)));
        else
            return static_cast<S>(value);
    }

    // Capture value to setter argument.
    static U ToSetter(S value)
    {
        if constexpr (std::is_same_v<S, const char*>)
            return value;
        else if constexpr (std::is_same_v<U, bool>)
            return value != 0.0; // NaN is true, -0 false
        else if constexpr (std::is_integral_v<U> || std::is_enum_v<U>)
            return static_cast<U>(Saturate<std::conditional_t<std::is_enum_v<U>, std::int32_t, U>>(value));
        else if constexpr (std::is_same_v<U, float>)
            return SaturateFloat(value);
        else
            return static_cast<U>(value);
    }

    // Truncation toward zero into integer type I, saturated to its range; NaN gives 0.
    template <class I>
    static I Saturate(double value)
    {
        if (std::isnan(value))
            return 0;
        constexpr double low = static_cast<double>(std::numeric_limits<I>::min());
        // The first double above the type's maximum: a power of two, exact.
        constexpr double high = std::is_signed_v<I> ? -low : (static_cast<double>(std::numeric_limits<I>::max() / 2) + 1.0) * 2.0;
        if (value <= low)
            return std::numeric_limits<I>::min();
        if (value >= high)
            return std::numeric_limits<I>::max();
        return static_cast<I>(value);
    }

    // Rounded to the nearest float; values beyond the float range become infinities, not UB.
    static float SaturateFloat(double value)
    {
        if (std::isnan(value) || std::isinf(value))
            return static_cast<float>(value);
        constexpr double limit = static_cast<double>(std::numeric_limits<float>::max());
        if (value > limit)
            return std::numeric_limits<float>::infinity();
        if (value < -limit)
            return -std::numeric_limits<float>::infinity();
        return static_cast<float>(value);
    }
};

} // namespace Vesk::DataModel
