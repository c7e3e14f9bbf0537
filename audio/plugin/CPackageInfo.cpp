/*
 * Fills the record by copying texts, at construction from three strings and later from another
 * record's getters.
 */
#include "audio/plugin/CPackageInfo.h"

namespace Vesk::Audio::Plugin {

CPackageInfo::CPackageInfo(const char* vendor, const char* packageName, const char* effectName)
    : m_vendor(vendor), m_packageName(packageName), m_effectName(effectName)
{
}

void CPackageInfo::CopyFrom(const IPackageInfo& other)
{
    m_vendor.AssignText(other.GetVendor());
    m_packageName.AssignText(other.GetPackageName());
    m_effectName.AssignText(other.GetEffectName());
}

} // namespace Vesk::Audio::Plugin
