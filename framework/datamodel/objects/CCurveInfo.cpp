#include "framework/datamodel/objects/CCurveInfo.h"

#include "framework/math/CConstantFunction.h"

namespace Vesk::DataModel::Objects {

CCurveInfo::CCurveInfo(const char* name, const char* description)
    : CObjectInfo(name, description), m_axisCommand(this, &CCurveInfo::OnAxisChanged)
{
    AttachAxisCommand();
}

CCurveInfo::CCurveInfo(const char* name, const char* description, const IConstParamInfo& xInfo, const IConstParamInfo& yInfo,
                       const Math::IFunction* defaultFunction)
    : CObjectInfo(name, description), m_xInfo(xInfo), m_yInfo(yInfo), m_axisCommand(this, &CCurveInfo::OnAxisChanged),
      m_defaultFunction(defaultFunction)
{
    AttachAxisCommand();
}

CCurveInfo::CCurveInfo(const CCurveInfo& other)
    : IConstObjectInfo(other), IObjectInfo(other), IConstCurveInfo(other), ICurveInfo(other), CObjectInfo(other),
      m_xInfo(static_cast<const IConstParamInfo&>(other.m_xInfo)), m_yInfo(static_cast<const IConstParamInfo&>(other.m_yInfo)),
      m_axisCommand(this, &CCurveInfo::OnAxisChanged), m_defaultFunction(other.m_defaultFunction.GetGiven())
{
    AttachAxisCommand();
}

CCurveInfo& CCurveInfo::operator=(const CCurveInfo& other)
{
    if (this != &other)
        CopyFrom(static_cast<const IConstCurveInfo&>(other));
    return *this;
}

CCurveInfo::~CCurveInfo()
{
    m_defaultFunction.Clear();
    DetachAxisCommand();
}

void CCurveInfo::AttachAxisCommand()
{
    AttachToAxes(m_axisCommand, {&m_xInfo, &m_yInfo});
}

void CCurveInfo::DetachAxisCommand()
{
    DetachFromAxes(m_axisCommand, {&m_xInfo, &m_yInfo});
}

void CCurveInfo::OnAxisChanged()
{
    m_defaultFunction.ForgetFallback();
    NotifyInfoChanged();
}

const Math::IFunction& CCurveInfo::GetDefaultFunction() const
{
    return m_defaultFunction.Get(m_yInfo.GetDefault());
}

void CCurveInfo::SetXInfo(const IConstParamInfo& info)
{
    m_xInfo.CopyFrom(info);
}

void CCurveInfo::SetYInfo(const IConstParamInfo& info)
{
    m_yInfo.CopyFrom(info);
}

void CCurveInfo::SetDefaultFunction(const Math::IFunction& function)
{
    m_defaultFunction.Adopt(function.Clone());
    NotifyInfoChanged();
}

void CCurveInfo::CopyFrom(const IConstCurveInfo& other)
{
    // Copy the source's default first: it may be this record's own fallback constant.
    Math::IFunction* copy = other.GetDefaultFunction().Clone();
    DetachAxisCommand();
    CopyValues(other);
    m_xInfo.CopyFrom(other.GetXInfo());
    m_yInfo.CopyFrom(other.GetYInfo());
    m_defaultFunction.Adopt(copy);
    AttachAxisCommand();
    NotifyInfoChanged();
}

} // namespace Vesk::DataModel::Objects
