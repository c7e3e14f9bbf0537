#pragma once

// Descriptions of texts, curves, surfaces and custom properties that read another record instead
// of holding a copy, as CLentParamInfo does for parameters: for objects that stand for ones
// described elsewhere (a plug-in's input objects for its engine's), which would otherwise copy
// every record with its names, metadata and default value. TLentObjectInfo holds what every kind
// answers alike; each class here adds its kind's questions.
//
// Everything a description says is the lent record's; it cannot be changed through this one.

#include "framework/datamodel/objects/CCurveInfo.h"
#include "framework/datamodel/objects/CCustomPropertyInfo.h"
#include "framework/datamodel/objects/CStringInfo.h"
#include "framework/datamodel/objects/CSurfaceInfo.h"
#include "framework/datamodel/objects/TLentObjectInfo.h"

namespace Vesk::DataModel::Objects {

class CLentStringInfo final : public TLentObjectInfo<IConstStringInfo, CStringInfo> {
public:
    const char* GetDefault() const override { return Read().GetDefault(); }
};

class CLentCustomPropertyInfo final : public TLentObjectInfo<IConstCustomPropertyInfo, CCustomPropertyInfo> {
public:
    const IDynamicPropertyValue& GetDefault() const override { return Read().GetDefault(); }
};

class CLentCurveInfo final : public TLentObjectInfo<IConstCurveInfo, CCurveInfo> {
public:
    const IConstParamInfo& GetXInfo() const override { return Read().GetXInfo(); }
    const IConstParamInfo& GetXParamInfo() const override { return Read().GetXParamInfo(); }
    const IConstParamInfo& GetYInfo() const override { return Read().GetYInfo(); }
    const IConstParamInfo& GetYParamInfo() const override { return Read().GetYParamInfo(); }
    const Math::IFunction& GetDefaultFunction() const override { return Read().GetDefaultFunction(); }
};

class CLentSurfaceInfo final : public TLentObjectInfo<IConstSurfaceInfo, CSurfaceInfo> {
public:
    const IConstParamInfo& GetXInfo() const override { return Read().GetXInfo(); }
    const IConstParamInfo& GetXParamInfo() const override { return Read().GetXParamInfo(); }
    const IConstParamInfo& GetYInfo() const override { return Read().GetYInfo(); }
    const IConstParamInfo& GetYParamInfo() const override { return Read().GetYParamInfo(); }
    const IConstParamInfo& GetZInfo() const override { return Read().GetZInfo(); }
    const IConstParamInfo& GetZParamInfo() const override { return Read().GetZParamInfo(); }
    const Math::IBinaryFunction& GetDefaultFunction() const override { return Read().GetDefaultFunction(); }
};

} // namespace Vesk::DataModel::Objects
