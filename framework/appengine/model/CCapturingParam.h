#pragma once

#include <memory>

#include "framework/core/core/ICapture.h"
#include "framework/core/core/IDisconnect.h"
#include "framework/core/coreutilities/CCallbackHelper.h"
#include "framework/core/events/TCommand.h"
#include "framework/datamodel/DefaultGetValueConverter.h"
#include "framework/datamodel/TConstCaptureValueWrapper.h"

namespace Vesk::AppEngine {

// The ".capturing" sub-object: a read-only boolean parameter telling whether an object is
// capturing, re-read whenever the object begins or ends a capture. It listens to the object's
// capture events until Disconnect, which the skin model calls before any object goes, so
// nothing is left registered with an object already destroyed. The object's thread.
class CCapturingParam : public DataModel::TConstCaptureValueWrapper<Core::IConstCapture, DataModel::Objects::IConstParamInfo,
                                                                    DataModel::Objects::CParamInfo, bool,
                                                                    DataModel::DefaultGetValueConverter<bool, double, bool>>,
                        public virtual Core::IDisconnect {
    using Base = DataModel::TConstCaptureValueWrapper<Core::IConstCapture, DataModel::Objects::IConstParamInfo,
                                                      DataModel::Objects::CParamInfo, bool,
                                                      DataModel::DefaultGetValueConverter<bool, double, bool>>;

public:
    // label: the information's name (the identifier followed by " Capturing").
    CCapturingParam(const Core::IConstCapture& object, const char* label)
        : Base(const_cast<Core::IConstCapture*>(&object), &Core::IConstCapture::IsCapturing, nullptr, &object),
          m_relay(this, &CCapturingParam::Relay),
          m_begin(std::make_unique<CoreUtilities::CCallbackHelper>(&object.GetBeginCaptureEventProvider(), &m_relay)),
          m_end(std::make_unique<CoreUtilities::CCallbackHelper>(&object.GetEndCaptureEventProvider(), &m_relay))
    {
        DataModel::Objects::CParamInfo& info = GetInfoRecord();
        info.SetValueType(DataModel::Objects::kParamBoolean);
        info.SetMin(0.0);
        info.SetMax(1.0);
        info.SetDefault(0.0);
        info.SetName(label);
    }
    ~CCapturingParam() override = default;

    // Leaves the object's capture events; the value is still read from the object.
    void Disconnect() override
    {
        m_end.reset();
        m_begin.reset();
    }

private:
    void Relay() { NotifyOwnProvider(); }

    Core::TCommand<CCapturingParam> m_relay;
    std::unique_ptr<CoreUtilities::CCallbackHelper> m_begin;
    std::unique_ptr<CoreUtilities::CCallbackHelper> m_end;
};

} // namespace Vesk::AppEngine
