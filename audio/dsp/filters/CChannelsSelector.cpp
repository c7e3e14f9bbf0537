#include "audio/dsp/filters/CChannelsSelector.h"

#include <cstdio>

#include "audio/dsp/core/AudioStreamUtilities.h"
#include "audio/dsp/filters/FilterMakerInfo.h"
#include "audio/dsp/filters/SelectorRounding.h"
#include "framework/core/core/CCharString.h"
#include "framework/datamodel/objects/CEnumToText.h"
#include "framework/datamodel/objects/CParamValueToText.h"

namespace Vesk::Audio::DSP::Filters {

namespace {
constexpr int32_t kDefaultWorkLength = 128;
} // namespace

CChannelsSelector::CChannelsSelector(int32_t inputsCount, int32_t outputsCount, bool withChannelsParam)
    : m_ChannelMap(static_cast<size_t>(outputsCount > 0 ? outputsCount : 0), -1), m_WorkStreams(outputsCount),
      m_ProcessInfo(inputsCount, outputsCount), m_WithChannelsParam(withChannelsParam),
      m_SelectionsCount(outputsCount)
{
    using DataModel::Objects::CEnumToText;
    using DataModel::Objects::CParamInfo;
    using DataModel::Objects::CParamValueToText;
    using DataModel::Objects::kParamInteger;

    const int32_t offset = withChannelsParam ? 1 : 0;
    auto& params = m_InputParams.GetVector();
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

CChannelsSelector::CChannelsSelector(const CChannelsSelector& other)
    : IFilter(other), CBaseCoreDSPFilter(other), m_ChannelMap(other.m_ChannelMap),
      m_WorkStreams(other.m_WorkStreams), m_ProcessInfo(other.m_ProcessInfo),
      m_WithChannelsParam(other.m_WithChannelsParam), m_SelectionsCount(other.m_SelectionsCount)
{
}

const IConstFilterProductInfo& CChannelsSelector::GetProductInfo() const
{
    static const CFilterProductInfo info(kFilterVendor, "Channels selector", "1.0", kFilterCopyright, nullptr);
    return info;
}

void CChannelsSelector::OnInputParamsChanged(const Containers::IConstValueVector<double>& values)
{
    const int32_t offset = m_WithChannelsParam ? 1 : 0;
    const int32_t count = values.GetCount();
    for (size_t i = 0; i < m_ChannelMap.size() && static_cast<int32_t>(i) + offset < count; ++i) {
        const int32_t v = RoundSelectorValue(values.GetAt(static_cast<int32_t>(i) + offset));
        m_ChannelMap[i] = v < m_InputsCount ? v : -1;
    }
    if (m_WithChannelsParam && count > 0)
        m_SelectionsCount = RoundSelectorValue(values.GetAt(0));
}

void CChannelsSelector::OnSetup(const CProcessSetup& setup, bool, double, double)
{
    const int32_t length = setup.maxBlockSize < 0 ? kDefaultWorkLength : setup.maxBlockSize;
    auto& streams = m_WorkStreams.GetVector();
    streams.SetCount(m_OutputsCount, true);
    for (int32_t i = 0; i < streams.GetCount(); ++i) {
        streams[i].Resize(length);
        streams[i].ZeroSamples();
    }
}

void CChannelsSelector::ProcessAudio(const CProcessData& data)
{
    const int32_t n = data.samplesCount;
    if (data.variations)
        SetInputProperties(data.variations->GetStartProperties());
    if (data.inputs && data.outputs) {
        auto& streams = m_WorkStreams.GetVector();
        const int32_t inputs = data.inputs->GetCount();
        const int32_t outputs = std::min(m_OutputsCount, static_cast<int32_t>(streams.GetCount()));
        // A selections count below 1 (outside the "Channels" range, or no outputs) selects as 1.
        const int32_t selections = m_SelectionsCount < 1 ? 1 : m_SelectionsCount;
        for (int32_t o = 0; o < outputs; ++o) {
            CDynamicAudioStream& work = streams[o];
            work.Resize(n);
            const int32_t source = m_ChannelMap[static_cast<size_t>(o % selections)];
            // A source the block does not bring reads as none.
            if (source < 0 || source >= inputs)
                ClearStream(work, n);
            else
                CopyStream(data.inputs->GetAt(source), work, n);
        }
        CopyStreams(&m_WorkStreams, data.outputs, n);
    }
    if (data.variations)
        SetInputProperties(data.variations->GetEndProperties());
}

} // namespace Vesk::Audio::DSP::Filters
