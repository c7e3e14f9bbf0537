/*
 * Routes a chosen input, or silence, to each output through a map of source indices. Parameter
 * changes fill the map and, where the optional first parameter exists, set how many of its entries
 * are in use. Each block is gathered into work streams laid out at setup and copied to the outputs
 * only once all are filled. Parameter descriptions are built per instance, except for two shapes
 * that share one set each.
 */
#include "audio/dsp/filters/CChannelsSelector.h"

#include <cstdio>

#include "audio/dsp/core/AudioStreamUtilities.h"
#include "audio/dsp/core/FilterMakerInfo.h"
#include "audio/dsp/filters/SelectorRounding.h"
#include "framework/core/core/CCharString.h"
#include "framework/datamodel/objects/CEnumToText.h"
#include "framework/datamodel/objects/CParamValueToText.h"

namespace Vesk::Audio::DSP::Filters {

namespace {
constexpr int32_t kDefaultWorkLength = 128;
} // namespace

// The map starts at -1 throughout, so the outputs stay silent until parameter values arrive.
CChannelsSelector::CChannelsSelector(int32_t inputsCount, int32_t outputsCount, bool withChannelsParam)
    : m_channelMap(static_cast<size_t>(outputsCount > 0 ? outputsCount : 0), -1), m_workStreams(outputsCount),
      m_processInfo(inputsCount, outputsCount), m_withChannelsParam(withChannelsParam), m_selectionsCount(outputsCount)
{
    DeclareSetUpOnlyLatency(); // none, ever
    if (const ParamInfos* shared = StripShapeParamInfos(inputsCount, outputsCount, withChannelsParam)) {
        ShareInputParamInfos(*shared);
        return;
    }
    BuildParamInfos(inputsCount, outputsCount, withChannelsParam, m_inputParams);
}

void CChannelsSelector::BuildParamInfos(int32_t inputsCount, int32_t outputsCount, bool withChannelsParam, ParamInfos& target)
{
    using DataModel::Objects::CEnumToText;
    using DataModel::Objects::CParamInfo;
    using DataModel::Objects::CParamValueToText;
    using DataModel::Objects::kParamInteger;

    // The optional "Channels" entry takes slot 0 and moves the input choices up by one;
    // OnInputParamsChanged has to use the same offset.
    const int32_t offset = withChannelsParam ? 1 : 0;
    auto& params = target.GetVector();
    params.SetCount(outputsCount + offset, true);

    if (withChannelsParam) {
        CParamInfo& info = params[0];
        info.SetName("Channels");
        info.SetMin(1.0);
        info.SetMax(outputsCount);
        info.SetDefault(outputsCount);
        if (outputsCount == 2)
            info.SetValueToText(new CEnumToText("Mono;Stereo", 1), true);
        else
            info.SetValueToText(new CParamValueToText("%.0f", false, "{value}"), true);
        info.SetValueType(kParamInteger);
    }

    // Labels count from 1 but values from 0, with "None" at -1. For 2 inputs the list is
    // "None;Channel 1;Channel 2", standing for -1, 0 and 1.
    Core::CCharString items("None");
    for (int32_t k = 1; k <= inputsCount; ++k) {
        char item[32];
        std::snprintf(item, sizeof item, ";Channel %d", static_cast<int>(k));
        items.Append(item);
    }
    for (int32_t i = 0; i < outputsCount; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "Input %d", static_cast<int>(i));
        CParamInfo& info = params[i + offset];
        info.SetName(name);
        info.SetMin(-1.0);
        info.SetMax(inputsCount - 1);
        info.SetDefault(i);
        info.SetValueToText(new CEnumToText(items.GetString(), -1), true);
        info.SetValueType(kParamInteger);
    }
}

