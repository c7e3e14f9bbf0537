/*
 * Ranks channel configurations against the channel counts of a unit's elements and gives back the
 * index of the winner. One pass over the list adds up a score per configuration and keeps the best
 * one with a flag telling whether that fit was exact. The flag matters at the end, where an empty
 * channel table turns an inexact winner into -1. Nothing is kept between calls.
 */
#include "plugins/au/AUIOMatching.h"

#include <algorithm>

#include "platform/audiounit/CAUError.h"

namespace VeskExt::AUPlugin {

namespace AU = Vesk::Platform::AU;

namespace {

// The weights lie far apart so that a lower rank does not outvote a higher one: one bus 0 match
// beats both bus counts together (20,000), and it takes 1,000 further buses to equal one bus
// count.
constexpr long kBus0Score = 1000000;
constexpr long kBusCountScore = 10000;
constexpr long kFurtherBusScore = 10;

int Bus0(const std::vector<int>& buses)
{
    return buses.empty() ? 0 : buses.front();
}

// The score of the further buses of one side; exact stays true while every compared one matches.
long FurtherBuses(const std::vector<int>& buses, const std::vector<int>& elements, bool& exact)
{
    long score = 0;
    // Bus 0 is scored by the caller. Buses beyond the shorter list neither score nor clear exact.
    const size_t shared = std::min(buses.size(), elements.size());
    for (size_t i = 1; i < shared; ++i) {
        if (buses[i] == elements[i])
            score += kFurtherBusScore;
        else
            exact = false;
    }
    return score;
}

} // namespace

void NormaliseChannelPair(int& inputs, int& outputs)
{
    if (inputs == 0 && outputs == 0) {
        inputs = outputs = 2;
    } else if (inputs == 0) {
        inputs = outputs;
    } else if (outputs == 0) {
        outputs = inputs;
    }
}

int FindBestIOConfiguration(const std::vector<CAUConfigShape>& configurations, const std::vector<int>& inputElements,
                            const std::vector<int>& outputElements, bool channelTableEmpty)
{
    if (configurations.empty())
        return -1;
    if (inputElements.empty() || outputElements.empty())
        throw AU::CAUError(AU::kAudioUnitErr_InvalidElement);
    int best = -1;
    long bestScore = 0;
    bool bestExact = false;
    // Walking down and accepting equal scores lets the lowest index win a tie.
    for (int index = static_cast<int>(configurations.size()) - 1; index >= 0; --index) {
        const CAUConfigShape& shape = configurations[static_cast<size_t>(index)];
        int h = Bus0(shape.inputBuses);
        int t = Bus0(shape.outputBuses);
        // A shape with 0 in and 2 out is compared as 2 in and 2 out; the element counts are taken
        // as they are.
        NormaliseChannelPair(h, t);
        const bool inputMatch = h == inputElements.front();
        const bool outputMatch = t == outputElements.front();
        bool exact = inputMatch && outputMatch;
        long score = (inputMatch ? kBus0Score : 0) + (outputMatch ? kBus0Score : 0);
        score += shape.inputBuses.size() == inputElements.size() ? kBusCountScore : 0;
        score += shape.outputBuses.size() == outputElements.size() ? kBusCountScore : 0;
        score += FurtherBuses(shape.inputBuses, inputElements, exact);
        score += FurtherBuses(shape.outputBuses, outputElements, exact);
        if (score > 0 && score >= bestScore) {
            best = index;
            bestScore = score;
            bestExact = exact;
        }
    }
    if (bestScore == 0 || (channelTableEmpty && !bestExact))
        return -1;
    return best;
}

} // namespace VeskExt::AUPlugin
