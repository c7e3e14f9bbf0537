#pragma once
// The post-create command of a custom-property entry of a model state: it owns one initializer
// made by the state's init factory and prepares each property value that reading creates anew.
// Used on the thread that owns the model state.
#include <memory>

#include "framework/core/events/ICommand.h"
#include "framework/datamodel/objects/IConstCustomPropertyInfo.h"
#include "framework/datamodel/objects/ICustomPropertyInitFactory.h"
#include "framework/datamodel/objects/IDynamicPropertyValue.h"

namespace Vesk::AppEngine {

class CCustomPropertyInitCommand : public Core::TIArgCommand<DataModel::Objects::IDynamicPropertyValue*> {
public:
    // Takes the initializer over (must not be null).
    explicit CCustomPropertyInitCommand(DataModel::Objects::ICustomPropertyInit* init);
    ~CCustomPropertyInitCommand() override;

    // A command over a new initializer of the factory, connected to info when info is given; null
    // when the factory is null or makes no initializer.
    [[nodiscard]] static CCustomPropertyInitCommand* Create(DataModel::Objects::ICustomPropertyInitFactory* factory,
                                                            const DataModel::Objects::IConstCustomPropertyInfo* info);

    // Prepares the value; a null value is left alone.
    void Execute(DataModel::Objects::IDynamicPropertyValue* value) override;

private:
    std::unique_ptr<DataModel::Objects::ICustomPropertyInit> m_init;
};

} // namespace Vesk::AppEngine
