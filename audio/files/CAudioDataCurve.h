#pragma once

#include <cstdint>
#include <memory>

#include "audio/dsp/core/IAudioData.h"
#include "audio/dsp/core/IFilterProperties.h"
#include "framework/math/IFunction.h"

namespace Vesk::Audio {

// Audio data seen as a curve, so that skins can draw a waveform: x from 0 (start) to 1 (end)
// gives the sample there, averaged over the channels. The data is either owned by the curve or
// belongs to a shared custom property value that the curve keeps a reference to. Main thread;
// the shared value's count is atomic, so other holders may release it on any thread.
class CAudioDataCurve : public virtual Math::IFunction {
public:
    static constexpr const char* ClassId = "{8FECD0D5-90DB-4EC8-96CF-646ED45B42AC}";
    static inline bool Registered = false;

    CAudioDataCurve() = default;
    CAudioDataCurve(const CAudioDataCurve&) = delete;
    CAudioDataCurve& operator=(const CAudioDataCurve&) = delete;
    ~CAudioDataCurve() override;

    // "isNull", then the audio data's own values.
    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    // Reads new data (the current data is the reference for absent values); the curve then
    // owns what was read, or is empty when "isNull" is true or the read failed.
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;
    const char* GetTypeId() const override { return ClassId; }
    double Evaluate(double x) const override;
    // Same limit; shares a shared value's data, but a curve owning its data is cloned empty.
    Math::IFunction* Clone() const override;

    // Shows the audio data the value answers for IAudioData; takes a reference to the holder.
    void SetSharedValue(DSP::PropertyValueItem* value);
    // Takes ownership of data (null empties the curve).
    void SetAudioData(DSP::IAudioData* data);
    // The number of samples shown; negative shows all.
    void SetLengthLimit(int64_t limit) { m_limit = limit; }
    const DSP::IAudioData* GetAudioData() const { return m_data; }

private:
    void ReleaseData();

    const DSP::IAudioData* m_data = nullptr;
    std::unique_ptr<DSP::IAudioData> m_owned;
    DSP::PropertyValueItem* m_shared = nullptr;
    int64_t m_limit = -1;
};

} // namespace Vesk::Audio
