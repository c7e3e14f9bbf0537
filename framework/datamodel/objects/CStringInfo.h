#pragma once

#include "framework/core/datamodel/CObjectInfo.h"
#include "framework/core/datamodel/CRecordText.h"
#include "framework/datamodel/objects/IStringInfo.h"

namespace Vesk::DataModel::Objects {

class CStringInfo : public CObjectInfo, public virtual IStringInfo {
public:
    explicit CStringInfo(const char* name = nullptr, const char* description = nullptr, const char* defaultText = nullptr,
                         const Runtime::IClonableNamedObjectsFactory* metadata = nullptr);
    CStringInfo(const CStringInfo& other);
    explicit CStringInfo(const IConstStringInfo& other);
    CStringInfo& operator=(const CStringInfo& other);
    CStringInfo& operator=(const IConstStringInfo& other);
    ~CStringInfo() override;

    const char* GetDefault() const override;
    void SetDefault(const char* text) override;
    using CObjectInfo::CopyFrom;
    // Name, description, a clone of the metadata and the default text, then one notification.
    void CopyFrom(const IConstStringInfo& other) override;
    // Whether a reader of other sees what a reader of this record sees: their metadata are alike
    // (HaveAlikeMetadata), and the name, description and default text are the same.
    bool DescribesAlike(const CStringInfo& other) const;

private:
    // Most defaults are short: kept inside the record.
    CRecordText m_default;
};

} // namespace Vesk::DataModel::Objects
