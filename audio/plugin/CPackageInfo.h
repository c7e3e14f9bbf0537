/*
 * Keeps its own copies of three texts and serves them through the IPackageInfo getters.
 */
#pragma once

#include "audio/plugin/IPackageInfo.h"
#include "framework/core/core/CCharString.h"

namespace Vesk::Audio::Plugin {

// The package information record: three texts copied at construction (null meaning empty).
class CPackageInfo : public IPackageInfo {
public:
    CPackageInfo(const char* vendor, const char* packageName, const char* effectName);
    ~CPackageInfo() override = default;

    const char* GetVendor() const override { return m_vendor.GetString(); }
    const char* GetPackageName() const override { return m_packageName.GetString(); }
    const char* GetEffectName() const override { return m_effectName.GetString(); }
    // Replaces all three texts; do not hold on to a pointer from a getter across this call.
    void CopyFrom(const IPackageInfo& other);

private:
    Core::CCharString m_vendor;
    Core::CCharString m_packageName;
    Core::CCharString m_effectName;
};

} // namespace Vesk::Audio::Plugin
