#pragma once

#include <cstdint>

#include "framework/core/core/CCharString.h"
#include "framework/core/datamodel/CObjectInfo.h"
#include "framework/core/events/CEventProvider.h"
#include "framework/datamodel/objects/CProductInfo.h"

namespace Vesk::Audio::DSP {

// What a filter is: vendor, name, version, copyright, description, short name and a code.
class IConstFilterProductInfo : public virtual DataModel::Objects::IConstProductInfo {
public:
    virtual int32_t GetCode() const = 0;
};

// The code of every filter's product description; the product's own description uses 14.
constexpr int32_t kFilterProductCode = 13;

class CFilterProductInfo : public DataModel::CObjectInfo, public virtual IConstFilterProductInfo {
public:
    CFilterProductInfo(const char* vendor = nullptr, const char* name = nullptr, const char* version = nullptr,
                       const char* copyright = nullptr, const char* description = nullptr, int32_t code = kFilterProductCode,
                       const char* shortName = nullptr);
    explicit CFilterProductInfo(const IConstFilterProductInfo& other);
    CFilterProductInfo(const CFilterProductInfo& other);
    CFilterProductInfo& operator=(const CFilterProductInfo&) = delete;
    ~CFilterProductInfo() override = default;

    const char* GetVendor() const override { return m_vendor.GetString(); }
    // The short name, or the name when it is empty.
    const char* GetShortName() const override;
    const char* GetVersion() const override { return m_version.GetString(); }
    const char* GetCopyright() const override { return m_copyright.GetString(); }
    int32_t GetCode() const override { return m_code; }

    // Copies the object info, then copyright, vendor, short name (as the other answers it) and
    // version, then the code, notifying for each part that differs and once more at the end.
    void AssignFrom(const IConstFilterProductInfo& other);
    void SetVendor(const char* vendor);
    void SetVersion(const char* version);
    void SetCopyright(const char* copyright);
    void SetCode(int32_t code);

    Core::CEventProvider& GetChangedEventProvider() { return m_changed; }

private:
    // Replaces the text and notifies only when it differs.
    void SetText(Core::CCharString& field, const char* text);

    Core::CCharString m_vendor;
    Core::CCharString m_shortName;
    Core::CCharString m_version;
    Core::CCharString m_copyright;
    int32_t m_code = kFilterProductCode;
    Core::CEventProvider m_changed;
};

} // namespace Vesk::Audio::DSP
