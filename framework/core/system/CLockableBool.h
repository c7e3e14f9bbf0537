#pragma once

#include "framework/core/system/CCriticalSection.h"

namespace Vesk::System {

// A flag that its owners read and write while holding the embedded lock.
class CLockableBool : public CCriticalSection {
public:
    CLockableBool() = default;
    ~CLockableBool() override = default;

    bool GetValue() const { return m_value; }
    void SetValue(bool value) { m_value = value; }

private:
    bool m_value = false;
};

} // namespace Vesk::System
