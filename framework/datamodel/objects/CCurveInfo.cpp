#include "framework/datamodel/objects/CCurveInfo.h"

#include "framework/math/CConstantFunction.h"

namespace Vesk::DataModel::Objects {

CCurveInfo::CCurveInfo(const char* name, const char* description)
    : CObjectInfo(name, description), m_axisCommand(this, &CCurveInfo::OnAxisChanged)
{
    AttachAxisCommand();
}

CCurveInfo::CCurveInfo(const char* name, const char* description, const IConstParamInfo& xInfo,
                       const IConstParamInfo& yInfo, const Math::IFunction* defaultFunction)
    : CObjectInfo(name, description), m_xInfo(xInfo), m_yInfo(yInfo), m_axisCommand(this, &CCurveInfo::OnAxisChanged),
      m_defaultFunction(defaultFunction ? defaultFunction->Clone() : nullptr, true)
{
    AttachAxisCommand();
}

CCurveInfo::CCurveInfo(const CCurveInfo& other)
    : IConstObjectInfo(other), IObjectInfo(other), IConstCurveInfo(other), ICurveInfo(other), CObjectInfo(other),
      m_xInfo(static_cast<const IConstParamInfo&>(other.m_xInfo)),
      m_yInfo(static_cast<const IConstParamInfo&>(other.m_yInfo)), m_axisCommand(this, &CCurveInfo::OnAxisChanged),
      m_defaultFunction(other.m_defaultFunction.Get() ? other.m_defaultFunction.Get()->Clone() : nullptr, true)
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
    m_fallbackConstant.Set(nullptr);
    m_defaultFunction.Set(nullptr);
    DetachAxisCommand();
}

void CCurveInfo::AttachAxisCommand()
{
    DetachAxisCommand();
    m_xInfo.GetEventProvider().AddListenerRef(m_axisCommand);
    m_yInfo.GetEventProvider().AddListenerRef(m_axisCommand);
}

void CCurveInfo::DetachAxisCommand()
{
    m_xInfo.GetEventProvider().RemoveListenerRef(m_axisCommand);
    m_yInfo.GetEventProvider().RemoveListenerRef(m_axisCommand);
}

void CCurveInfo::OnAxisChanged()
{
    m_fallbackConstant.Set(nullptr);
    static_cast<Core::CEventProvider&>(GetEventProvider()).Notify();
}

const Math::IFunction& CCurveInfo::GetDefaultFunction() const
{
    if (m_defaultFunction.Get() != nullptr)
        return *m_defaultFunction.Get();
    if (m_fallbackConstant.Get() == nullptr)
        m_fallbackConstant.Set(new Math::CConstantFunction(m_yInfo.GetDefault()), true);
    return *m_fallbackConstant.Get();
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
    Math::IFunction* copy = function.Clone();
    m_fallbackConstant.Set(nullptr);
    m_defaultFunction.Set(copy, true);
    static_cast<Core::CEventProvider&>(GetEventProvider()).Notify();
}

void CCurveInfo::CopyFrom(const IConstCurveInfo& other)
{
    // Copy the source's default first: it may be this record's own fallback constant.
    Math::IFunction* copy = other.GetDefaultFunction().Clone();
    DetachAxisCommand();
    CopyValues(other);
    m_xInfo.CopyFrom(other.GetXInfo());
    m_yInfo.CopyFrom(other.GetYInfo());
    m_fallbackConstant.Set(nullptr);
    m_defaultFunction.Set(copy, true);
    AttachAxisCommand();
    static_cast<Core::CEventProvider&>(GetEventProvider()).Notify();
}

} // namespace Vesk::DataModel::Objects
