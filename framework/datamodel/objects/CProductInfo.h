#pragma once

#include "framework/core/core/CCharString.h"
#include "framework/core/datamodel/CObjectInfo.h"

namespace Vesk::DataModel::Objects {

// The description of a product (vendor, name, version, copyright), for about boxes.
class IConstProductInfo : public virtual IConstObjectInfo {
public:
    virtual const char* GetVendor() const = 0;
    // The short name, or GetName when there is none.
    virtual const char* GetShortName() const = 0;
    // "" when none.
    virtual const char* GetVersion() const = 0;
    virtual const char* GetCopyright() const = 0;
};

class CProductInfo : public CObjectInfo, public virtual IConstProductInfo {
public:
    CProductInfo(const char* vendor = nullptr, const char* name = nullptr, const char* version = nullptr,
                 const char* copyright = nullptr, const char* description = nullptr);
    explicit CProductInfo(const IConstProductInfo& other);
    CProductInfo(const CProductInfo& other);
    CProductInfo& operator=(const CProductInfo&) = delete;
    ~CProductInfo() override;

    const char* GetVendor() const override { return m_vendor.GetString(); }
    const char* GetShortName() const override;
    const char* GetVersion() const override;
    const char* GetCopyright() const override;

    // Each part of other in turn, notifying after each change and once more at the end.
    void CopyFrom(const IConstProductInfo& other);
    using CObjectInfo::CopyFrom;
    void SetShortName(const char* shortName) { m_shortName = shortName; }

private:
    void Notify();

    Core::CCharString m_vendor;
    char* m_version = nullptr;
    char* m_copyright = nullptr;
    Core::CCharString m_shortName;
};

} // namespace Vesk::DataModel::Objects
