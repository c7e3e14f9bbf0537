#pragma once

#include "framework/core/core/TOwnership.h"
#include "framework/core/datamodel/CObjectInfo.h"
#include "framework/datamodel/objects/IConstCustomPropertyInfo.h"

namespace Vesk::DataModel::Objects {

class CCustomPropertyInfo : public CObjectInfo, public virtual IConstCustomPropertyInfo {
public:
    // The default value is a new empty value.
    explicit CCustomPropertyInfo(const char* name = nullptr, const char* description = nullptr,
                                 const Runtime::IClonableNamedObjectsFactory* metadata = nullptr);
    CCustomPropertyInfo(const CCustomPropertyInfo& other);
    explicit CCustomPropertyInfo(const IConstCustomPropertyInfo& other);
    CCustomPropertyInfo& operator=(const CCustomPropertyInfo& other);
    ~CCustomPropertyInfo() override;

    const IDynamicPropertyValue& GetDefault() const override { return *m_default.Get(); }

    using CObjectInfo::CopyFrom;
    // Name, description, a clone of the metadata and a clone of the default value; one notification.
    void CopyFrom(const IConstCustomPropertyInfo& other);
    // Keeps a clone of value; notifies.
    void SetDefault(const IDynamicPropertyValue& value);
    // Whether a reader of other sees what a reader of this record sees: their metadata are alike
    // (HaveAlikeMetadata), the name and description are the same, and so are the defaults (of
    // one type, and equal).
    bool DescribesAlike(const CCustomPropertyInfo& other) const;

private:
    Core::TOwnership<IDynamicPropertyValue> m_default;
};

} // namespace Vesk::DataModel::Objects
