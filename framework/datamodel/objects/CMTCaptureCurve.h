#pragma once

#include "framework/core/system/CMTEventProvider.h"
#include "framework/datamodel/TCaptureObject.h"
#include "framework/datamodel/objects/CCurveInfo.h"

namespace Vesk::DataModel::Objects {

// The thread-safe curve object: starts as the identity. GetValue hands each reading thread a
// function that stays alive until that thread reads again; CopyValue clones under the mutex.
class CMTCaptureCurve : public TCaptureObject<IConstCurveInfo, CCurveInfo, System::CMTEventProvider> {
public:
    explicit CMTCaptureCurve(Core::ILock* lock = nullptr);
    ~CMTCaptureCurve() override;

    // A clone of the current function, owned by the caller.
    Math::IFunction* CopyValue() const { return m_value.Copy(); }
};

} // namespace Vesk::DataModel::Objects
