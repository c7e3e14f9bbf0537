#pragma once

#include "framework/core/containers/IVector.h"
#include "framework/core/core/CCharString.h"
#include "framework/core/core/CStepGrowthStrategy.h"
#include "framework/core/core/TDynamicVector.h"
#include "framework/core/core/TEqualOperatorCopier.h"

namespace Vesk::Audio::DSP {

// A list of owned texts; SetAt copies the text (null gives the empty text).
class CDynamicStringsValues : public Containers::IValueVector<const char*> {
public:
    explicit CDynamicStringsValues(int count = 0) { SetCount(count); }
    CDynamicStringsValues(const CDynamicStringsValues& other) = default;
    CDynamicStringsValues& operator=(const CDynamicStringsValues& other) = default;
    ~CDynamicStringsValues() override = default;

    int GetCount() const override { return m_values.GetCount(); }
    const char* GetAt(int index) const override { return m_values[index].GetString(); }
    void SetAt(int index, const char* text) override { m_values[index].AssignText(text); }
    void SetCount(int count) override
    {
        const int old = m_values.GetCount();
        m_values.SetCount(count, false);
        for (int i = old; i < m_values.GetCount(); ++i)
            m_values[i].Clear();
    }

private:
    Core::TDynamicVector<Core::CCharString, Core::CStepGrowthStrategy, Core::TEqualOperatorCopier> m_values;
};

} // namespace Vesk::Audio::DSP
