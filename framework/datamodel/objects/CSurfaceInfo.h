#pragma once

#include "framework/core/datamodel/CObjectInfo.h"
#include "framework/core/events/TCommand.h"
#include "framework/datamodel/objects/CParamInfo.h"
#include "framework/datamodel/objects/ISurfaceInfo.h"
#include "framework/datamodel/objects/TRecordDefaultFunction.h"
#include "framework/math/CConstantBinaryFunction.h"
#include "framework/math/IBinaryFunction.h"

namespace Vesk::DataModel::Objects {

// The description of a surface: X and Y input axes, the Z value axis and a default function; the
// fallback constant follows the Z record's default.
class CSurfaceInfo : public CObjectInfo, public virtual ISurfaceInfo {
public:
    // Blank axes, no default function, no metadata.
    explicit CSurfaceInfo(const char* name = nullptr, const char* description = nullptr);
    // Name, description, a clone of the metadata, the axes and a clone of GetDefaultFunction.
    explicit CSurfaceInfo(const IConstSurfaceInfo& other);
    CSurfaceInfo(const CSurfaceInfo& other);
    CSurfaceInfo& operator=(const CSurfaceInfo& other);
    ~CSurfaceInfo() override;

    const IConstParamInfo& GetXInfo() const override { return m_xInfo; }
    const IConstParamInfo& GetXParamInfo() const override { return m_xInfo; }
    const IConstParamInfo& GetYInfo() const override { return m_yInfo; }
    const IConstParamInfo& GetYParamInfo() const override { return m_yInfo; }
    const IConstParamInfo& GetZInfo() const override { return m_zInfo; }
    const IConstParamInfo& GetZParamInfo() const override { return m_zInfo; }
    const Math::IBinaryFunction& GetDefaultFunction() const override;
    void SetXInfo(const IConstParamInfo& info) override;
    void SetYInfo(const IConstParamInfo& info) override;
    void SetZInfo(const IConstParamInfo& info) override;
    void SetDefaultFunction(const Math::IBinaryFunction& function) override;
    using CObjectInfo::CopyFrom;
    // Names, metadata and axes; the record keeps its own default function, and its fallback
    // constant follows the copied Z record.
    void CopyFrom(const IConstSurfaceInfo& other) override;

    CParamInfo& GetXRecord() { return m_xInfo; }
    CParamInfo& GetYRecord() { return m_yInfo; }
    CParamInfo& GetZRecord() { return m_zInfo; }

private:
    void OnAxisChanged();
    void AttachAxisCommand();
    void DetachAxisCommand();

    CParamInfo m_xInfo;
    CParamInfo m_yInfo;
    CParamInfo m_zInfo;
    Core::TCommand<CSurfaceInfo> m_axisCommand;
    TRecordDefaultFunction<Math::IBinaryFunction, Math::CConstantBinaryFunction> m_defaultFunction;
};

} // namespace Vesk::DataModel::Objects
