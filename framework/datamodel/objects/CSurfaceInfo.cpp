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
      m_zInfo(other.GetZInfo()), m_axisCommand(this, &CSurfaceInfo::OnAxisChanged), m_defaultFunction(&other.GetDefaultFunction())
{
    AttachAxisCommand();
}

CSurfaceInfo::CSurfaceInfo(const CSurfaceInfo& other) : CSurfaceInfo(static_cast<const IConstSurfaceInfo&>(other)) {}

CSurfaceInfo& CSurfaceInfo::operator=(const CSurfaceInfo& other)
{
    if (this != &other)
        CopyFrom(static_cast<const IConstSurfaceInfo&>(other));
    return *this;
}

CSurfaceInfo::~CSurfaceInfo()
{
    m_defaultFunction.Clear();
    DetachAxisCommand();
}

void CSurfaceInfo::AttachAxisCommand()
{
    AttachToAxes(m_axisCommand, {&m_xInfo, &m_yInfo, &m_zInfo});
}

void CSurfaceInfo::DetachAxisCommand()
{
    DetachFromAxes(m_axisCommand, {&m_xInfo, &m_yInfo, &m_zInfo});
}

void CSurfaceInfo::OnAxisChanged()
{
    m_defaultFunction.ForgetFallback();
    NotifyInfoChanged();
}

const Math::IBinaryFunction& CSurfaceInfo::GetDefaultFunction() const
{
    return m_defaultFunction.Get(m_zInfo.GetDefault());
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
    m_defaultFunction.Adopt(function.Clone());
    NotifyInfoChanged();
}

void CSurfaceInfo::CopyFrom(const IConstSurfaceInfo& other)
{
    DetachAxisCommand();
    CopyValues(other);
    m_xInfo.CopyFrom(other.GetXInfo());
    m_yInfo.CopyFrom(other.GetYInfo());
    m_zInfo.CopyFrom(other.GetZInfo());
    m_defaultFunction.ForgetFallback();
    AttachAxisCommand();
    NotifyInfoChanged();
}

} // namespace Vesk::DataModel::Objects
