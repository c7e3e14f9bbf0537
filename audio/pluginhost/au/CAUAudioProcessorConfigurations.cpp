// The configurations a hosted Audio Unit offers: from its supported channel pairs (with the
// wildcard forms -1, -2 and -n), or, when it reports none, from the formats of its elements.
#include <algorithm>

#include "audio/pluginhost/au/CAUAudioProcessor.h"

namespace Vesk::Audio::AUHost {

namespace AU = Platform::AU;

namespace {

// An AUChannelInfo is two 16-bit counts, 4 bytes, so the buffer has room for 512 / 4 = 128 pairs.
constexpr uint32_t kPairsBufferBytes = 512;

// Bus counts of the combinations: 1..n, or only 0 when the unit has no such element.
std::vector<int32_t> BusCounts(uint32_t elements)
{
    std::vector<int32_t> counts;
    // The single 0 lets the callers' nested loops run once for a side without elements, so a unit
    // with no inputs still gets its output combinations. An empty list would yield no
    // configuration.
    if (elements == 0)
        counts.push_back(0);
    for (uint32_t i = 1; i <= elements; ++i)
        counts.push_back(static_cast<int32_t>(i));
    return counts;
}

// Lays the busses end to end in one channel numbering: widths {2, 2, 1} start at channels 0, 2 and
// 4.
std::vector<DSP::CBusInfo> Busses(const char* name, const std::vector<int32_t>& channels)
{
    std::vector<DSP::CBusInfo> busses;
    int32_t first = 0;
    for (int32_t count : channels) {
        busses.emplace_back(name, first, count);
        first += count;
    }
    return busses;
}

int32_t Sum(const std::vector<int32_t>& values)
{
    int32_t total = 0;
    for (int32_t v : values)
        total += v;
    return total;
}

} // namespace

// Falls back to one element when the property can't be read, but keeps a count of 0 that the unit
// does report. The cap at kMaxElements bounds the bus combinations built from the result.
uint32_t CAUAudioProcessor::ReadElementCount(AU::AudioUnitScope scope) const
{
    uint32_t count = 0;
    uint32_t size = sizeof count;
    if (AU::AudioUnitGetProperty(m_unit, AU::kAudioUnitProperty_ElementCount, scope, 0, &count, &size) != AU::noErr || size == 0)
        return 1;
    return std::min(count, kMaxElements);
}

void CAUAudioProcessor::BuildIOConfigurations()
{
    m_inputElements = ReadElementCount(AU::kAudioUnitScope_Input);
    m_outputElements = ReadElementCount(AU::kAudioUnitScope_Output);
    AU::AUChannelInfo pairs[kPairsBufferBytes / sizeof(AU::AUChannelInfo)] = {};
    // Holds the room in pairs on the way in and the bytes written on the way out; the number of
    // pairs comes from the latter.
    uint32_t size = sizeof pairs;
    if (AU::AudioUnitGetProperty(m_unit, AU::kAudioUnitProperty_SupportedNumChannels, AU::kAudioUnitScope_Global, 0, pairs,
                                 &size) != AU::noErr ||
        size == 0)
        BuildFromFormats(m_inputElements, m_outputElements);
    else
        BuildFromPairs(std::vector<AU::AUChannelInfo>(pairs, pairs + std::min<size_t>(size, sizeof pairs) / sizeof pairs[0]),
                       m_inputElements, m_outputElements);
    // Pointer and count are taken once the builders are done, since an append can move the
    // vector's storage.
    m_processInfo = DSP::CProcessInfo(static_cast<int32_t>(m_configurations.size()), m_configurations.data(), -1);
    m_processInfo.TakeWidestBusses();
}

// Reads the channel count of every element before adding anything, so one unreadable format leaves
// m_configurations as it was. A combination takes the first i inputs and first o outputs with
// their own widths: inputs {2, 1} and output {2} give 2 in, 2 out and then 3 in, 2 out.
void CAUAudioProcessor::BuildFromFormats(uint32_t inputElements, uint32_t outputElements)
{
    std::vector<int32_t> channels[2];
    const AU::AudioUnitScope scopes[2] = {AU::kAudioUnitScope_Input, AU::kAudioUnitScope_Output};
    const uint32_t counts[2] = {inputElements, outputElements};
    for (int side = 0; side < 2; ++side) {
        for (uint32_t element = 0; element < counts[side]; ++element) {
            AU::AudioStreamBasicDescription format{};
            uint32_t size = sizeof format;
            if (AU::AudioUnitGetProperty(m_unit, AU::kAudioUnitProperty_StreamFormat, scopes[side], element, &format, &size) !=
                AU::noErr)
                return;
            // Capped while still unsigned, so a huge count can't turn negative in the cast.
            channels[side].push_back(static_cast<int32_t>(std::min<uint32_t>(format.mChannelsPerFrame, kMaxChannelsPerBus)));
        }
    }
    for (int32_t i : BusCounts(inputElements)) {
        for (int32_t o : BusCounts(outputElements)) {
            std::vector<int32_t> in(channels[0].begin(), channels[0].begin() + i);
            std::vector<int32_t> out(channels[1].begin(), channels[1].begin() + o);
            std::vector<DSP::CBusInfo> inBusses = Busses("Input", in);
            std::vector<DSP::CBusInfo> outBusses = Busses("Output", out);
            m_configurations.emplace_back(Sum(in), Sum(out), nullptr, nullptr, nullptr, i, o, inBusses.data(), outBusses.data());
        }
    }
}

void CAUAudioProcessor::BuildFromPairs(const std::vector<AU::AUChannelInfo>& pairs, uint32_t inputElements,
                                       uint32_t outputElements)
{
    // Starting from 0, the minima stay 0 unless some pair holds a negative count.
    int32_t minIn = 0;
    int32_t minOut = 0;
    for (const AU::AUChannelInfo& pair : pairs) {
        minIn = std::min<int32_t>(minIn, pair.inChannels);
        minOut = std::min<int32_t>(minOut, pair.outChannels);
    }
    // The minima are taken over all pairs together. Each of the three forms is offered as equal
    // widths on both sides, from 1 to kWildcardChannels.
    bool wildcard = (minIn == -1 && minOut == -1) || (minIn == -2 && minOut == -1) || (minIn == -1 && minOut == -2);
    if (wildcard) {
        for (int32_t i : BusCounts(inputElements))
            for (int32_t o : BusCounts(outputElements))
                for (int32_t c = 1; c <= kWildcardChannels; ++c)
                    AddConfiguration(i, c, o, c);
        for (const AU::AUChannelInfo& pair : pairs) {
            bool plain = pair.inChannels >= 0 && pair.outChannels >= 0;
            // Equal pairs within the wildcard range were added by the loops above and would appear
            // twice. With {-1, -1} and {1, 2} listed, only {1, 2} is still missing here.
            bool covered = pair.inChannels == pair.outChannels && pair.inChannels <= kWildcardChannels;
            if (plain && !covered)
                AddForEveryCombination(inputElements, outputElements, pair.inChannels, pair.outChannels);
        }
        return;
    }
    for (const AU::AUChannelInfo& pair : pairs) {
        int32_t in = pair.inChannels;
        int32_t out = pair.outChannels;
        if (in >= 0 && out >= 0) {
            AddForEveryCombination(inputElements, outputElements, in, out);
        } else if ((in > 0 && out < 0) || (out > 0 && in < 0)) {
            // One side is fixed at n and the other runs from 1 to a limit: {2, -6} gives 2 inputs
            // with 1 to 6 outputs, while -1 reaches the larger of n and kWildcardChannels. Both
            // are subject to kMaxChannelsPerBus.
            int32_t n = in > 0 ? in : out;
            int32_t v = in > 0 ? out : in;
            int32_t limit = std::min(v == -1 ? std::max(n, kWildcardChannels) : -v, kMaxChannelsPerBus);
            for (int32_t i : BusCounts(inputElements))
                for (int32_t o : BusCounts(outputElements))
                    for (int32_t c = 1; c <= limit; ++c)
                        AddConfiguration(i, in < 0 ? c : n, o, in < 0 ? n : c);
        } else {
            // Neither side is positive here, and the negated counts serve as upper limits. {-2,
            // -4} gives 0 to 2 inputs by 0 to 4 outputs, 3 * 5 = 15 width pairs, if the cap allows
            // 4.
            int32_t a = std::min<int32_t>(-in, kMaxChannelsPerBus);
            int32_t b = std::min<int32_t>(-out, kMaxChannelsPerBus);
            for (int32_t x = 0; x <= a; ++x)
                for (int32_t y = 0; y <= b; ++y)
                    AddForEveryCombination(inputElements, outputElements, x, y);
        }
    }
}

// The widths are per bus: {2, 2} on a unit with two inputs and one output gives 2 in, 2 out and
// then 4 in, 2 out.
void CAUAudioProcessor::AddForEveryCombination(uint32_t inputElements, uint32_t outputElements, int32_t inChannels,
                                               int32_t outChannels)
{
    for (int32_t i : BusCounts(inputElements))
        for (int32_t o : BusCounts(outputElements))
            AddConfiguration(i, inChannels, o, outChannels);
}

void CAUAudioProcessor::AddConfiguration(int32_t inputBusses, int32_t inChannels, int32_t outputBusses, int32_t outChannels)
{
    inChannels = std::min(inChannels, kMaxChannelsPerBus);
    outChannels = std::min(outChannels, kMaxChannelsPerBus);
    // A side of width 0 gets no busses rather than empty ones, and its total is 0 as well.
    // Different bus counts on that side therefore give the same configuration.
    int32_t nIn = inChannels > 0 ? inputBusses : 0;
    int32_t nOut = outChannels > 0 ? outputBusses : 0;
    std::vector<DSP::CBusInfo> inBusses = Busses("Input", std::vector<int32_t>(static_cast<size_t>(nIn), inChannels));
    std::vector<DSP::CBusInfo> outBusses = Busses("Output", std::vector<int32_t>(static_cast<size_t>(nOut), outChannels));
    m_configurations.emplace_back(inChannels * inputBusses, outChannels * outputBusses, nullptr, nullptr, nullptr, nIn, nOut,
                                  inBusses.data(), outBusses.data());
}

} // namespace Vesk::Audio::AUHost
