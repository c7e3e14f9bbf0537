#pragma once

#include "framework/datamodel/IConstCollection.h"

namespace Vesk::DataModel::Objects {
class IConstParamInfo;
}

namespace Vesk::DataModel {

// A collection whose count can be changed (SetCount creates or removes items at the end).
// Called on the thread that owns the collection only.
class ICollection : public virtual IConstCollection, public virtual Containers::ICount {
public:
    // The information of the collection's count parameter, or null.
    virtual const Objects::IConstParamInfo* GetCountInfo() const = 0;
};

} // namespace Vesk::DataModel

VESK_DECLARE_TYPE_INFO(Vesk::DataModel::ICollection, "ICollection", "{933F7F5A-E9E7-41f1-BD26-D139A3175F33}");
