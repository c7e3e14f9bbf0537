#pragma once

#include "audio/dsp/core/IFilter.h"
#include "framework/core/system/ILock.h"
#include "framework/datamodel/objects/CCaptureCustomProperty.h"

namespace Vesk::Audio::Plugin {

// A DSP core's persistent state as a custom property: reading it serialises the state into the
// held document; storing a state value loads the state from it. Both take the DSP state lock.
// Main thread. The internals make it (CreateDSPStateProperty, the `ICustomPropertyFactory` face
// of the product's design).
class CDSPStateProperty : public DataModel::Objects::CCaptureCustomProperty {
public:
    // The DSP core and the lock (may be null) outlive the property.
    CDSPStateProperty(DSP::IFilter& dspCore, Core::ILock* dspStateLock);
    ~CDSPStateProperty() override = default;

protected:
    const DataModel::Objects::IDynamicPropertyValue& GetCurrentValue() const override;
    bool DoSetValue(const DataModel::Objects::IDynamicPropertyValue& value) override;

private:
    DSP::IFilter& m_dsp;
    Core::ILock* m_lock;
};

} // namespace Vesk::Audio::Plugin
