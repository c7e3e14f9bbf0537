#pragma once

#include "framework/core/system/CCriticalSection.h"

namespace Vesk::System {

// A flag that its owners read and write while holding the embedded lock; the flag itself
// guards nothing.
class CLockableBool : public CCriticalSection {
public:
    CLockableBool() = default;
    ~CLockableBool() override = default;

    // The caller holds the lock.
    // Any thread.
    bool GetValue() const { return m_value; }
    // The caller holds the lock.
    // Any thread.
    void SetValue(bool value) { m_value = value; }

private:
    bool m_value = false;
};

} // namespace Vesk::System
