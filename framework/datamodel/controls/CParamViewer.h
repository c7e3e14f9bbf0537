#pragma once

#include "framework/core/core/TIConnect.h"
#include "framework/datamodel/controls/CBaseParamViewer.h"

namespace Vesk::DataModel::Controls {

// The read-only viewer that meters and displays hold.
class CParamViewer : public CBaseParamViewer, public virtual Core::TIConnect<const IConstCaptureParam> {
public:
    explicit CParamViewer(const IConstCaptureParam* object = nullptr);

    // Null disconnects.
    void Connect(const IConstCaptureParam* object) { ConnectObject(object); }
    void Connect(const IConstCaptureParam& object) override { ConnectObject(&object); }
};

} // namespace Vesk::DataModel::Controls
