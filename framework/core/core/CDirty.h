#pragma once
#include "framework/core/core/IDirty.h"

namespace Vesk::Core {

// The element of the dirty-flag collections; clean when constructed.
class CDirty : public IDirty {
public:
    bool IsDirty() const override { return m_dirty; }
    void ClearDirty() override { m_dirty = false; }
    void SetDirty() override { m_dirty = true; }

private:
    bool m_dirty = false;
};

} // namespace Vesk::Core
