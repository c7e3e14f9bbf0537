// The plug's buses: their records from the core's IO configurations, the host's speaker
// arrangement requests and the channel totals of the set-up.
#include <algorithm>
#include <cstdlib>

#include "audio/dsp/core/IIOConfiguration.h"
#include "audio/pluginhost/vst3/CVST3AudioProcessor.h"
#include "audio/pluginhost/vst3/VST3Text.h"
#include "plugins/vst3/CVST3Plug.h"

namespace VeskExt::VST3Plugin {

using namespace Steinberg;
using namespace Steinberg::Vst;
namespace DSP = Vesk::Audio::DSP;

namespace {

constexpr int32 kMainBus = 0;
constexpr int32 kAuxBus = 1;

// The buses of one configuration as the plug sees them: the channel count of each bus in each
// direction, bus 0 completed (both sides empty give 2 and 2; one empty side takes the other's).
struct CShape {
    // Stays empty when the configuration has no bus in this direction, while in0 still carries the
    // completed count. Code that walks buses uses the vector; code that matches a request uses
    // in0.
    std::vector<int> in;
    std::vector<int> out;
    int in0 = 2;
    int out0 = 2;
};

// Falls back to a single bus holding all channels when the configuration lists no buses: no buses
// and 2 channels give {2}, no buses and no channels give an empty vector.
std::vector<int> Buses(const Vesk::Containers::IVector<DSP::IBusInfo>& busses, int channels)
{
    std::vector<int> counts;
    for (int i = 0; i < busses.GetCount(); ++i)
        counts.push_back(busses.GetAt(i).GetChannelsCount());
    if (counts.empty() && channels > 0)
        counts.push_back(channels);
    return counts;
}

// Turns a configuration into bus counts. Inputs {0} with outputs {2} become in = {2} and in0 = 2;
// with no input bus at all, in0 is still 2 but in stays empty.
CShape ShapeOf(const DSP::IIOConfiguration& config)
{
    CShape shape;
    shape.in = Buses(config.GetInputBusses(), config.GetInputs().GetCount());
    shape.out = Buses(config.GetOutputBusses(), config.GetOutputs().GetCount());
    int in0 = shape.in.empty() ? 0 : shape.in[0];
    int out0 = shape.out.empty() ? 0 : shape.out[0];
    if (in0 == 0 && out0 == 0) {
        in0 = 2;
        out0 = 2;
    } else if (in0 == 0) {
        in0 = out0;
    } else if (out0 == 0) {
        out0 = in0;
    }
    shape.in0 = in0;
    shape.out0 = out0;
    // Only a bus that exists takes the completed count. Adding one here would make
    // ComputeChannelTotals count channels the configuration does not have.
    if (!shape.in.empty())
        shape.in[0] = in0;
    if (!shape.out.empty())
        shape.out[0] = out0;
    return shape;
}

// An index past the list is normal: Buses may have made a bus out of the plain channel count, and
// that bus has no record to take a name from.
const char* BusName(const Vesk::Containers::IVector<DSP::IBusInfo>& busses, int index)
{
    if (index < busses.GetCount()) {
        const char* name = busses.GetAt(index).GetName();
        if (name != nullptr && name[0] != 0)
            return name;
    }
    return "Main";
}

// An arrangement is a mask with one bit per speaker, so its set bits are its channels. Each round
// clears the lowest set bit: binary 110 becomes 100, then 0, giving 2.
int Bits(SpeakerArrangement arrangement)
{
    int count = 0;
    for (; arrangement != 0; arrangement &= arrangement - 1)
        ++count;
    return count;
}

// -1 when a is better (neither member larger, one smaller), 1 when b is, 0 otherwise (equal or
// crossed pairs: a crossed pair keeps the earlier configuration).
int Compare(int a1, int a2, int b1, int b2)
{
    if (a1 == b1 && a2 == b2)
        return 0;
    if (a1 <= b1 && a2 <= b2)
        return -1;
    if (b1 <= a1 && b2 <= a2)
        return 1;
    return 0;
}

// How far a configuration exceeds a request: e and m are the spare channels of the first input and
// output bus, o and w the spare buses, s1 and s2 the summed channel differences on the later
// buses. Zero is a perfect fit.
struct CScore {
    int e, m, o, w, s1, s2;
};

// Whether score a beats b (the earlier one, b, wins ties).
bool Beats(const CScore& a, const CScore& b)
{
    // The three pairs are weighed in order, and a later pair counts only when the earlier ones are
    // equal. A crossed pair ends the search too: (0, 2) against (1, 1) compares as 0 but differs,
    // so a does not win.
    const int first = Compare(a.e, a.m, b.e, b.m);
    if (first != 0 || a.e != b.e || a.m != b.m)
        return first < 0;
    const int second = Compare(a.o, a.w, b.o, b.w);
    if (second != 0 || a.o != b.o || a.w != b.w)
        return second < 0;
    return Compare(a.s1, a.s2, b.s1, b.s2) < 0;
}

} // namespace

// Never below 1, so that loops over the configurations also run once for a core that lists none;
// Config(0) then answers with the process info itself.
int CVST3Plug::ConfigCount() const
{
    const auto& info = const_cast<CVST3Plug*>(this)->GetInternals().GetDSPCore()->GetProcessInfo();
    return std::max(1, info.GetIOConfigurations().GetCount());
}

// The process info doubles as a configuration. Any index outside the list selects it, including
// the -1 that setBusArrangements stores when the list is empty.
const DSP::IIOConfiguration& CVST3Plug::Config(int index) const
{
    const auto& info = const_cast<CVST3Plug*>(this)->GetInternals().GetDSPCore()->GetProcessInfo();
    const auto& configurations = info.GetIOConfigurations();
    if (index < 0 || index >= configurations.GetCount())
        return info;
    return configurations.GetAt(index);
}

// Sizes both arrays for the configuration with the most buses, so the bus counts the host sees do
// not change when another configuration is chosen. Configurations with 1 and 3 inputs give 3
// records. There is at least one record in each direction.
void CVST3Plug::SizeBusArrays()
{
    size_t inputs = 1;
    size_t outputs = 0;
    for (int k = 0; k < ConfigCount(); ++k) {
        const CShape shape = ShapeOf(Config(k));
        inputs = std::max(inputs, shape.in.size());
        outputs = std::max(outputs, shape.out.size());
    }
    if (outputs == 0 && inputs > 0)
        outputs = 1;
    // Replaces the records, activation included; they stay blank until FillBuses describes them.
    m_inputBuses.assign(inputs, CBusRecord{});
    m_outputBuses.assign(outputs, CBusRecord{});
    RefreshStreamSources();
}

// Describes every record for one configuration; records beyond its buses are marked "Unused" and
// are not active by default. The active state set by activateBus is left alone.
void CVST3Plug::FillBuses(int configIndex)
{
    const DSP::IIOConfiguration& config = Config(configIndex);
    const CShape shape = ShapeOf(config);
    auto fill = [](CBusRecord& record, int32 direction, size_t index, int channels, const char* name, bool used) {
        record.info.mediaType = kAudio;
        record.info.direction = direction;
        record.info.busType = index == 0 ? kMainBus : kAuxBus;
        record.info.channelCount = channels;
        Vesk::Audio::VST3Host::Utf8ToUtf16Field(name, record.info.name, 128);
        record.info.flags = used ? static_cast<uint32>(kDefaultActive) : 0u;
        // Only a starting value: setBusArrangements may put the host's own layout over it
        // afterwards.
        record.arrangement = Vesk::Audio::VST3Host::CVST3AudioProcessor::DefaultArrangement(channels);
    };
    for (size_t i = 0; i < m_inputBuses.size(); ++i) {
        if (i < shape.in.size())
            fill(m_inputBuses[i], kInput, i, shape.in[i], BusName(config.GetInputBusses(), static_cast<int>(i)), true);
        else
            fill(m_inputBuses[i], kInput, i, 2, "Unused", false);
    }
    for (size_t i = 0; i < m_outputBuses.size(); ++i) {
        if (i < shape.out.size())
            fill(m_outputBuses[i], kOutput, i, shape.out[i], BusName(config.GetOutputBusses(), static_cast<int>(i)), true);
        else if (i == 0 && !m_inputBuses.empty())
            fill(m_outputBuses[i], kOutput, i, m_inputBuses[0].info.channelCount, "Unused", false);
        else
            fill(m_outputBuses[i], kOutput, i, 2, "Unused", false);
    }
}

// Counts the channels in use up to the last bus that has any. Buses before it count in full from
// the configuration, the last one only as far as its record goes: configuration {2, 2, 2} with
// records {2, 1, 0} gives 2 + 1 = 3.
void CVST3Plug::ComputeChannelTotals()
{
    const CShape shape = ShapeOf(Config(m_setup.ioConfigurationIndex));
    auto total = [](const std::vector<CBusRecord>& records, const std::vector<int>& counts) {
        // Keeps "Unused" records out of the sum, although they show 2 channels.
        const size_t n = std::min(records.size(), counts.size());
        size_t last = 0;
        for (size_t i = 0; i < n; ++i)
            if (records[i].info.channelCount > 0)
                last = i;
        int sum = 0;
        for (size_t i = 0; i < last && i < counts.size(); ++i)
            sum += counts[i];
        if (last < n)
            sum += std::min(records[last].info.channelCount, counts[last]);
        return sum;
    };
    m_setup.inputsCount = total(m_inputBuses, shape.in);
    m_setup.outputsCount = total(m_outputBuses, shape.out);
}

// The audio count includes records the current configuration leaves unused.
int32 CVST3Plug::getBusCount(int32 type, int32 dir)
{
    if (type == kEvent)
        return 1;
    if (type == kAudio)
        return static_cast<int32>(dir == kInput ? m_inputBuses.size() : m_outputBuses.size());
    return 0;
}

tresult CVST3Plug::getBusInfo(int32 type, int32 dir, int32 index, BusInfo& bus)
{
    if (type == kEvent) {
        bus = BusInfo{};
        bus.mediaType = kEvent;
        bus.direction = dir;
        bus.channelCount = 16;
        Vesk::Audio::VST3Host::Utf8ToUtf16Field(dir == kInput ? "MIDI In" : "MIDI Out", bus.name, 128);
        bus.busType = kMainBus;
        bus.flags = kDefaultActive;
        return kResultOk;
    }
    const auto& records = dir == kInput ? m_inputBuses : m_outputBuses;
    if (type != kAudio || (dir != kInput && dir != kOutput) || index < 0 || static_cast<size_t>(index) >= records.size())
        return kResultFalse;
    bus = records[static_cast<size_t>(index)].info;
    return kResultOk;
}

tresult CVST3Plug::activateBus(int32 type, int32 dir, int32 index, TBool state)
{
    if (type == kEvent)
        return kResultOk;
    auto& records = dir == kInput ? m_inputBuses : m_outputBuses;
    if (type != kAudio || (dir != kInput && dir != kOutput) || index < 0 || static_cast<size_t>(index) >= records.size())
        return kResultFalse;
    records[static_cast<size_t>(index)].active = state != 0;
    // Which host channel a stream meets depends on the active flags, so the sources are worked out
    // again after each change.
    RefreshStreamSources();
    return kResultOk;
}

tresult CVST3Plug::getBusArrangement(int32 dir, int32 index, SpeakerArrangement& arr)
{
    const auto& records = dir == kInput ? m_inputBuses : m_outputBuses;
    if ((dir != kInput && dir != kOutput) || index < 0 || static_cast<size_t>(index) >= records.size())
        return kResultFalse;
    arr = records[static_cast<size_t>(index)].arrangement;
    return kResultOk;
}

// Picks the configuration that covers the request with the least to spare. If none is large
// enough, nothing changes. If the best one is not exact, it is adopted all the same and
// kResultFalse is returned; the host can then read the result through getBusArrangement.
tresult CVST3Plug::setBusArrangements(SpeakerArrangement* inputs, int32 numIns, SpeakerArrangement* outputs, int32 numOuts)
{
    if (numIns < 0 || numOuts < 0 || (numIns > 0 && inputs == nullptr) || (numOuts > 0 && outputs == nullptr))
        return kInvalidArgument;
    try {
        std::vector<int> requestIn, requestOut;
        for (int32 i = 0; i < numIns; ++i)
            requestIn.push_back(Bits(inputs[i]));
        for (int32 i = 0; i < numOuts; ++i)
            requestOut.push_back(Bits(outputs[i]));
        // Trailing buses without channels do not count as requested: {2, 0, 1, 0} gives 2, and a
        // request without any channels gives -1.
        auto lastWithChannels = [](const std::vector<int>& request) {
            int last = -1;
            for (size_t i = 0; i < request.size(); ++i)
                if (request[i] > 0)
                    last = static_cast<int>(i);
            return last;
        };
        const int b = lastWithChannels(requestIn);
        const int c = lastWithChannels(requestOut);
        // Starts at bus 1, since bus 0 is judged by e and m. Counts {2, 2, 1} against request {2,
        // 1, 1} give 1 + 0 = 1.
        auto distance = [](const std::vector<int>& counts, const std::vector<int>& request, int last, int buses) {
            int sum = 0;
            for (int i = 1; i < std::min(last + 1, buses); ++i) {
                const int have = static_cast<size_t>(i) < counts.size() ? counts[static_cast<size_t>(i)] : 0;
                sum += std::abs(have - request[static_cast<size_t>(i)]);
            }
            return sum;
        };
        int chosen = -1;
        CScore best{};
        for (int k = 0; k < ConfigCount(); ++k) {
            const CShape shape = ShapeOf(Config(k));
            // At least one bus is assumed per direction, so a configuration without inputs can
            // still meet a request for one input bus, with the width in0.
            const int nIn = std::max<int>(1, static_cast<int>(shape.in.size()));
            const int nOut = std::max<int>(1, static_cast<int>(shape.out.size()));
            CScore score{};
            // b >= 0 also guarantees that requestIn has a first element.
            score.e = b >= 0 ? shape.in0 - requestIn[0] : 0;
            score.m = c >= 0 ? shape.out0 - requestOut[0] : 0;
            score.o = nIn - (b + 1);
            score.w = nOut - (c + 1);
            score.s1 = distance(shape.in, requestIn, b, nIn);
            score.s2 = distance(shape.out, requestOut, c, nOut);
            // A negative member means the configuration is too small: 6 outputs requested from 2
            // give m = -4.
            if (score.e < 0 || score.m < 0 || score.o < 0 || score.w < 0)
                continue;
            if (chosen < 0 || Beats(score, best)) {
                chosen = k;
                best = score;
            }
        }
        if (chosen < 0)
            return kResultFalse;
        const bool hasConfigs = GetInternals().GetDSPCore()->GetProcessInfo().GetIOConfigurations().GetCount() > 0;
        // With an empty list the loop has chosen 0, which stands for the process info, so -1 is
        // stored instead.
        m_setup.ioConfigurationIndex = hasConfigs ? chosen : -1;
        FillBuses(m_setup.ioConfigurationIndex);
        const bool exact = best.e == 0 && best.m == 0 && best.s1 == 0 && best.s2 == 0 &&
                           (best.o == 0 || static_cast<size_t>(b + 1) < m_inputBuses.size()) &&
                           (best.w == 0 || static_cast<size_t>(c + 1) < m_outputBuses.size());
        auto apply = [exact](std::vector<CBusRecord>& records, const SpeakerArrangement* request, int32 count) {
            for (size_t i = 0; i < records.size() && i < static_cast<size_t>(count); ++i) {
                const int channels = Bits(request[i]);
                // An exact match copies the request even where it is 0: {2, 0} on a configuration
                // {2, 2} leaves the second bus with no channels. Otherwise a record takes the
                // host's layout only if the width agrees, and keeps its default if not.
                if (exact) {
                    records[i].info.channelCount = channels;
                    records[i].arrangement = request[i];
                } else if (records[i].info.channelCount == channels) {
                    records[i].arrangement = request[i];
                }
            }
        };
        apply(m_inputBuses, inputs, numIns);
        apply(m_outputBuses, outputs, numOuts);
        // Has to follow apply, because the totals read the channel counts it has just written.
        ComputeChannelTotals();
        if (m_active)
            ApplyPreparationRule();
        return exact ? kResultOk : kResultFalse;
    } catch (...) {
        return kInternalError;
    }
}

} // namespace VeskExt::VST3Plugin
