#pragma once

#include "audio/dsp/core/CFilterProperties.h"
#include "audio/dsp/core/CFilterPropertiesVariations.h"
#include "audio/dsp/core/IFilter.h"
#include "framework/datamodel/objects/IParamInfo.h"

namespace Vesk::TestSupport {

// The per-block path the allocation tests drive: what the host side prepares once (a full
// property set and the per-block variations) is made in the constructor, before any counting;
// Run then sends the properties and processes blocks in which every parameter moves.
class CMovingParamsBlocks {
public:
    CMovingParamsBlocks(Audio::DSP::IFilter& filter, int reserveCount) : m_filter(filter)
    {
        m_properties.InitFromFilterDefaults(filter);
        m_variations.SetupForFilter(filter, reserveCount);
    }

    // Parameter i at fraction t of its range.
    static double Between(const Audio::DSP::IFilter& filter, int i, double t)
    {
        const auto& info = filter.GetInputParamsInfo().GetAt(i);
        return info.GetMin() + (info.GetMax() - info.GetMin()) * t;
    }

    // Sends the properties, then processes `blocks` blocks of `block`. In block b every parameter
    // moves to (b % 3 + 1) / 4 of its range over samplesFor(b) frames (end values flagged, ramps
    // computed); block 4 goes through ProcessIfNeeded, where the filter may skip a silent block.
    // afterProcess() runs after each block, before the variations are committed.
    template <class SamplesFor, class AfterProcess>
    void Run(const Audio::DSP::CProcessData& block, int blocks, SamplesFor samplesFor, AfterProcess afterProcess)
    {
        m_filter.SetInputProperties(m_properties);
        const int params = m_filter.GetInputParamsInfo().GetCount();
        for (int b = 0; b < blocks; ++b) {
            for (int i = 0; i < params; ++i) {
                m_variations.GetEnd().GetParamsValues().SetAt(i, Between(m_filter, i, (b % 3 + 1) * 0.25));
                m_variations.GetEnd().GetDirtyFlags(Audio::DSP::kParamsKind).GetAt(i).SetDirty();
            }
            const int samples = samplesFor(b);
            m_variations.ComputeRamps(samples, nullptr, nullptr);
            Audio::DSP::CProcessData data = block;
            data.samplesCount = samples;
            data.variations = &m_variations;
            if (b == 4)
                m_filter.ProcessIfNeeded(data);
            else
                m_filter.Process(data);
            afterProcess();
            m_variations.Commit(true);
        }
    }

private:
    Audio::DSP::IFilter& m_filter;
    Audio::DSP::CFilterProperties m_properties;
    Audio::DSP::CFilterPropertiesVariations m_variations;
};

} // namespace Vesk::TestSupport
