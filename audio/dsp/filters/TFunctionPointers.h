#pragma once

#include "framework/core/containers/IVector.h"
#include "framework/math/IFunction.h"

namespace Vesk::Audio::DSP::Filters {

// A fixed list of N functions the owner keeps elsewhere (the output curves' values).
template <int N>
class TFunctionPointers : public Containers::IConstValueVector<const Math::IFunction*> {
public:
    int GetCount() const override { return N; }
    const Math::IFunction* GetAt(int index) const override { return m_functions[index]; }
    void Set(int index, const Math::IFunction* function) { m_functions[index] = function; }

private:
    const Math::IFunction* m_functions[N] = {};
};

} // namespace Vesk::Audio::DSP::Filters
