#pragma once
// Drives a network send or receive filter as its owner does: set-up, parameter and string
// changes, and blocks of planar float audio with MIDI in and out. Header-only.
#include <memory>
#include <string>
#include <vector>

#include "audio/dsp/core/CAudioStream.h"
#include "audio/dsp/core/CAudioStreams.h"
#include "audio/dsp/core/CFilterProperties.h"
#include "audio/dsp/core/FilterKinds.h"
#include "audio/dsp/core/IFilter.h"
#include "audio/midi/CBufferMIDITarget.h"
#include "audio/midi/CMIDIEvent.h"

namespace Vesk::TestSupport {

class CNetworkFilterDriver {
public:
    CNetworkFilterDriver(Audio::DSP::IFilter& filter, int channels, double rate, int block, bool offline = false)
        : m_filter(filter), m_channels(channels), m_block(block), in(size_t(channels), std::vector<float>(size_t(block))),
          out(size_t(channels), std::vector<float>(size_t(block))), m_inViews(size_t(channels)), m_outViews(size_t(channels)),
          m_inputs(m_inViews.data(), channels), m_outputs(m_outViews.data(), channels), midiIn(256)
    {
        Audio::DSP::CProcessSetup setup;
        setup.resetToDefaults = true;
        setup.maxBlockSize = block;
        setup.offline = offline;
        m_filter.Setup(setup, rate);
        m_properties.InitFromFilterDefaults(m_filter);
        m_properties.ClearDirtyFlags();
    }

    void Param(int index, double value)
    {
        m_properties.GetParamsValues().SetAt(index, value);
        m_properties.GetDirtyFlags(Audio::DSP::kParamsKind).GetAt(index).SetDirty();
    }
    void PrivateParam(int index, double value)
    {
        m_properties.GetPrivateParamsValues().SetAt(index, value);
        m_properties.GetDirtyFlags(Audio::DSP::kPrivateParamsKind).GetAt(index).SetDirty();
    }
    void String(int index, const char* text)
    {
        Audio::DSP::TextItem* item = Audio::DSP::CFilterProperties::NewText(text);
        m_properties.GetStringsValues().SetAt(index, item);
        item->Release();
        m_properties.GetDirtyFlags(Audio::DSP::kStringsKind).GetAt(index).SetDirty();
    }
    // Hands the changes to the filter (as between blocks).
    void Apply()
    {
        m_filter.SetInputProperties(m_properties);
        m_properties.ClearDirtyFlags();
    }

    // One block of n samples (the block size when 0) from in to out.
    void Process(int n = 0, bool offline = false, const Audio::DSP::ITransportInfo* transport = nullptr)
    {
        n = n > 0 ? n : m_block;
        for (int c = 0; c < m_channels; ++c) {
            m_inViews[size_t(c)].SetSamples(in[size_t(c)].data(), n);
            m_outViews[size_t(c)].SetSamples(out[size_t(c)].data(), n);
        }
        Audio::DSP::CProcessData data;
        data.inputs = &m_inputs;
        data.outputs = &m_outputs;
        data.samplesCount = n;
        data.midiInput = &midiIn.GetEvents();
        data.midiOutput = &midiOut;
        data.transport = transport;
        data.offline = offline;
        m_filter.Process(data);
        midiIn.Clear();
    }

    void AddNote(double time, unsigned char note)
    {
        Audio::MIDI::CMIDIEvent event;
        event.SetSize(3);
        event.GetMutableData()[0] = 0x90;
        event.GetMutableData()[1] = note;
        event.GetMutableData()[2] = 100;
        event.SetTime(time);
        (void)midiIn.ReceiveEvent(event);
    }

    int Block() const { return m_block; }

private:
    Audio::DSP::IFilter& m_filter;
    int m_channels;
    int m_block;
    Audio::DSP::CFilterProperties m_properties;

public:
    std::vector<std::vector<float>> in;
    std::vector<std::vector<float>> out;

private:
    std::vector<Audio::DSP::CAudioStream> m_inViews;
    std::vector<Audio::DSP::CAudioStream> m_outViews;
    Audio::DSP::CAudioStreams m_inputs;
    Audio::DSP::CAudioStreams m_outputs;

public:
    Audio::MIDI::CBufferMIDITarget midiIn;
    Audio::MIDI::CBufferMIDITarget midiOut{1024};
};

} // namespace Vesk::TestSupport
