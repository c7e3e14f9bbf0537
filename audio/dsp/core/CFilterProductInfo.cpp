#include "audio/dsp/core/CFilterProductInfo.h"

namespace Vesk::Audio::DSP {

CFilterProductInfo::CFilterProductInfo(const char* vendor, const char* name, const char* version, const char* copyright,
                                       const char* description, int32_t code, const char* shortName)
    : CObjectInfo(name, description), m_vendor(vendor ? vendor : ""), m_shortName(shortName ? shortName : ""),
      m_version(version ? version : ""), m_copyright(copyright ? copyright : ""), m_code(code)
{
}

CFilterProductInfo::CFilterProductInfo(const IConstFilterProductInfo& other)
{
    AssignFrom(other);
}

// The event provider is not copied, so listeners of other do not follow the copy.
CFilterProductInfo::CFilterProductInfo(const CFilterProductInfo& other) : CObjectInfo()
{
    AssignFrom(other);
}

const char* CFilterProductInfo::GetShortName() const
{
    return m_shortName.IsEmpty() ? GetName() : m_shortName.GetString();
}

void CFilterProductInfo::SetText(Core::CCharString& field, const char* text)
{
    if (field.EqualsText(text ? text : ""))
        return;
    field.AssignText(text);
    m_changed.Notify();
}

void CFilterProductInfo::AssignFrom(const IConstFilterProductInfo& other)
{
    CopyValues(other);
    SetText(m_copyright, other.GetCopyright());
    SetText(m_vendor, other.GetVendor());
    // If other has no short name and is named "Echo", it answers "Echo", which is stored here as a
    // short name of its own and no longer follows the name.
    SetText(m_shortName, other.GetShortName());
    SetText(m_version, other.GetVersion());
    SetCode(other.GetCode());
    m_changed.Notify();
}

void CFilterProductInfo::SetVendor(const char* vendor)
{
    SetText(m_vendor, vendor);
}

void CFilterProductInfo::SetVersion(const char* version)
{
    SetText(m_version, version);
}

void CFilterProductInfo::SetCopyright(const char* copyright)
{
    SetText(m_copyright, copyright);
}

void CFilterProductInfo::SetCode(int32_t code)
{
    if (m_code == code)
        return;
    m_code = code;
    m_changed.Notify();
}

} // namespace Vesk::Audio::DSP
