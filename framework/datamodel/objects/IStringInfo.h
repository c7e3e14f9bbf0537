#pragma once

#include "framework/core/datamodel/IObjectInfo.h"

namespace Vesk::DataModel::Objects {

// The description of a string object: its default text.
class IConstStringInfo : public virtual IConstObjectInfo {
public:
    // "" when none is set, never null.
    virtual const char* GetDefault() const = 0;
};

class IStringInfo : public virtual IConstStringInfo, public virtual IObjectInfo {
public:
    // A copy (null removes it); always notifies.
    virtual void SetDefault(const char* text) = 0;
    using IObjectInfo::CopyFrom;
    virtual void CopyFrom(const IConstStringInfo& other) = 0;
};

} // namespace Vesk::DataModel::Objects
