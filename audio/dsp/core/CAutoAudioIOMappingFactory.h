#pragma once

#include <memory>

#include "audio/dsp/core/CAutoAudioIOMapper.h"
#include "framework/core/runtime/IUnchangingNamedObjectsFactory.h"

namespace Vesk::Audio::DSP {

// Publishes the automatic adapter under the name "AudioInitConfig" in a plug-ins chain's
// metadata, so that every slot can create its own copy of the prototype. The prototype never
// changes once the factory is made, so copies of a metadata share the factory.
class CAutoAudioIOMappingFactory : public Runtime::IUnchangingNamedObjectsFactory {
public:
    static constexpr const char* ObjectName = "AudioInitConfig";

    // Keeps a copy of prototype (minimums and inner adapter); none when null.
    explicit CAutoAudioIOMappingFactory(const CAutoAudioIOMapper* prototype = nullptr);
    ~CAutoAudioIOMappingFactory() override = default;

    // A new CAutoAudioIOMapper as IAudioInitConfig for exactly that name and identifier, else
    // null; the caller owns it and returns it through DestroyNamedObject or deletes it.
    void* CreateNamedObject(const char* name, const char* interfaceId, void* context) const override;
    bool DestroyNamedObject(void* object, const char* interfaceId) const override;
    Containers::IConstValueIterator<const char*>* NewNamesIterator() const override { return nullptr; }
    IClonableNamedObjectsFactory* Clone() const override;

    const CAutoAudioIOMapper* GetPrototype() const { return m_prototype.get(); }

private:
    std::unique_ptr<CAutoAudioIOMapper> m_prototype;
};

} // namespace Vesk::Audio::DSP
