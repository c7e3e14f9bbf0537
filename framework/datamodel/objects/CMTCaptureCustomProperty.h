#pragma once

#include "framework/core/system/CMTEventProvider.h"
#include "framework/datamodel/objects/TCaptureCustomPropertyBase.h"

namespace Vesk::DataModel::Objects {

// The thread-safe custom property (no initializer source). GetValue hands each reading thread a
// value that stays alive until that thread reads again; CopyValue clones under the mutex.
class CMTCaptureCustomProperty : public TCaptureCustomPropertyBase<System::CMTEventProvider> {
public:
    explicit CMTCaptureCustomProperty(Core::ILock* lock = nullptr);
    ~CMTCaptureCustomProperty() override;
};

} // namespace Vesk::DataModel::Objects
