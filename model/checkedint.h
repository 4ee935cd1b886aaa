#pragma once

#include <cmath>
#include <limits>
#include <optional>

// The one place where doubles become ints. A plain cast of a non-finite or out-of-range double
// is undefined behaviour.

// Truncates toward zero. Empty when v is not finite or the result does not fit an int.
inline std::optional<int> truncToInt(double v)
{
    if (!std::isfinite(v))
        return std::nullopt;
    const double t = std::trunc(v);
    if (t < double(std::numeric_limits<int>::min()) || t > double(std::numeric_limits<int>::max()))
        return std::nullopt;
    return static_cast<int>(t);
}

// Truncates toward zero. 0 when v is not finite; saturated at the int limits when too large.
inline int truncToIntSaturated(double v)
{
    if (!std::isfinite(v))
        return 0;
    const double t = std::trunc(v);
    if (t <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    if (t >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    return static_cast<int>(t);
}

// Rounds up, ignoring a surplus of up to `tolerance` (floating-point noise on an exact value).
// Same limits as truncToIntSaturated.
inline int ceilToIntSaturated(double v, double tolerance = 0.0)
{
    return truncToIntSaturated(std::ceil(v - tolerance));
}
