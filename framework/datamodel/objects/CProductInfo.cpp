#include "framework/datamodel/objects/CProductInfo.h"

namespace Vesk::DataModel::Objects {

CProductInfo::CProductInfo(const char* vendor, const char* name, const char* version, const char* copyright,
                           const char* description)
    : CObjectInfo(name, description), m_vendor(vendor), m_version(Core::DuplicateText(version)),
      m_copyright(Core::DuplicateText(copyright))
{
}

CProductInfo::CProductInfo(const IConstProductInfo& other)
    : CObjectInfo(static_cast<const IConstObjectInfo&>(other)), m_vendor(other.GetVendor()),
      m_version(Core::DuplicateText(other.GetVersion())), m_copyright(Core::DuplicateText(other.GetCopyright())),
      m_shortName(other.GetShortName())
{
}

CProductInfo::CProductInfo(const CProductInfo& other) : CProductInfo(static_cast<const IConstProductInfo&>(other)) {}

CProductInfo::~CProductInfo()
{
    delete[] m_version;
    delete[] m_copyright;
}

const char* CProductInfo::GetShortName() const
{
    return m_shortName.IsEmpty() ? GetName() : m_shortName.GetString();
}

const char* CProductInfo::GetVersion() const
{
    return m_version != nullptr ? m_version : "";
}

const char* CProductInfo::GetCopyright() const
{
    return m_copyright != nullptr ? m_copyright : "";
}

void CProductInfo::Notify()
{
    NotifyInfoChanged();
}

void CProductInfo::CopyFrom(const IConstProductInfo& other)
{
    if (&other == this)
        return;
    CopyValues(other);
    SetDescription(other.GetDescription());
    Core::ReplaceText(m_copyright, other.GetCopyright());
    Notify();
    SetName(other.GetName());
    if (m_shortName.DiffersFromText(other.GetShortName())) {
        m_shortName = other.GetShortName();
        Notify();
    }
    Core::ReplaceText(m_version, other.GetVersion());
    Notify();
    if (m_vendor.DiffersFromText(other.GetVendor())) {
        m_vendor = other.GetVendor();
        Notify();
    }
    Notify();
}

} // namespace Vesk::DataModel::Objects
