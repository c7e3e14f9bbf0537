#pragma once

#include <cstdint>
#include <string>

#include "product/mixer/CNetMixer.h"

namespace PluginsFilters {

// Builds a network mixer's graph, once, from its constructor: the strips section (eight input
// strips with their timing delays and sub-mixers), the network-latency stage, the busses section
// (Self and seven network busses with their send and receive filters), the output section (master
// and aux), then the mixer's own controls, custom properties ("Params Map", "MIDI Map", "Self"),
// routing switches, timing and the sub-mixers' parameters, in the published order (hosts and
// presets address parameters by index). It fills the mixer's remembered pointers and indices,
// which the mixer's per-block control then steers. Main thread.
class CNetMixerBuilder {
public:
    explicit CNetMixerBuilder(CNetMixer& mixer);
    void Build();

private:
    using Chain = CNetMixer::Chain;
    using Section = CNetMixer::Section;
    using Metadata = Vesk::DataModel::Objects::CMTSharedMetadata;

    // Sections, in building order.
    void BuildStripsSection();
    Chain* BuildInputStrip(int32_t n);
    void BuildBussesSection();
    Chain* BuildSelfChain();
    Vesk::Audio::DSP::Filters::CCustomLumbraFilterChain* BuildBus(int32_t k, int32_t nicknameSource);
    void ExposeBus(int32_t k, int32_t item, int32_t resampling, int32_t nickname);
    void MapBusses();
    void AddBusSendFilter(Vesk::Audio::DSP::Filters::CCustomLumbraFilterChain& bus, int32_t k, int32_t scope, int32_t nickname);
    void AddBusReceiveFilter(Vesk::Audio::DSP::Filters::CCustomLumbraFilterChain& bus, int32_t k, int32_t scope,
                             int32_t nickname);
    void BuildOutputSection();
    Chain* BuildOutputChain(bool master);
    // The mixer's own members after the sections.
    void AddControls();
    void AddCustomProperties();
    void AddRoutingAndTiming();
    void MapSubMixers();
    void MapBussesSlots();

    // Pieces of the strips.
    void AddTrim(Chain& chain, const std::string& prefix);
    void AddRecorder(Chain& chain, const std::string& name, int32_t slot, bool exposeArm, bool fileNotPersistent);
    void AddSlots(Chain& chain, const std::string& prefix, int32_t endpoint);
    void AddPanAndFader(Chain& chain, const std::string& prefix, bool spread);
    void AddMeterOutputs(Chain& chain, const std::string& prefix);
    // Binds child param of item to mixer parameter source (scale 1, offset 0).
    static void Bind(Vesk::Audio::DSP::CAggregateFilter& owner, int32_t item, int32_t childParam, int32_t source);
    // Maps params [first, end) of item into owner, in order; answers the first new index.
    static int32_t MapRange(Vesk::Audio::DSP::CAggregateFilter& owner, int32_t item, int32_t first, int32_t end);

    CNetMixer& m_mixer;
};

} // namespace PluginsFilters
