#pragma once

#include "framework/core/events/CEventProvider.h"
#include "framework/datamodel/TICaptureObject.h"
#include "framework/datamodel/objects/CParamInfo.h"
#include "framework/math/IConstant.h"
#include "framework/math/TOwnershipWithClone.h"

namespace Vesk::DataModel::Objects {

// Shows a constant (a constant formula of a skin) as a read-only parameter: the value is the
// constant's, computed on every read. The adapter fires none of its providers itself: the formula
// object built on it notifies them when its inputs change or are captured.
class CConstantToCaptureParamAdapter : public virtual TIConstCaptureObject<double, IConstParamInfo> {
public:
    // Without a constant, a constant 0 is made and owned.
    explicit CConstantToCaptureParamAdapter(const Math::IConstant* constant = nullptr, bool owned = true);
    CConstantToCaptureParamAdapter(const CConstantToCaptureParamAdapter&) = delete;
    CConstantToCaptureParamAdapter& operator=(const CConstantToCaptureParamAdapter&) = delete;

    Core::IEventProvider& GetValueChangedEventProvider() const override { return m_valueChangedProvider; }
    ~CConstantToCaptureParamAdapter() override;
    double GetValue() const override;
    const IConstObjectInfo& GetObjectInfo() const override { return m_info; }
    const IConstParamInfo& GetInfo() const override { return m_info; }
    char* GetValueText() const override;
    Core::IEventProvider& GetBeginCaptureEventProvider() const override { return m_beginCaptureProvider; }
    Core::IEventProvider& GetEndCaptureEventProvider() const override { return m_endCaptureProvider; }
    bool IsCapturing() const override { return m_capturing; }

    CParamInfo& GetInfoRecord() { return m_info; }

protected:
    CParamInfo m_info;
    Core::TOwnershipWithClone<const Math::IConstant> m_constant;
    bool m_capturing = false;
    mutable Core::CEventProvider m_valueChangedProvider;
    mutable Core::CEventProvider m_beginCaptureProvider;
    mutable Core::CEventProvider m_endCaptureProvider;
};

} // namespace Vesk::DataModel::Objects
