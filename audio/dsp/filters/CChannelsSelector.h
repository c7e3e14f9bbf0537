#pragma once

#include <cstdint>
#include <vector>

#include "audio/dsp/core/CAudioStreamsRoom.h"
#include "audio/dsp/core/CBaseCoreDSPFilter.h"
#include "audio/dsp/core/CDynamicAudioStream.h"
#include "audio/dsp/core/CFilterProductInfo.h"
#include "audio/dsp/core/CProcessInfo.h"
#include "audio/dsp/core/TFilterShell.h"
#include "framework/core/coreutilities/TDynamicCollection.h"

namespace Vesk::Audio::DSP::Filters {

// Feeds each output from any one input channel, or from none ("Input 0", "Input 1", ...), and
// optionally folds the outputs onto fewer selections ("Channels": "Mono" repeats the choice of
// output 0 on every output, "Stereo" alternates the first two). Routing only: the bypass
// manager runs it directly.
class CChannelsSelector : public TFilterShell<CChannelsSelector> {
public:
    CChannelsSelector(int32_t inputsCount, int32_t outputsCount, bool withChannelsParam);
    CChannelsSelector(const CChannelsSelector& other);
    CChannelsSelector& operator=(const CChannelsSelector&) = delete;
    ~CChannelsSelector() override = default;

    static constexpr CFilterProductRow kProduct{"Channels selector", "1.0"};
    const IProcessInfo& GetProcessInfo() const override { return m_processInfo; }
    bool IsRoutingOnly() const override { return true; }

    void OnInputParamsChanged(const Containers::IConstValueVector<double>& values) override;
    void OnSetup(const CProcessSetup& setup, bool changed, double newRate, double oldRate) override;
    void ProcessAudio(const CProcessData& data) noexcept override;

    // The input feeding output i, -1 (or any negative value) for none.
    int32_t GetChannelMapEntry(int32_t output) const { return m_channelMap[static_cast<size_t>(output)]; }
    int32_t GetSelectionsCount() const { return m_selectionsCount; }

private:
    using WorkStreams = CoreUtilities::TDynamicCollection<CDynamicAudioStream, IAudioStream>;

    // The sources a strip of a sub-mixer picks its channels from.
    static constexpr int32_t kStripSources = 8;
    static void BuildParamInfos(int32_t inputsCount, int32_t outputsCount, bool withChannelsParam, ParamInfos& target);
    // Those of a selector without a channel count of one or two outputs from eight sources of as
    // many channels (every strip of a sub-mixer, many per instance), made once per module; null
    // for any other shape, which builds its own.
    static const ParamInfos* StripShapeParamInfos(int32_t inputsCount, int32_t outputsCount, bool withChannelsParam);

    std::vector<int32_t> m_channelMap;
    // Lends the work streams their samples.
    CAudioStreamsRoom m_workRoom;
    // Decouple inputs from outputs, which may share buffers.
    WorkStreams m_workStreams;
    CProcessInfo m_processInfo;
    bool m_withChannelsParam;
    int32_t m_selectionsCount;
};

} // namespace Vesk::Audio::DSP::Filters
