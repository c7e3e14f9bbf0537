#pragma once

#include "framework/core/events/TCommand.h"
#include "framework/core/system/CMTEventProvider.h"
#include "framework/datamodel/TCaptureObject.h"
#include "framework/datamodel/objects/CParamInfo.h"

namespace Vesk::DataModel::Objects {

// The thread-safe parameter: listeners may come and go from any thread, sets and captures take
// the optional lock (shared, for the items of a metadata), and listeners run on the setting thread
// after the locks are released. Always clamps to the record's range.
class CMTCaptureParam : public TCaptureObject<IConstParamInfo, CParamInfo, System::CMTEventProvider> {
public:
    explicit CMTCaptureParam(Core::ILock* lock = nullptr);
    ~CMTCaptureParam() override;

protected:
    bool DoSetValue(double value) override;

private:
    void OnInfoChanged();

    Core::TCommand<CMTCaptureParam> m_infoListener;
};

} // namespace Vesk::DataModel::Objects
