#pragma once

#include "framework/datamodel/CaptureObjectTypeInfo.h"
#include "framework/datamodel/TCaptureObjectTimeLink.h"

namespace Vesk::DataModel::Objects {

// The parameter glide: the target moves linearly from where it stood towards the source's value
// over the duration, one step per refresh tick; the target clamps each step.
class CCaptureParamTimeLink : public TCaptureObjectTimeLink<IConstCaptureParam, ICaptureParam> {
public:
    explicit CCaptureParamTimeLink(System::ITimerProvider& timerProvider, IConstCaptureParam* source = nullptr,
                                   ICaptureParam* target = nullptr);
    ~CCaptureParamTimeLink() override;

    bool StartTransition() override;
    bool ApplyTransition(double t) override;

private:
    double m_start = 0.0;
    double m_goal = 0.0;
};

} // namespace Vesk::DataModel::Objects
