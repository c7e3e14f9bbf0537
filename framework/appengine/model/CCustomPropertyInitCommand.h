#pragma once

#include <memory>

#include "framework/core/core/TIConnect.h"
#include "framework/core/events/ICommand.h"
#include "framework/datamodel/objects/IConstCustomPropertyInfo.h"
#include "framework/datamodel/objects/ICustomPropertyInit.h"
#include "framework/datamodel/objects/IDynamicPropertyValue.h"

namespace Vesk::AppEngine {

// A custom-property init seen as the post-create command of a typed deserializer: Connect binds
// the init to the property's record, Execute prepares each new value (a null value is skipped).
class CCustomPropertyInitCommand : public Core::TIArgCommand<DataModel::Objects::IDynamicPropertyValue*>,
                                   public Core::TIConnect<const DataModel::Objects::IConstCustomPropertyInfo> {
public:
    // Takes init over; must not be null.
    explicit CCustomPropertyInitCommand(DataModel::Objects::ICustomPropertyInit* init) : m_init(init) {}

    void Connect(const DataModel::Objects::IConstCustomPropertyInfo& info) override { m_init->Connect(&info); }
    void Execute(DataModel::Objects::IDynamicPropertyValue* value) override
    {
        if (value != nullptr)
            m_init->Execute(*value);
    }

private:
    std::unique_ptr<DataModel::Objects::ICustomPropertyInit> m_init;
};

} // namespace Vesk::AppEngine
