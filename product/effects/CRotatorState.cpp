/*
 * Keeps the rotor position under a single key and passes every value through the same cleaning
 * step on its way in, so the position held is finite and below 1.
 */
#include "product/effects/CRotatorState.h"

#include <cmath>

#include "framework/core/serialization/IReadDataStream.h"
#include "framework/core/serialization/IWriteDataStream.h"

namespace Vesk::Audio::DSP::Filters {

namespace {

constexpr const char* kPositionKey = "position";

} // namespace

double CRotatorState::Sanitize(double position)
{
    // Must come first: for an infinity the subtraction below would yield NaN.
    if (!std::isfinite(position))
        return kNone;
    // For example 2.25 becomes 0.25 and exactly 1.0 becomes 0.0.
    if (position >= 1.0)
        return position - std::floor(position);
    return position;
}

bool CRotatorState::Serialize(Serialization::IWriteDataStream& stream) const
{
    return stream.WriteDouble(kPositionKey, m_position);
}

bool CRotatorState::DeSerialize(const Serialization::IReadDataStream& stream)
{
    double value = kNone;
    if (stream.ReadDouble(kPositionKey, value)) {
        m_position = Sanitize(value);
        return true;
    }
    if (stream.IsIncremental())
        return true;
    m_position = kNone;
    return false;
}

} // namespace Vesk::Audio::DSP::Filters
