/*
 * Counts every operation called on the filter and keeps a copy of what it was given, so that a
 * test can inspect it afterwards. Recording comes before the call to CBaseCoreDSPFilter, so a
 * block is on record whatever the base then does with it. Process and ProcessIfNeeded share
 * RecordBlock, while ProcessAudio passes the block to the virtual Render, the point where derived
 * filters supply their sound.
 */
#include "tests/support/dsp/CTestFilter.h"

#include "audio/dsp/core/AudioStreamUtilities.h"
#include "audio/dsp/core/CFilterProductInfo.h"

namespace Vesk::TestSupport {

using namespace Audio::DSP;

CTestFilter::CTestFilter(int32_t inputs, int32_t outputs) : m_processInfo(inputs, outputs) {}

// Only the layout is taken over here; the counts and the last... records fall back to their
// default member initialisers.
CTestFilter::CTestFilter(const CTestFilter& other) : IFilter(other), CBaseCoreDSPFilter(other), m_processInfo(other.m_processInfo)
{
}

const IConstFilterProductInfo& CTestFilter::GetProductInfo() const
{
    // Built on the first call and shared by all instances, so the returned reference outlives any
    // one filter.
    static const CFilterProductInfo info("Tarnwick Audio", "Test Filter");
    return info;
}

void CTestFilter::Setup(const CProcessSetup& setup, double sampleRate)
{
    ++calls.setup;
    lastSetup = setup;
    lastSampleRate = sampleRate;
    CBaseCoreDSPFilter::Setup(setup, sampleRate);
}

void CTestFilter::SetInputProperties(const IConstFilterProperties& properties) noexcept
{
    ++calls.setInputProperties;
    auto record = [](const Containers::IConstValueVector<double>& values, const Containers::IConstVector<Core::IDirty>& flags,
                     std::vector<double>& outValues, std::vector<bool>& outFlags) {
        // assign discards the previous contents, so a shorter property set leaves no stale
        // entries. Values and flags are sized separately because their counts may differ.
        outValues.assign(static_cast<size_t>(values.GetCount()), 0.0);
        outFlags.assign(static_cast<size_t>(flags.GetCount()), false);
        for (int i = 0; i < values.GetCount(); ++i)
            outValues[static_cast<size_t>(i)] = values.GetAt(i);
        for (int i = 0; i < flags.GetCount(); ++i)
            outFlags[static_cast<size_t>(i)] = flags.GetAt(i).IsDirty();
    };
    record(properties.GetParamsValues(), properties.GetDirtyFlags(kParamsKind), lastParams, lastParamFlags);
    record(properties.GetPrivateParamsValues(), properties.GetDirtyFlags(kPrivateParamsKind), lastPrivateParams,
           lastPrivateParamFlags);
    const auto& strings = properties.GetStringsValues();
    lastStrings.assign(static_cast<size_t>(strings.GetCount()), std::string());
    lastStringFlags.assign(static_cast<size_t>(strings.GetCount()), false);
    for (int i = 0; i < strings.GetCount(); ++i) {
        // A null item keeps the empty string assigned above. GetConst is tested as well, since
        // assigning a null char pointer to std::string is undefined.
        if (TextItem* item = strings.GetAt(i))
            lastStrings[static_cast<size_t>(i)] = item->GetConst() ? item->GetConst() : "";
        // A string without a matching flag stays recorded as not dirty.
        if (i < properties.GetDirtyFlags(kStringsKind).GetCount())
            lastStringFlags[static_cast<size_t>(i)] = properties.GetDirtyFlags(kStringsKind).GetAt(i).IsDirty();
    }
    CBaseCoreDSPFilter::SetInputProperties(properties);
}

void CTestFilter::RecordBlock(const CProcessData& data)
{
    lastHadInputs = data.inputs != nullptr;
    lastHadVariations = data.variations != nullptr;
    // Cleared even when the block has no variations, so rates from an earlier block cannot be
    // mistaken for this one's.
    lastParamRampRates.clear();
    if (data.variations) {
        const auto& rates = data.variations->GetRampRates(kParamsKind);
        for (int j = 0; j < rates.GetCount(); ++j) {
            std::vector<double> list;
            for (int i = 0; i < rates.GetAt(j).GetCount(); ++i)
                list.push_back(rates.GetAt(j).GetAt(i));
            lastParamRampRates.push_back(list);
        }
    }
    lastHadTransport = data.transport != nullptr;
    // Position 0 is also stored when there is no transport; lastHadTransport tells the two cases
    // apart.
    lastTransportPosition = data.transport ? data.transport->GetSamplePosition() : 0;
}

void CTestFilter::Process(const CProcessData& data) noexcept
{
    ++calls.process;
    RecordBlock(data);
    CBaseCoreDSPFilter::Process(data);
}

bool CTestFilter::ProcessIfNeeded(const CProcessData& data) noexcept
{
    ++calls.processIfNeeded;
    RecordBlock(data);
    return CBaseCoreDSPFilter::ProcessIfNeeded(data);
}

void CTestFilter::Reset() noexcept
{
    ++calls.reset;
    CBaseCoreDSPFilter::Reset();
}

void CTestFilter::SetBypassed(bool bypassed)
{
    ++calls.setBypassed;
    lastBypassed = bypassed;
    CBaseCoreDSPFilter::SetBypassed(bypassed);
}

void CTestFilter::SetSuspended(bool suspended)
{
    // Recorded only, as in Resync: unlike SetBypassed, nothing is passed to the base class.
    ++calls.setSuspended;
    lastSuspended = suspended;
}

void CTestFilter::Resync(int32_t value)
{
    ++calls.resync;
    lastResync = value;
}

bool CTestFilter::UpdateOutputParams()
{
    ++calls.updateOutputParams;
    return CBaseCoreDSPFilter::UpdateOutputParams();
}

bool CTestFilter::UpdateOutputData()
{
    ++calls.updateOutputData;
    return CBaseCoreDSPFilter::UpdateOutputData();
}

void CTestFilter::OnProcessSkipped(int32_t) noexcept
{
    ++calls.skipped;
}

void CTestFilter::ProcessAudio(const CProcessData& data) noexcept
{
    ++calls.processAudio;
    Render(data);
}

void CTestFilter::Render(const CProcessData& data)
{
    CopyStreamsOrClear(data.inputs, data.outputs, data.samplesCount);
}

float CTestFilter::Read(const IAudioStream& stream, int32_t k)
{
    // k counts frames, not array elements, and must not be negative. With stride 2, frame 3 is
    // p[6]; the product is formed in 64 bits so that a large k cannot overflow.
    const float* p = stream.GetSamples();
    if (!p || k >= stream.GetSamplesCount())
        return 0.0f;
    return p[static_cast<int64_t>(k) * stream.GetStride()];
}

void CTestFilter::Write(IAudioStream& stream, int32_t k, float value)
{
    float* p = stream.GetSamplesForWriting();
    // Writes past the end, or to a stream without a buffer, are dropped silently.
    if (p && k < stream.GetSamplesCount())
        p[static_cast<int64_t>(k) * stream.GetStride()] = value;
}

} // namespace Vesk::TestSupport
