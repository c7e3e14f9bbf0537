#pragma once

#include "framework/core/system/CMTEventProvider.h"
#include "framework/datamodel/TCaptureObject.h"
#include "framework/datamodel/objects/CSurfaceInfo.h"

namespace Vesk::DataModel::Objects {

// The thread-safe surface object: starts as a clone of the record's default function.
class CMTCaptureSurface : public TCaptureObject<IConstSurfaceInfo, CSurfaceInfo, System::CMTEventProvider> {
public:
    explicit CMTCaptureSurface(Core::ILock* lock = nullptr);
    ~CMTCaptureSurface() override;

    // A clone of the current function, owned by the caller.
    Math::IBinaryFunction* CopyValue() const { return m_value.Copy(); }
};

} // namespace Vesk::DataModel::Objects
