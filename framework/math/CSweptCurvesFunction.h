#pragma once
#include <cstdint>

#include "framework/core/core/CStepGrowthStrategy.h"
#include "framework/core/core/TDynamicVector.h"
#include "framework/core/core/TEqualOperatorCopier.h"
#include "framework/math/IBinaryFunction.h"
#include "framework/math/IFunction.h"

namespace Vesk::Math {

namespace Detail {
// Registrations live in CSweptCurvesFunction.cpp; including this header keeps that unit in the program.
extern const char g_sweptCurvesUnit;
} // namespace Detail

// A curve recorded over time: a ring of time-stamped clones of a curve. Evaluate(x, y) is, at
// argument y, the curve as it was x seconds before the newest one (x <= 0), interpolated linearly
// between the two recorded curves around that moment, so the recorded curves sweep out a surface.
// The default curve shows where nothing was recorded. Adding and evaluating must not overlap.
class CSweptCurvesFunction : public virtual IBinaryFunction {
public:
    static constexpr const char* ClassId = "{D4E5AB2C-72BD-446e-BC18-BA7745DCA94A}";
    static inline bool Registered = false;
    using CurveRing = Core::TDynamicVector<IFunction*, Core::CStepGrowthStrategy, Core::TEqualOperatorCopier>;
    using TimeRing = Core::TDynamicVector<double, Core::CStepGrowthStrategy, Core::TEqualOperatorCopier>;

    CSweptCurvesFunction();
    CSweptCurvesFunction(const CSweptCurvesFunction& other);
    CSweptCurvesFunction& operator=(const CSweptCurvesFunction&) = delete;

    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    ~CSweptCurvesFunction() override;
    const char* GetTypeId() const override { return ClassId; }
    double Evaluate(double x, double y) const override;
    IBinaryFunction* Clone() const override { return new CSweptCurvesFunction(*this); }
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;

    // Destroys every recorded curve and sizes both rings as CSweptValues does.
    void SetPointsCount(int n);
    void SetDuration(double seconds) { m_duration = seconds; }
    // Keeps a clone of the curve; the argument stays the caller's.
    void SetDefaultFunction(const IFunction& function);
    // Records a clone of the curve; false (nothing changes) when time is not after the newest
    // curve's, or before the ring is sized.
    bool AddCurve(double time, const IFunction& curve);
    // Destroys the oldest recorded curves so that at most count (at least 1) remain; the moments
    // before the oldest kept curve then show the default curve.
    void KeepNewest(int count);

    const IFunction& GetDefaultFunction() const { return *m_defaultFunction; }
    double GetDuration() const { return m_duration; }
    double GetPointsPerSecond() const { return m_pointsPerSecond; }
    int GetRingSize() const { return m_curves.GetCount(); }
    int GetPointsCount() const { return m_pointsCount; }
    int GetCurrentIndex() const { return m_currentIndex; }
    int GetMask() const { return m_mask; }
    // The curve in a slot, or null.
    const IFunction* GetCurve(int slot) const { return m_curves[slot]; }

private:
    class CCurveRingReader;

    void DestroyCurves();
    void Empty();

    IFunction* m_defaultFunction;
    CurveRing m_curves;
    TimeRing m_times;
    std::int32_t m_currentIndex = -1;
    std::int32_t m_mask = 0;
    std::int32_t m_pointsCount = 0;
    double m_duration = 0;
    double m_pointsPerSecond = 0;
};

} // namespace Vesk::Math

namespace {
[[gnu::used]] const char* const s_sweptCurvesUnitReference = &Vesk::Math::Detail::g_sweptCurvesUnit;
} // namespace
