#pragma once

#include "framework/appengine/model/CModelObjectBuildContext.h"
#include "framework/appengine/model/ModelTypedValueSerializer.h"
#include "framework/datamodel/objects/CCustomPropertyDelayLoadHandler.h"

namespace Vesk::AppEngine {

class CCustomPropertyInitCommand;

// The value deserializer of a writable custom property: reads typed values as every typed
// deserializer does, prepares each new value with the property's own init (from the context's
// init factory), and lets a value that finishes loading later reach the property on the
// context's invoker; only the latest value read has its completion registered. Main thread (the
// property's thread).
class CCustomPropertyDeSerializer : public CCustomPropertyValueDeSerializer {
public:
    // The property is not owned and must outlive the deserializer.
    CCustomPropertyDeSerializer(const CModelObjectBuildContext& context, DataModel::ICaptureCustomProperty& property);
    ~CCustomPropertyDeSerializer() override;

    // The completion handler of delayed values (its loaded event fires after each completion).
    [[nodiscard]] DataModel::Objects::CCustomPropertyDelayLoadHandler& GetDelayLoadHandler() { return m_handler; }

protected:
    // Replaces the registration with one for value, when it finishes loading later.
    void OnValueLoaded(DataModel::Objects::IDynamicPropertyValue* value) override;

private:
    CCustomPropertyDeSerializer(CCustomPropertyInitCommand* init, const CModelObjectBuildContext& context,
                                DataModel::ICaptureCustomProperty& property);

    DataModel::Objects::CCustomPropertyDelayLoadHandler m_handler;
};

} // namespace Vesk::AppEngine
