#pragma once

#include "framework/core/containers/IVector.h"
#include "framework/core/core/CStepGrowthStrategy.h"
#include "framework/core/core/TDynamicVector.h"
#include "framework/core/core/TMemoryCopier.h"

namespace Vesk::Audio::DSP {

// A growable list of doubles (growth step 1); no bound checks: callers stay below the count.
class CDynamicParamsValues : public Containers::IValueVector<double> {
public:
    // count values copied from source, or 0 without one.
    explicit CDynamicParamsValues(int count = 0, const Containers::IConstValueVector<double>* source = nullptr);
    CDynamicParamsValues(const CDynamicParamsValues& other);
    CDynamicParamsValues& operator=(const CDynamicParamsValues& other);
    ~CDynamicParamsValues() override = default;

    int GetCount() const override { return m_values.GetCount(); }
    double GetAt(int index) const override { return m_values[index]; }
    void SetAt(int index, double value) override { m_values[index] = value; }
    // New values are 0; the capacity never shrinks, so a block never reallocates.
    void SetCount(int count) override;
    int GetCapacity() const { return m_values.GetCapacity(); }
    // The values one after the other (null while there is no room).
    const double* GetValues() const { return m_values.GetItems(); }

private:
    Core::TDynamicVector<double, Core::CStepGrowthStrategy, Core::TMemoryCopier> m_values;
};

} // namespace Vesk::Audio::DSP
