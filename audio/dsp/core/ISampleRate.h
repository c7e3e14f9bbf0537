#pragma once

namespace Vesk::Audio::DSP {

// A value that can present itself at a sample rate (audio data resampled for its user).
// Called by the value's owner thread.
class ISampleRate {
public:
    static constexpr const char* InterfaceId = "{574C8AD2-6323-4f69-8F26-2E156B5F914C}";
    virtual void SetSampleRate(double rate) = 0;
    virtual double GetSampleRate() const = 0;
    virtual ~ISampleRate() = default;
};

} // namespace Vesk::Audio::DSP
