#pragma once

#include "audio/files/CAudioData.h"
#include "framework/datamodel/objects/IDynamicPropertyValue.h"

namespace Vesk::Audio {

// Audio data that a DSP output writes into and publishes (a recorded waveform). It is written
// to a state but never read back; its clones are CAudioDataPropertyValue copies.
class CDSPAudioDataPropertyValue : public virtual DataModel::Objects::IDynamicPropertyValue {
public:
    static constexpr const char* ClassId = "{E0891B28-5F48-4F15-A3C6-868DFB446586}";
    static bool Registered;

    CDSPAudioDataPropertyValue() = default;
    ~CDSPAudioDataPropertyValue() override = default;

    void* GetMember(const char* id) override;
    const void* GetMember(const char* id) const override;
    // A CAudioDataPropertyValue holding a copy of the data, auto-resample on.
    IDynamicPropertyValue* Clone() const override;
    bool Equals(const IDynamicPropertyValue& other) const override;
    const char* GetTypeId() const override { return ClassId; }
    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    // Always false: the value is an output.
    bool DeSerialize(const Serialization::IReadDataStream&) override { return false; }

    CAudioData& GetAudioData() { return m_data; }

private:
    CAudioData m_data;
};

} // namespace Vesk::Audio
