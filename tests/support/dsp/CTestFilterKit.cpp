// Rendering of the small test filters whose declarations fit in their headers.
#include <algorithm>

#include "audio/dsp/core/AudioStreamUtilities.h"
#include "audio/midi/IMIDITarget.h"
#include "tests/support/dsp/CTestGeneratorFilter.h"
#include "tests/support/dsp/CTestMIDIFilter.h"
#include "tests/support/dsp/CTestRoutingFilter.h"
#include "tests/support/dsp/CTestSpilloverFilter.h"

namespace Vesk::TestSupport {

using namespace Audio::DSP;

namespace {

// Writes input plus value to every output; with value 0.5, an input sample of 0.25 becomes 0.75.
// An output with no matching input receives value alone. Each sample is read before its slot is
// written, so a channel may be processed in place.
void AddValue(const CProcessData& data, float value)
{
    if (!data.outputs)
        return;
    for (int j = 0; j < data.outputs->GetCount(); ++j) {
        IAudioStream& out = data.outputs->GetAt(j);
        const IAudioStream* in = data.inputs && j < data.inputs->GetCount() ? &data.inputs->GetAt(j) : nullptr;
        for (int32_t k = 0; k < data.samplesCount; ++k)
            CTestFilter::Write(out, k, (in ? CTestFilter::Read(*in, k) : 0.0f) + value);
    }
}

} // namespace

void CTestGeneratorFilter::Render(const CProcessData& data)
{
    AddValue(data, m_value);
}

void CTestSpilloverFilter::Render(const CProcessData& data)
{
    AddValue(data, m_value);
}

void CTestRoutingFilter::Render(const CProcessData& data)
{
    if (!data.outputs || !data.inputs)
        return;
    const int count = std::min(data.inputs->GetCount(), data.outputs->GetCount());
    for (int32_t k = 0; k < data.samplesCount; ++k) {
        // The whole frame is gathered before anything is written, because an output may share its
        // buffer with an input and reversing directly would overwrite channels still to be read.
        // With three channels, outputs 0, 1 and 2 receive inputs 2, 1 and 0.
        float values[16] = {};
        for (int j = 0; j < count && j < 16; ++j)
            values[j] = Read(data.inputs->GetAt(j), k);
        for (int j = 0; j < count && j < 16; ++j)
            Write(data.outputs->GetAt(j), k, values[count - 1 - j]);
    }
}

void CTestMIDIFilter::Render(const CProcessData& data)
{
    if (data.midiInput) {
        // Events are counted even when the block has no MIDI output to forward them to.
        eventsReceived += data.midiInput->GetCount();
        if (data.midiOutput)
            data.midiOutput->ReceiveEvents(*data.midiInput);
    }
    CopyStreamsOrClear(data.inputs, data.outputs, data.samplesCount);
}

} // namespace Vesk::TestSupport
