#include "framework/gui/layout/CLayoutOptions.h"

namespace Vesk::Layout {

CLayoutOptions::CLayoutOptions(const CLayoutOptions& other)
    : ILayoutOptions(), m_hAlign(other.m_hAlign), m_vAlign(other.m_vAlign), m_hPosition(other.m_hPosition),
      m_vPosition(other.m_vPosition), m_hPositionSet(other.m_hPositionSet), m_vPositionSet(other.m_vPositionSet),
      m_relativeWidth(other.m_relativeWidth), m_relativeHeight(other.m_relativeHeight), m_flex(other.m_flex)
{
}

void CLayoutOptions::SetInt(int& field, int value)
{
    if (field == value)
        return;
    field = value;
    m_changed.Notify();
}

void CLayoutOptions::SetPosition(int& field, bool& isSet, int value)
{
    if (field == value && isSet)
        return;
    field = value;
    isSet = true;
    m_changed.Notify();
}

void CLayoutOptions::SetDouble(double& field, double value)
{
    if (field == value) // a NaN on either side counts as a change
        return;
    field = value;
    m_changed.Notify();
}

void CLayoutOptions::SetVAlign(int align)
{
    SetInt(m_vAlign, align);
}

void CLayoutOptions::SetHAlign(int align)
{
    SetInt(m_hAlign, align);
}

void CLayoutOptions::SetHPosition(int position)
{
    SetPosition(m_hPosition, m_hPositionSet, position);
}

void CLayoutOptions::SetVPosition(int position)
{
    SetPosition(m_vPosition, m_vPositionSet, position);
}

void CLayoutOptions::SetRelativeWidth(double fraction)
{
    SetDouble(m_relativeWidth, fraction);
}

void CLayoutOptions::SetRelativeHeight(double fraction)
{
    SetDouble(m_relativeHeight, fraction);
}

void CLayoutOptions::SetFlex(double flex)
{
    SetDouble(m_flex, flex);
}

} // namespace Vesk::Layout
