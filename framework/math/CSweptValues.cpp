#include "framework/math/CSweptValues.h"

#include "framework/core/serialization/IReadDataStream.h"
#include "framework/core/serialization/IWriteDataStream.h"
#include "framework/core/serialization/TVectorDeSerializer.h"
#include "framework/core/serialization/TVectorSerializer.h"
#include "framework/math/MathClassRegistration.h"
#include "framework/math/SweptRing.h"

namespace Vesk::Math {

namespace Detail {
const char g_sweptValuesUnit = 0;
} // namespace Detail

void CSweptValues::SetPointsCount(int n)
{
    const int size = Detail::SweptRingSizeFor(n);
    m_values.SetCount(0, true);
    m_times.SetCount(0, true);
    m_values.SetCount(size, true);
    m_times.SetCount(size, true);
    for (int i = 0; i < size; ++i) {
        m_values[i] = 0;
        m_times[i] = 0; // never read before written; zero keeps the stored form deterministic
    }
    m_mask = size - 1;
    m_currentIndex = -1;
    m_pointsCount = 0;
}

bool CSweptValues::AddPoint(double time, double value)
{
    const int size = m_values.GetCount();
    if (size == 0)
        return false; // not sized yet (or emptied by a refused stored form)
    if (m_currentIndex != -1 && !(time > m_times[m_currentIndex]))
        return false;
    m_currentIndex = (m_currentIndex + 1) & m_mask;
    m_pointsCount = m_pointsCount + 1 < size ? m_pointsCount + 1 : size;
    m_values[m_currentIndex] = value;
    m_times[m_currentIndex] = time;
    if (m_pointsCount >= 2) {
        const double intervals = static_cast<double>(static_cast<float>(m_pointsCount - 1));
        m_pointsPerSecond = intervals / (time - m_times[(m_currentIndex - m_pointsCount + 1) & m_mask]);
    }
    return true;
}

double CSweptValues::Evaluate(double x) const
{
    const double* values = m_values.GetItems();
    const double fallback = m_defaultValue;
    return Detail::EvaluateSweptRing(
        m_times.GetItems(), m_currentIndex, m_pointsCount, m_mask, m_pointsPerSecond, x,
        [values](int slot) { return values[slot]; }, [fallback] { return fallback; });
}

bool CSweptValues::Serialize(Serialization::IWriteDataStream& stream) const
{
    bool result = stream.WriteInt("version", 1);
    result = stream.WriteObject("values", Serialization::TVectorSerializer<Ring>(m_values, "value")) && result;
    result = stream.WriteObject("times", Serialization::TVectorSerializer<Ring>(m_times, "time")) && result;
    result = stream.WriteInt("currentIndex", m_currentIndex) && result;
    result = stream.WriteInt("mask", m_mask) && result;
    result = stream.WriteInt("pointsCount", m_pointsCount) && result;
    result = stream.WriteDouble("duration", m_duration) && result;
    result = stream.WriteDouble("pointsPerSecond", m_pointsPerSecond) && result;
    result = stream.WriteDouble("defaultValue", m_defaultValue) && result;
    return result;
}

bool CSweptValues::DeSerialize(const Serialization::IReadDataStream& stream)
{
    std::int32_t version = 0;
    bool all = stream.ReadInt("version", version); // any version reads the same way

    Detail::CSweptRingProbe valuesProbe("value");
    Detail::CSweptRingProbe timesProbe("time");
    (void)stream.ReadObject("values", valuesProbe);
    (void)stream.ReadObject("times", timesProbe);
    const bool ringsSound = valuesProbe.IsSound() && timesProbe.IsSound();
    if (ringsSound) {
        Serialization::TDynamicVectorDeSerializer<Ring> valuesReader(m_values, "value");
        Serialization::TDynamicVectorDeSerializer<Ring> timesReader(m_times, "time");
        all = stream.ReadObject("values", valuesReader) && all;
        all = stream.ReadObject("times", timesReader) && all;
    }

    all = Detail::ReadSweptInt(stream, "currentIndex", m_currentIndex) && all;
    all = Detail::ReadSweptInt(stream, "mask", m_mask) && all;
    all = Detail::ReadSweptInt(stream, "pointsCount", m_pointsCount) && all;
    all = Detail::ReadSweptDouble(stream, "duration", m_duration) && all;
    all = Detail::ReadSweptDouble(stream, "pointsPerSecond", m_pointsPerSecond) && all;
    all = Detail::ReadSweptDouble(stream, "defaultValue", m_defaultValue) && all;

    if (ringsSound &&
        Detail::IsSweptRingAcceptable(m_values.GetCount(), m_times.GetCount(), m_mask, m_currentIndex, m_pointsCount))
        return all || stream.IsIncremental();
    Empty();
    return stream.IsIncremental();
}

void CSweptValues::Empty()
{
    m_values.SetCount(0, true);
    m_times.SetCount(0, true);
    m_mask = 0;
    m_currentIndex = 0;
    m_pointsCount = 0;
    m_defaultValue = 0;
}

namespace {

const bool s_registered = (Detail::RegisterFunctionClass<CSweptValues, IFunction>(), true);

} // namespace

} // namespace Vesk::Math