const CChannelsSelector::ParamInfos* CChannelsSelector::StripShapeParamInfos(int32_t inputsCount, int32_t outputsCount,
                                                                             bool withChannelsParam)
{
    // Sharing covers one or two outputs with exactly kStripSources inputs for each and no
    // "Channels" entry. Any other shape gets null, and the constructor then builds its own set.
    if (withChannelsParam || outputsCount < 1 || outputsCount > 2 || inputsCount != kStripSources * outputsCount)
        return nullptr;
    auto build = [](int32_t outputs) {
        ParamInfos infos;
        BuildParamInfos(kStripSources * outputs, outputs, false, infos);
        return infos;
    };
    // Built once, on the first call that gets this far, and kept until the program ends, so the
    // returned pointer stays valid for every filter that shares it.
    static const ParamInfos mono = build(1);
    static const ParamInfos stereo = build(2);
    return outputsCount == 1 ? &mono : &stereo;
}

CChannelsSelector::CChannelsSelector(const CChannelsSelector& other)
    : IFilter(other), TFilterShell(other), m_channelMap(other.m_channelMap), m_workStreams(other.m_workStreams),
      m_processInfo(other.m_processInfo), m_withChannelsParam(other.m_withChannelsParam),
      m_selectionsCount(other.m_selectionsCount)
{
}

void CChannelsSelector::OnInputParamsChanged(const Containers::IConstValueVector<double>& values)
{
    const int32_t offset = m_withChannelsParam ? 1 : 0;
    const int32_t count = values.GetCount();
    // When fewer values than map entries arrive, the remaining entries keep their earlier sources.
    for (size_t i = 0; i < m_channelMap.size() && static_cast<int32_t>(i) + offset < count; ++i) {
        const int32_t v = RoundSelectorValue(values.GetAt(static_cast<int32_t>(i) + offset));
        // With 4 inputs, 3 is kept and 4 becomes -1. Negative values pass through as they are,
        // since ProcessAudio treats any of them as none.
        m_channelMap[i] = v < m_inputsCount ? v : -1;
    }
    if (m_withChannelsParam && count > 0)
        m_selectionsCount = RoundSelectorValue(values.GetAt(0));
}

void CChannelsSelector::OnSetup(const CProcessSetup& setup, bool, double, double)
{
    // A negative block size falls back to the default length; zero is taken literally.
    const int32_t length = setup.maxBlockSize < 0 ? kDefaultWorkLength : setup.maxBlockSize;
    auto& streams = m_workStreams.GetVector();
    streams.SetCount(m_outputsCount, true);
    m_workRoom.LayOut(streams, length);
    for (int32_t i = 0; i < streams.GetCount(); ++i)
        streams[i].ZeroSamples();
}

void CChannelsSelector::ProcessAudio(const CProcessData& data) noexcept
{
    const int32_t n = data.samplesCount;
    if (data.variations)
        SetInputProperties(data.variations->GetStartProperties());
    if (data.inputs && data.outputs) {
        auto& streams = m_workStreams.GetVector();
        const int32_t inputs = data.inputs->GetCount();
        const int32_t outputs = std::min(m_outputsCount, static_cast<int32_t>(streams.GetCount()));
        // A selections count below 1 (outside the "Channels" range, or no outputs) selects as 1.
        const int32_t selections = m_selectionsCount < 1 ? 1 : m_selectionsCount;
        for (int32_t o = 0; o < outputs; ++o) {
            CDynamicAudioStream& work = streams[o];
            work.Resize(n);
            // Outputs beyond the selections count repeat the map from its start: with a count of
            // 1, outputs 0 and 1 both use entry 0, which puts one source on both sides.
            const int32_t source = m_channelMap[static_cast<size_t>(o % selections)];
            // A source the block does not bring reads as none.
            if (source < 0 || source >= inputs)
                ClearStream(work, n);
            else
                CopyStream(data.inputs->GetAt(source), work, n);
        }
        // Copying only now matters when outputs share memory with inputs. With the map 1, 0, a
        // direct copy would overwrite input 0 before output 1 had read it.
        CopyStreams(&m_workStreams, data.outputs, n);
    }
    if (data.variations)
        SetInputProperties(data.variations->GetEndProperties());
}

} // namespace Vesk::Audio::DSP::Filters
