#pragma once

#include "framework/datamodel/objects/IParamInfo.h"

namespace Vesk::AppEngine {

// The editable fields of a parameter's information as plain members, for the value wrappers of
// the editable sub-objects (".default", ".min", ".max", ".unit", ".name"). Holds the information,
// not owned. The parameter's thread.
class CParamInfoFields {
public:
    explicit CParamInfoFields(DataModel::Objects::IParamInfo& info) : m_info(info) {}

    double GetDefault() const { return m_info.GetDefault(); }
    void SetDefault(double value) { m_info.SetDefault(value); }
    double GetMin() const { return m_info.GetMin(); }
    void SetMin(double value) { m_info.SetMin(value); }
    double GetMax() const { return m_info.GetMax(); }
    void SetMax(double value) { m_info.SetMax(value); }
    const char* GetUnit() const { return m_info.GetUnit(); }
    void SetUnit(const char* unit) { m_info.SetUnit(unit); }
    const char* GetName() const { return m_info.GetName(); }
    void SetName(const char* name) { m_info.SetName(name); }

private:
    DataModel::Objects::IParamInfo& m_info;
};

} // namespace Vesk::AppEngine
