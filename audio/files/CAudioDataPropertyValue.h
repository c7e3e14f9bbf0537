#pragma once

#include <memory>

#include "audio/dsp/core/IAudioData.h"
#include "audio/dsp/core/ISampleRate.h"
#include "framework/datamodel/objects/IDynamicPropertyValue.h"

namespace Vesk::Audio {

// Audio data as a custom property value (an impulse response, a sample). Clones share the
// loaded data and its resampled copy; with auto-resample on, users ask for their rate through
// ISampleRate and are shown a copy at that rate. The shared counts are atomic, so clones may be
// released on any thread; the value itself belongs to one thread at a time.
class CAudioDataPropertyValue : public virtual DataModel::Objects::IDynamicPropertyValue, public virtual DSP::ISampleRate {
public:
    static constexpr const char* ClassId = "{81C2491E-6BA9-4C43-BCC7-D3231E48DE2F}";
    static bool Registered;

    CAudioDataPropertyValue() = default;
    // Takes ownership of data; the sample rate becomes the data's.
    CAudioDataPropertyValue(DSP::IAudioData* data, bool autoResample);
    CAudioDataPropertyValue(const CAudioDataPropertyValue& other) = default;
    CAudioDataPropertyValue& operator=(const CAudioDataPropertyValue&) = delete;
    ~CAudioDataPropertyValue() override = default;

    // The class identifier gives the value; IAudioData gives the presented data (null when
    // empty); ISampleRate is offered only with auto-resample on.
    void* GetMember(const char* id) override;
    const void* GetMember(const char* id) const override;
    IDynamicPropertyValue* Clone() const override { return new CAudioDataPropertyValue(*this); }
    // Same rate, length and samples as the data the other value presents.
    bool Equals(const IDynamicPropertyValue& other) const override;
    const char* GetTypeId() const override { return ClassId; }
    // "autoResample", "isNull", then the loaded data (never the resampled copy).
    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;

    double GetSampleRate() const override { return m_sampleRate; }
    // A new rate presents the data converted to it (quality 1), or the data itself at its own
    // rate or at 0. A failed conversion presents nothing until the rate changes again.
    void SetSampleRate(double rate) override;

    const DSP::IAudioData* GetAudioData() const { return m_current; }
    bool IsAutoResample() const { return m_autoResample; }

private:
    void UpdatePresented();

    std::shared_ptr<const DSP::IAudioData> m_data;
    std::shared_ptr<const DSP::IAudioData> m_resampled;
    const DSP::IAudioData* m_current = nullptr;
    double m_sampleRate = 0.0;
    bool m_autoResample = true;
};

} // namespace Vesk::Audio
