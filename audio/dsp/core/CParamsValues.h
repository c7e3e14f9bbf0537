#pragma once

#include "framework/core/containers/IVector.h"
#include "framework/core/core/Array.h"

namespace Vesk::Audio::DSP {

// The fixed-size set of values of a filter's output parameters (meter levels, gain reduction,
// detected values): written by the filter when it computes its outputs, read by the plug-in
// core to publish them. Indexes outside the set read 0 and are not stored.
class CParamsValues : public Containers::IValueVector<double> {
public:
    // The values are copied from source when given, else all 0.
    explicit CParamsValues(int count = 0, const double* source = nullptr);
    CParamsValues(const CParamsValues& other);
    CParamsValues& operator=(const CParamsValues&) = delete;
    ~CParamsValues() override = default;

    int GetCount() const override { return m_values.GetCount(); }
    double GetValue(int index) const;
    void SetValue(int index, double value);

    // The vector faces of the two operations above.
    double GetAt(int index) const override { return GetValue(index); }
    void SetAt(int index, double value) override { SetValue(index, value); }
    // The count is fixed at construction: a request to change it is ignored.
    void SetCount(int) override {}

private:
    Core::Array<double> m_values;
};

} // namespace Vesk::Audio::DSP
