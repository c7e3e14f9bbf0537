#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "audio/dsp/core/CBaseCoreDSPFilter.h"
#include "audio/dsp/core/CProcessInfo.h"

namespace Vesk::TestSupport {

// How often each operation of a test filter ran.
struct CTestFilterCalls {
    int setup = 0;
    int setInputProperties = 0;
    int process = 0;
    int processIfNeeded = 0;
    int processAudio = 0;
    int skipped = 0;
    int reset = 0;
    int setBypassed = 0;
    int setSuspended = 0;
    int resync = 0;
    int updateOutputParams = 0;
    int updateOutputData = 0;
};

// The base of the test filters: a leaf filter with a fixed layout that counts its calls and
// records what it was given (property values with their flags, variations, transport position,
// set-up record). Its audio is a copy of the input unless a derived filter renders something
// else. Clones start with zero counts, so that a test can tell a clone from its source.
class CTestFilter : public Audio::DSP::CBaseCoreDSPFilter {
public:
    CTestFilter(int32_t inputs, int32_t outputs);
    CTestFilter(const CTestFilter& other);
    ~CTestFilter() override = default;

    const Audio::DSP::IConstFilterProductInfo& GetProductInfo() const override;
    const Audio::DSP::IProcessInfo& GetProcessInfo() const override { return m_processInfo; }
    void Setup(const Audio::DSP::CProcessSetup& setup, double sampleRate) override;
    void SetInputProperties(const Audio::DSP::IConstFilterProperties& properties) noexcept override;
    void Process(const Audio::DSP::CProcessData& data) noexcept override;
    bool ProcessIfNeeded(const Audio::DSP::CProcessData& data) noexcept override;
    void Reset() noexcept override;
    void SetBypassed(bool bypassed) override;
    void SetSuspended(bool suspended) override;
    void Resync(int32_t value) override;
    bool UpdateOutputParams() override;
    bool UpdateOutputData() override;
    void OnProcessSkipped(int32_t samplesCount) noexcept override;
    void ProcessAudio(const Audio::DSP::CProcessData& data) noexcept override;

    void SetTail(int32_t samples)
    {
        m_tailSize = samples;
        WakeOwners();
    }
    void SetLatencyValue(int32_t samples) { m_latency = samples; }

    // What the filter does to one block; the default copies inputs to outputs.
    virtual void Render(const Audio::DSP::CProcessData& data);

    CTestFilterCalls calls;
    Audio::DSP::CProcessSetup lastSetup;
    double lastSampleRate = 0.0;
    bool lastBypassed = false;
    bool lastSuspended = false;
    int32_t lastResync = 0;
    // Values and flags of the last SetInputProperties.
    std::vector<double> lastParams;
    std::vector<bool> lastParamFlags;
    std::vector<double> lastPrivateParams;
    std::vector<bool> lastPrivateParamFlags;
    std::vector<std::string> lastStrings;
    std::vector<bool> lastStringFlags;
    // Of the last Process or ProcessIfNeeded.
    bool lastHadVariations = false;
    std::vector<std::vector<double>> lastParamRampRates;
    bool lastHadTransport = false;
    int64_t lastTransportPosition = 0;
    bool lastHadInputs = false;

    // Sample k of a stream honouring its stride; 0 past its end.
    static float Read(const Audio::DSP::IAudioStream& stream, int32_t k);
    static void Write(Audio::DSP::IAudioStream& stream, int32_t k, float value);

protected:
    void RecordBlock(const Audio::DSP::CProcessData& data);

    Audio::DSP::CProcessInfo m_processInfo;
};

} // namespace Vesk::TestSupport
