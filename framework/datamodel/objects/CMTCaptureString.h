#pragma once

#include "framework/core/system/CMTEventProvider.h"
#include "framework/datamodel/TCaptureObject.h"
#include "framework/datamodel/objects/CStringInfo.h"

namespace Vesk::DataModel::Objects {

// The thread-safe string object. GetValue hands each reading thread a text that stays valid until
// that thread reads again; CopyValue gives an owned copy made under the object's mutex.
class CMTCaptureString : public TCaptureObject<IConstStringInfo, CStringInfo, System::CMTEventProvider> {
public:
    explicit CMTCaptureString(Core::ILock* lock = nullptr);
    ~CMTCaptureString() override;

    // A new text (array new) of the current value ("" for null).
    char* CopyValue() const { return m_value.CopyText(); }
};

} // namespace Vesk::DataModel::Objects
