#pragma once
#include <cstdint>

#include "framework/core/core/CStepGrowthStrategy.h"
#include "framework/core/core/TDynamicVector.h"
#include "framework/core/core/TEqualOperatorCopier.h"
#include "framework/math/IFunction.h"

namespace Vesk::Math {

namespace Detail {
// Registrations live in CSweptValues.cpp; including this header keeps that unit in the program.
extern const char g_sweptValuesUnit;
} // namespace Detail

// A number recorded over time in a ring of time-stamped points: Evaluate(x) is its value x seconds
// before the newest point (x <= 0), interpolated linearly between the recorded points around that
// moment, and the default value where nothing was recorded. The owner sizes the ring with
// SetPointsCount and then adds a point at each refresh. Adding and evaluating must not overlap.
class CSweptValues : public virtual IFunction {
public:
    static constexpr const char* ClassId = "{852FDB81-5DDA-4440-9598-AF98A8CFBC3D}";
    static inline bool Registered = false;
    using Ring = Core::TDynamicVector<double, Core::CStepGrowthStrategy, Core::TEqualOperatorCopier>;

    CSweptValues() = default;
    CSweptValues(const CSweptValues& other) = default;
    CSweptValues& operator=(const CSweptValues&) = delete;

    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    ~CSweptValues() override = default;
    const char* GetTypeId() const override { return ClassId; }
    double Evaluate(double x) const override;
    IFunction* Clone() const override { return new CSweptValues(*this); }
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;

    // Discards every point and sizes both rings to n rounded up to a power of two (at least 2, at
    // most 2^24). Values start at 0; duration and the points-per-second estimate are kept.
    void SetPointsCount(int n);
    void SetDuration(double seconds) { m_duration = seconds; }
    void SetDefaultValue(double value) { m_defaultValue = value; }
    // False (nothing changes) when time is not after the newest point's, or before the ring is sized.
    bool AddPoint(double time, double value);

    double GetDefaultValue() const { return m_defaultValue; }
    double GetDuration() const { return m_duration; }
    double GetPointsPerSecond() const { return m_pointsPerSecond; }
    int GetRingSize() const { return m_values.GetCount(); }
    int GetPointsCount() const { return m_pointsCount; }
    int GetCurrentIndex() const { return m_currentIndex; }
    int GetMask() const { return m_mask; }

private:
    void Empty();

    double m_defaultValue = 0;
    Ring m_values;
    Ring m_times;
    std::int32_t m_currentIndex = -1;
    std::int32_t m_mask = 0;
    std::int32_t m_pointsCount = 0;
    double m_duration = 0;
    double m_pointsPerSecond = 0;
};

} // namespace Vesk::Math

namespace {
[[gnu::used]] const char* const s_sweptValuesUnitReference = &Vesk::Math::Detail::g_sweptValuesUnit;
} // namespace
