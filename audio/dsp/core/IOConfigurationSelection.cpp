/*
 * Matches a filter's supported channel layouts against requested channel and bus counts, and
 * answers bus-count questions about those layouts. Layouts are passed around as an index into the
 * supported list, with -1 standing for the main layout: the search returns it,
 * SelectIOConfiguration stores it in the set-up, and GetIOConfiguration turns it back into a
 * layout. Nothing is kept between calls; the set-up passed in is the only object written.
 */
#include "audio/dsp/core/IOConfigurationSelection.h"

#include <algorithm>
#include <cstdlib>

#include "audio/dsp/core/IFilter.h"
#include "audio/dsp/core/IIOConfiguration.h"

namespace Vesk::Audio::DSP {

namespace {

using Busses = Containers::IVector<IBusInfo>;

// A side with channels and no bus list counts as one bus.
int32_t BusCount(const Busses& busses, int32_t channels)
{
    const int32_t count = busses.GetCount();
    if (count > 0)
        return count;
    return channels > 0 ? 1 : 0;
}

// Adds up the busses from the first on and stops at the one that reaches the request: with busses
// of 2, 2 and 1 channels, 3 channels give 2, as the sum is 4 at the second bus.
int32_t CountBussesForChannels(const Busses& busses, int32_t sideChannels, int32_t channels)
{
    int32_t sum = 0;
    for (int32_t k = 0; k < busses.GetCount(); ++k) {
        sum += busses.GetAt(k).GetChannelsCount();
        if (sum >= channels)
            return k + 1;
    }
    if (channels == 0)
        return 0;
    // With an empty bus list the loop never runs, and the side's channels count as one bus, as in
    // BusCount.
    return sideChannels > 0 ? 1 : 0;
}

} // namespace

int32_t FindBestIOConfigurationIndex(const IProcessInfo& processInfo, int32_t inputs, int32_t outputs, int32_t inputBusses,
                                     int32_t outputBusses)
{
    const int32_t mainInputs = processInfo.GetInputs().GetCount();
    const int32_t mainOutputs = processInfo.GetOutputs().GetCount();
    // Capping at the main layout lets an oversized request still match: 8 inputs asked of a main
    // layout with 2 are searched as 2.
    const int32_t requestIn = inputs < 0 ? mainInputs : std::min(inputs, mainInputs);
    const int32_t requestOut = outputs < 0 ? mainOutputs : std::min(outputs, mainOutputs);
    const auto& configurations = processInfo.GetIOConfigurations();
    if (configurations.GetCount() == 0)
        return -1;

    // The starting values lose against any fitting candidate with a smaller surplus.
    int32_t best = -1;
    int32_t surplusIn = mainInputs + requestIn;
    int32_t surplusOut = mainOutputs + requestOut;
    int32_t busIn = BusCount(processInfo.GetInputBusses(), mainInputs) + inputBusses;
    int32_t busOut = BusCount(processInfo.GetOutputBusses(), mainOutputs) + outputBusses;

    for (int32_t i = 0; i < configurations.GetCount(); ++i) {
        const IIOConfiguration& candidate = configurations.GetAt(i);
        const int32_t candidateIn = candidate.GetInputs().GetCount();
        const int32_t candidateOut = candidate.GetOutputs().GetCount();
        const int32_t dIn = candidateIn - requestIn;
        const int32_t dOut = candidateOut - requestOut;
        // Positive means more busses than requested, negative fewer. A request of 0 fixes the
        // difference at 0, so busses then neither block an exact match nor count against a
        // candidate.
        const int32_t eIn = inputBusses == 0 ? 0 : BusCount(candidate.GetInputBusses(), candidateIn) - inputBusses;
        const int32_t eOut = outputBusses == 0 ? 0 : BusCount(candidate.GetOutputBusses(), candidateOut) - outputBusses;
        if (dIn == 0 && dOut == 0 && eIn == 0 && eOut == 0)
            return i;
        if (dIn < 0 || dOut < 0)
            continue; // cannot carry the request
        const int32_t s = dIn + dOut;
        const int32_t r = std::abs(surplusIn) + std::abs(surplusOut);
        // On an equal surplus a candidate may not have fewer busses than requested on a side
        // unless the best also had, and must be strictly closer in busses.
        const bool closerBusses = (eIn >= 0 || busIn < 0) && (eOut >= 0 || busOut < 0) &&
                                  std::abs(eIn) + std::abs(eOut) < std::abs(busIn) + std::abs(busOut);
        // For 2 inputs and 2 outputs with bus requests of 0 and a 4/4 main layout, 1/2 is skipped,
        // 4/4 is taken with surplus 4, and 2/4 replaces it with surplus 2. A later 4/2 ties at 2
        // but stays out, since both bus distances are 0: the earlier one is kept.
        if (s < r || (s == r && closerBusses)) {
            best = i;
            surplusIn = dIn;
            surplusOut = dOut;
            busIn = eIn;
            busOut = eOut;
        }
    }
    return best;
}

void SelectIOConfiguration(const IProcessInfo& processInfo, CProcessSetup& setup)
{
    const int32_t index = FindBestIOConfigurationIndex(processInfo, setup.connectedInputs, setup.connectedOutputs, 0, 0);
    const IIOConfiguration& configuration = GetIOConfiguration(processInfo, index);
    // The index may be -1 here; the counts are then limited by the main layout. std::min only
    // lowers, so a negative count would pass through unchanged into the set-up.
    setup.connectedInputs = std::min(setup.connectedInputs, configuration.GetInputs().GetCount());
    setup.connectedOutputs = std::min(setup.connectedOutputs, configuration.GetOutputs().GetCount());
    setup.ioConfigurationIndex = index;
}

const IIOConfiguration& GetIOConfiguration(const IProcessInfo& processInfo, int32_t index)
{
    const auto& configurations = processInfo.GetIOConfigurations();
    if (index >= 0 && index < configurations.GetCount())
        return configurations.GetAt(index);
    // The process information is itself the main layout, so the returned reference is valid only
    // as long as processInfo.
    return processInfo;
}

// Compares the lengths of the bus lists as they are, main layout included; the one-bus rule of
// BusCount is not applied.
int32_t GetMaxInputBussesCount(const IProcessInfo& processInfo)
{
    int32_t largest = processInfo.GetInputBusses().GetCount();
    const auto& configurations = processInfo.GetIOConfigurations();
    for (int32_t i = 0; i < configurations.GetCount(); ++i)
        largest = std::max(largest, configurations.GetAt(i).GetInputBusses().GetCount());
    return largest;
}

int32_t GetMaxOutputBussesCount(const IProcessInfo& processInfo)
{
    int32_t largest = processInfo.GetOutputBusses().GetCount();
    const auto& configurations = processInfo.GetIOConfigurations();
    for (int32_t i = 0; i < configurations.GetCount(); ++i)
        largest = std::max(largest, configurations.GetAt(i).GetOutputBusses().GetCount());
    return largest;
}

int32_t CountInputBussesForChannels(const IIOConfiguration& configuration, int32_t channels)
{
    return CountBussesForChannels(configuration.GetInputBusses(), configuration.GetInputs().GetCount(), channels);
}

int32_t CountOutputBussesForChannels(const IIOConfiguration& configuration, int32_t channels)
{
    return CountBussesForChannels(configuration.GetOutputBusses(), configuration.GetOutputs().GetCount(), channels);
}

} // namespace Vesk::Audio::DSP
