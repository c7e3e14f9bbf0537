#pragma once

#include "framework/core/datamodel/CObjectInfo.h"
#include "framework/core/events/TCommand.h"
#include "framework/datamodel/objects/CParamInfo.h"
#include "framework/datamodel/objects/ICurveInfo.h"
#include "framework/datamodel/objects/TRecordDefaultFunction.h"
#include "framework/math/CConstantFunction.h"
#include "framework/math/IFunction.h"

namespace Vesk::DataModel::Objects {

// The description of a curve: an X and a Y record and a default function. A change of either
// axis record reaches the curve record's listeners (through the axis command) and drops the
// fallback constant, so the next GetDefaultFunction follows the Y record's new default.
class CCurveInfo : public CObjectInfo, public virtual ICurveInfo {
public:
    // Blank axes, no default function, no metadata.
    explicit CCurveInfo(const char* name = nullptr, const char* description = nullptr);
    // Axes built from the given records; the function (may be null) is cloned. No metadata.
    CCurveInfo(const char* name, const char* description, const IConstParamInfo& xInfo, const IConstParamInfo& yInfo,
               const Math::IFunction* defaultFunction);
    CCurveInfo(const CCurveInfo& other);
    CCurveInfo& operator=(const CCurveInfo& other);
    ~CCurveInfo() override;

    const IConstParamInfo& GetXInfo() const override { return m_xInfo; }
    const IConstParamInfo& GetXParamInfo() const override { return m_xInfo; }
    const IConstParamInfo& GetYInfo() const override { return m_yInfo; }
    const IConstParamInfo& GetYParamInfo() const override { return m_yInfo; }
    const Math::IFunction& GetDefaultFunction() const override;
    void SetXInfo(const IConstParamInfo& info) override;
    void SetYInfo(const IConstParamInfo& info) override;
    void SetDefaultFunction(const Math::IFunction& function) override;
    using CObjectInfo::CopyFrom;
    void CopyFrom(const IConstCurveInfo& other) override;

    // The axis records themselves, for creators that configure them.
    CParamInfo& GetXRecord() { return m_xInfo; }
    CParamInfo& GetYRecord() { return m_yInfo; }

private:
    void OnAxisChanged();
    void AttachAxisCommand();
    void DetachAxisCommand();

    CParamInfo m_xInfo;
    CParamInfo m_yInfo;
    Core::TCommand<CCurveInfo> m_axisCommand;
    TRecordDefaultFunction<Math::IFunction, Math::CConstantFunction> m_defaultFunction;
};

} // namespace Vesk::DataModel::Objects
