#include "framework/datamodel/objects/CSurfaceInfo.h"

#include "framework/math/CConstantBinaryFunction.h"

namespace Vesk::DataModel::Objects {

CSurfaceInfo::CSurfaceInfo(const char* name, const char* description)
    : CObjectInfo(name, description), m_axisCommand(this, &CSurfaceInfo::OnAxisChanged)
{
    AttachAxisCommand();
}

CSurfaceInfo::CSurfaceInfo(const IConstSurfaceInfo& other)
    : CObjectInfo(static_cast<const IConstObjectInfo&>(other)), m_xInfo(other.GetXInfo()), m_yInfo(other.GetYInfo()),
      m_zInfo(other.GetZInfo()), m_axisCommand(this, &CSurfaceInfo::OnAxisChanged),
      m_defaultFunction(other.GetDefaultFunction().Clone(), true)
{
    AttachAxisCommand();
}

CSurfaceInfo::CSurfaceInfo(const CSurfaceInfo& other) : CSurfaceInfo(static_cast<const IConstSurfaceInfo&>(other))
{
}

CSurfaceInfo& CSurfaceInfo::operator=(const CSurfaceInfo& other)
{
    if (this != &other)
        CopyFrom(static_cast<const IConstSurfaceInfo&>(other));
    return *this;
}

CSurfaceInfo::~CSurfaceInfo()
{
    m_fallbackConstant.Set(nullptr);
    m_defaultFunction.Set(nullptr);
    DetachAxisCommand();
}

void CSurfaceInfo::AttachAxisCommand()
{
    DetachAxisCommand();
    m_xInfo.GetEventProvider().AddListenerRef(m_axisCommand);
    m_yInfo.GetEventProvider().AddListenerRef(m_axisCommand);
    m_zInfo.GetEventProvider().AddListenerRef(m_axisCommand);
}

void CSurfaceInfo::DetachAxisCommand()
{
    m_xInfo.GetEventProvider().RemoveListenerRef(m_axisCommand);
    m_yInfo.GetEventProvider().RemoveListenerRef(m_axisCommand);
    m_zInfo.GetEventProvider().RemoveListenerRef(m_axisCommand);
}

void CSurfaceInfo::OnAxisChanged()
{
    m_fallbackConstant.Set(nullptr);
    static_cast<Core::CEventProvider&>(GetEventProvider()).Notify();
}

const Math::IBinaryFunction& CSurfaceInfo::GetDefaultFunction() const
{
    if (m_defaultFunction.Get() != nullptr)
        return *m_defaultFunction.Get();
    if (m_fallbackConstant.Get() == nullptr)
        m_fallbackConstant.Set(new Math::CConstantBinaryFunction(m_zInfo.GetDefault()), true);
    return *m_fallbackConstant.Get();
}

void CSurfaceInfo::SetXInfo(const IConstParamInfo& info)
{
    m_xInfo.CopyFrom(info);
}

void CSurfaceInfo::SetYInfo(const IConstParamInfo& info)
{
    m_yInfo.CopyFrom(info);
}

void CSurfaceInfo::SetZInfo(const IConstParamInfo& info)
{
    m_zInfo.CopyFrom(info);
}

void CSurfaceInfo::SetDefaultFunction(const Math::IBinaryFunction& function)
{
    Math::IBinaryFunction* copy = function.Clone();
    m_fallbackConstant.Set(nullptr);
    m_defaultFunction.Set(copy, true);
    static_cast<Core::CEventProvider&>(GetEventProvider()).Notify();
}

void CSurfaceInfo::CopyFrom(const IConstSurfaceInfo& other)
{
    DetachAxisCommand();
    CopyValues(other);
    m_xInfo.CopyFrom(other.GetXInfo());
    m_yInfo.CopyFrom(other.GetYInfo());
    m_zInfo.CopyFrom(other.GetZInfo());
    m_fallbackConstant.Set(nullptr);
    AttachAxisCommand();
    static_cast<Core::CEventProvider&>(GetEventProvider()).Notify();
}

} // namespace Vesk::DataModel::Objects
