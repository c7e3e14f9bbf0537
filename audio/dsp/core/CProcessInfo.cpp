/*
 * Builds and copies the configuration lists behind a filter's process information, and derives the
 * main configuration from them. A list is filled while only its builder holds it, then kept
 * through a pointer to const, so copies take the pointer and no later step may alter an entry. The
 * Create functions check their counts first, get the list from SharedSet, which has MakeSet fill
 * it, and let the main configuration share the records of the last entry. This relies on MakeSet
 * putting the widest entry last.
 */
#include "audio/dsp/core/CProcessInfo.h"

#include <algorithm>
#include <tuple>

#include "framework/core/containers/TSharedWhileHeld.h"

namespace Vesk::Audio::DSP {

namespace {

// The standard sets alive, by their kind and counts: a filter kind that is built many times (each
// strip and bus has its own) holds one list for all, whose records are never written.
struct SSetKey {
    // Holds ESet as a plain integer, because the enum is private to CProcessInfo and cannot be
    // named here; SharedSet does the cast.
    int32_t set = 0;
    int32_t inputs = 0;
    int32_t outputs = 0;
    int32_t step = 0;
    bool operator<(const SSetKey& other) const
    {
        return std::tie(set, inputs, outputs, step) < std::tie(other.set, other.inputs, other.outputs, other.step);
    }
};

} // namespace

// Gives records without a list something to point at, so the accessors can dereference
// m_configurations without a null test.
const CProcessInfo::SharedConfigurations& CProcessInfo::EmptyList()
{
    static const SharedConfigurations empty = std::make_shared<const Configurations>();
    return empty;
}

// Callers pass counts above 0, and for Steps a step that fits at least once in both; the divisions
// below do not check it.
CProcessInfo::SharedConfigurations CProcessInfo::MakeSet(ESet set, int32_t inputs, int32_t outputs, int32_t step)
{
    auto list = std::make_shared<Configurations>();
    auto& items = list->GetVector();
    switch (set) {
    case ESet::Channels:
        items.SetCount(inputs, true);
        for (int32_t k = 1; k <= inputs; ++k)
            items[k - 1].Adopt(CIOConfiguration(k, k));
        break;
    case ESet::Steps: {
        const int32_t inputSteps = inputs / step;
        const int32_t outputSteps = outputs / step;
        items.SetCount(inputSteps * outputSteps, true);
        // With 3 input steps, m = 2 and k = 1 land at index 3, right after the three entries of m
        // = 1; the last index gets the largest k and m together.
        for (int32_t m = 1; m <= outputSteps; ++m)
            for (int32_t k = 1; k <= inputSteps; ++k)
                items[(m - 1) * inputSteps + (k - 1)].Adopt(CIOConfiguration(k * step, m * step));
        break;
    }
    case ESet::Inputs:
        items.SetCount(inputs, true);
        for (int32_t k = 1; k <= inputs; ++k)
            items[k - 1].Adopt(CIOConfiguration(k, 0));
        break;
    }
    return list;
}

CProcessInfo::SharedConfigurations CProcessInfo::SharedSet(ESet set, int32_t inputs, int32_t outputs, int32_t step)
{
    static Containers::TSharedWhileHeld<SSetKey, const Configurations> alive;
    return alive.Get(SSetKey{static_cast<int32_t>(set), inputs, outputs, step},
                     [&] { return MakeSet(set, inputs, outputs, step); });
}

CProcessInfo::CProcessInfo() : m_configurations(EmptyList()) {}

CProcessInfo::CProcessInfo(int32_t inputs, int32_t outputs, const CInputInfo* inputInfos, const COutputInfo* outputInfos)
    : CIOConfiguration(inputs, outputs, MainName, inputInfos, outputInfos), m_configurations(EmptyList())
{
}

// A null pointer or a count of 0 or less leaves the empty list and a 0 x 0 main configuration.
// defaultIndex is stored as given, without a check against count.
CProcessInfo::CProcessInfo(int32_t count, const CIOConfiguration* configurations, int32_t defaultIndex)
    : CIOConfiguration(0, 0, MainName), m_configurations(EmptyList()), m_defaultIndex(defaultIndex)
{
    if (configurations != nullptr && count > 0) {
        auto list = std::make_shared<Configurations>();
        auto& items = list->GetVector();
        items.SetCount(count, true);
        for (int32_t k = 0; k < count; ++k)
            items[k] = configurations[k];
        m_configurations = std::move(list);
    }
    // The main configuration is as wide as the widest entries, with no busses.
    TakeWidestChannels();
}

CProcessInfo::CProcessInfo(const IProcessInfo& other)
    : CIOConfiguration(static_cast<const IIOConfiguration&>(other)), m_configurations(EmptyList()),
      m_defaultIndex(other.GetDefaultIOConfigurationIndex())
{
    // Another CProcessInfo already holds a list that never changes, so its pointer is enough;
    // other implementations have their entries copied one by one.
    if (const auto* record = dynamic_cast<const CProcessInfo*>(&other)) {
        m_configurations = record->m_configurations;
        return;
    }
    const auto& source = other.GetIOConfigurations();
    if (source.GetCount() == 0)
        return;
    auto list = std::make_shared<Configurations>();
    auto& items = list->GetVector();
    items.SetCount(source.GetCount(), true);
    for (int32_t k = 0; k < source.GetCount(); ++k)
        items[k].Adopt(CIOConfiguration(source.GetAt(k)));
    m_configurations = std::move(list);
}

CProcessInfo::CProcessInfo(const CProcessInfo& other)
    : DataModel::IConstObjectInfo(), IIOConfiguration(), IProcessInfo(), CIOConfiguration(other),
      m_configurations(other.m_configurations), m_defaultIndex(other.m_defaultIndex)
{
}

CProcessInfo& CProcessInfo::operator=(const CProcessInfo& other)
{
    if (this != &other) {
        CIOConfiguration::Assign(other);
        m_configurations = other.m_configurations;
        m_defaultIndex = other.m_defaultIndex;
    }
    return *this;
}

CProcessInfo::CProcessInfo(SharedConfigurations set) : CIOConfiguration(0, 0, MainName), m_configurations(std::move(set))
{
    // Reads the member, since set has been moved from by now. The last index needs at least one
    // entry, which the checks for positive counts in the Create functions ensure.
    const auto& items = m_configurations->GetVector();
    ShareRecords(items[items.GetCount() - 1]);
}

CProcessInfo CProcessInfo::CreateForChannels(int32_t channels)
{
    if (channels <= 0)
        return CProcessInfo(channels, channels);
    return CProcessInfo(SharedSet(ESet::Channels, channels, channels, 1));
}

CProcessInfo CProcessInfo::CreateInSteps(int32_t inputs, int32_t outputs, int32_t step)
{
    CProcessInfo info(inputs, outputs);
    // Guards the division and the last-entry access: 4 x 4 with step 8 has no whole step, so the
    // record keeps its 4 x 4 main configuration and an empty list.
    if (inputs > 0 && outputs > 0 && step > 0 && inputs / step > 0 && outputs / step > 0)
        info.TakeSet(SharedSet(ESet::Steps, inputs, outputs, step));
    return info;
}

CProcessInfo CProcessInfo::CreateForInputs(int32_t inputs)
{
    if (inputs <= 0)
        return CProcessInfo(inputs, 0);
    return CProcessInfo(SharedSet(ESet::Inputs, inputs, 0, 1));
}

void CProcessInfo::TakeSet(SharedConfigurations list)
{
    m_configurations = std::move(list);
    // The widest entry of a standard set has the main configuration's channels and busses: the
    // main one shares its records.
    const auto& items = m_configurations->GetVector();
    if (items.GetCount() == 0)
        return;
    const CIOConfiguration& widest = items[items.GetCount() - 1];
    // For 5 x 4 in steps of 2 the last entry is 4 x 4; sharing its records would cost the main
    // configuration its fifth input.
    if (widest.GetInputs().GetCount() == GetInputs().GetCount() && widest.GetOutputs().GetCount() == GetOutputs().GetCount())
        ShareRecords(widest);
}

// Inputs and outputs are maximised apart, so entries 2 x 6 and 4 x 2 give 4 x 6, a pair the list
// need not contain.
void CProcessInfo::TakeWidestChannels()
{
    int32_t inputs = 0;
    int32_t outputs = 0;
    const auto& items = m_configurations->GetVector();
    for (int32_t k = 0; k < items.GetCount(); ++k) {
        inputs = std::max(inputs, items[k].GetInputs().GetCount());
        outputs = std::max(outputs, items[k].GetOutputs().GetCount());
    }
    SetInputsCount(inputs);
    SetOutputsCount(outputs);
}

void CProcessInfo::TakeWidestBusses()
{
    const auto& items = m_configurations->GetVector();
    if (items.GetCount() == 0)
        return;

    // Starting from (0 busses, 0 channels) means an entry with neither is never picked.
    int32_t inputPick = -1;
    int32_t inputBusses = 0;
    int32_t inputs = 0;
    int32_t outputPick = -1;
    int32_t outputBusses = 0;
    int32_t outputs = 0;
    for (int32_t k = 0; k < items.GetCount(); ++k) {
        const CIOConfiguration& entry = items[k];
        const int32_t busses = entry.GetInputBusses().GetCount();
        const int32_t channels = entry.GetInputs().GetCount();
        // The strict comparison on channels keeps the earlier entry on a full tie: with 1 bus each
        // and 2, 6, 6 channels, entry 1 is picked.
        if (busses > inputBusses || (busses == inputBusses && channels > inputs)) {
            inputPick = k;
            inputBusses = busses;
            inputs = channels;
        }
        const int32_t outBusses = entry.GetOutputBusses().GetCount();
        const int32_t outChannels = entry.GetOutputs().GetCount();
        if (outBusses > outputBusses || (outBusses == outputBusses && outChannels > outputs)) {
            outputPick = k;
            outputBusses = outBusses;
            outputs = outChannels;
        }
    }
    // Input and output busses may come from different entries, and a side where nothing was picked
    // keeps its present busses.
    if (outputPick >= 0)
        CopyBusses(Writable().outputBusses, items[outputPick].GetOutputBusses());
    if (inputPick >= 0)
        CopyBusses(Writable().inputBusses, items[inputPick].GetInputBusses());
}

} // namespace Vesk::Audio::DSP
