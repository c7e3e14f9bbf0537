#include "audio/dsp/core/CFilterProductInfo.h"

namespace Vesk::Audio::DSP {

CFilterProductInfo::CFilterProductInfo(const char* vendor, const char* name, const char* version,
                                       const char* copyright, const char* description, int32_t code,
                                       const char* shortName)
    : CObjectInfo(name, description), m_Vendor(vendor ? vendor : ""), m_ShortName(shortName ? shortName : ""),
      m_Version(version ? version : ""), m_Copyright(copyright ? copyright : ""), m_Code(code)
{
}

CFilterProductInfo::CFilterProductInfo(const IConstFilterProductInfo& other)
{
    AssignFrom(other);
}

CFilterProductInfo::CFilterProductInfo(const CFilterProductInfo& other) : CObjectInfo()
{
    AssignFrom(other);
}

const char* CFilterProductInfo::GetShortName() const
{
    return m_ShortName.IsEmpty() ? GetName() : m_ShortName.GetString();
}

void CFilterProductInfo::SetText(Core::CCharString& field, const char* text)
{
    if (field.EqualsText(text ? text : ""))
        return;
    field.AssignText(text);
    m_Changed.Notify();
}

void CFilterProductInfo::AssignFrom(const IConstFilterProductInfo& other)
{
    CopyValues(other);
    SetText(m_Copyright, other.GetCopyright());
    SetText(m_Vendor, other.GetVendor());
    SetText(m_ShortName, other.GetShortName());
    SetText(m_Version, other.GetVersion());
    SetCode(other.GetCode());
    m_Changed.Notify();
}

void CFilterProductInfo::SetVendor(const char* vendor)
{
    SetText(m_Vendor, vendor);
}

void CFilterProductInfo::SetVersion(const char* version)
{
    SetText(m_Version, version);
}

void CFilterProductInfo::SetCopyright(const char* copyright)
{
    SetText(m_Copyright, copyright);
}

void CFilterProductInfo::SetCode(int32_t code)
{
    if (m_Code == code)
        return;
    m_Code = code;
    m_Changed.Notify();
}

} // namespace Vesk::Audio::DSP
