/*
 * Sums the outputs of a section's children into several output busses, one child per ProcessAudio
 * call, following a table of on/off routes and an optional group per input. The constructor fixes
 * the table sizes and describes each entry as a parameter; SetInputProperties copies parameter
 * values into the tables, and AddCurrentInput reads them. The calls share m_currentInput: an empty
 * call sets it to 0 and a call that adds a child moves it on by one, so the order of the calls
 * decides which routes apply.
 */
#include "product/mixer/CMultiBusSummer.h"

#include <algorithm>
#include <string>

#include "audio/dsp/core/AudioStreamUtilities.h"
#include "audio/dsp/core/FilterMakerInfo.h"
#include "audio/dsp/filters/DirtyProperties.h"
#include "audio/dsp/filters/SelectorRounding.h"
#include "framework/datamodel/objects/CEnumToText.h"
#include "framework/datamodel/objects/CParamValueToText.h"
#include "product/mixer/MixerBlockPreparation.h"

namespace Vesk::Audio::DSP::Filters {

namespace {

using DataModel::Objects::CParamInfo;

// Negative counts must become 0 before the constructor casts them to size_t, where -1 would ask
// for an enormous vector.
int32_t AtLeastZero(int32_t value)
{
    return value > 0 ? value : 0;
}

// The parallel section's call that starts a block carries nothing at all.
bool IsEmptyContext(const CProcessData& data)
{
    // The sample count has to be negative as well: a call without streams but with 0 samples does
    // not restart the block.
    return data.inputs == nullptr && data.outputs == nullptr && data.samplesCount < 0 && data.variations == nullptr &&
           data.midiInput == nullptr && data.midiOutput == nullptr && data.midiReturn == nullptr && data.transport == nullptr;
}

} // namespace

// Members are initialised in declaration order, so m_processInfo works from the raw arguments,
// while m_routeParamsCount may read the two counts declared before it. Two channels, three busses
// and groupMax 1 give 2 x 3 x 2 = 12 outputs. Both tables start at 0 whatever the parameter
// defaults are; they take their settings in SetInputProperties.
CMultiBusSummer::CMultiBusSummer(int32_t channelsPerBus, int32_t inputsCount, int32_t bussesCount, int32_t groupMax, bool allOn)
    : m_routes(static_cast<size_t>(AtLeastZero(inputsCount)) * static_cast<size_t>(AtLeastZero(bussesCount)), 0),
      m_groups(groupMax > 0 ? static_cast<size_t>(AtLeastZero(inputsCount)) : 0, 0),
      m_processInfo(AtLeastZero(channelsPerBus),
                    AtLeastZero(channelsPerBus) * AtLeastZero(bussesCount) * (AtLeastZero(groupMax) + 1)),
      m_channelsPerBus(AtLeastZero(channelsPerBus)), m_summedCount(AtLeastZero(inputsCount)),
      m_bussesCount(AtLeastZero(bussesCount)), m_routeParamsCount(m_summedCount * m_bussesCount),
      m_groupMax(AtLeastZero(groupMax))
{
    auto& params = m_inputParams.GetVector();
    // Routes come first, then one group per input; SetInputProperties depends on this layout. With
    // 4 inputs and 3 busses the groups start at parameter 12.
    params.SetCount(m_routeParamsCount + static_cast<int32_t>(m_groups.size()), true);
    for (int32_t i = 0; i < m_summedCount; ++i) {
        for (int32_t j = 0; j < m_bussesCount; ++j) {
            const std::string name = "IN" + std::to_string(i) + "->OUT" + std::to_string(j);
            const double on = allOn || j == 0 ? 1.0 : 0.0;
            params[i * m_bussesCount + j] = CParamInfo(DataModel::Objects::kParamBoolean, name.c_str(), nullptr, nullptr,
                                                       new DataModel::Objects::CEnumToText("Off;On", 0, false), 0.0, 1.0, on);
        }
    }
    for (int32_t i = 0; i < static_cast<int32_t>(m_groups.size()); ++i) {
        const std::string name = "IN" + std::to_string(i) + " Group";
        params[m_routeParamsCount + i] =
            CParamInfo(DataModel::Objects::kParamInteger, name.c_str(), nullptr, nullptr,
                       new DataModel::Objects::CParamValueToText("%.0f", false, "{value}"), 0.0, m_groupMax, 0.0);
    }
}

// IFilter is a virtual base, so the most derived class has to initialise it. Leaving
// m_currentInput out gives it its default of 0.
CMultiBusSummer::CMultiBusSummer(const CMultiBusSummer& other)
    : IFilter(other), CBaseCoreDSPFilter(other), m_routes(other.m_routes), m_groups(other.m_groups), m_work(other.m_work),
      m_processInfo(other.m_processInfo), m_channelsPerBus(other.m_channelsPerBus), m_summedCount(other.m_summedCount),
      m_bussesCount(other.m_bussesCount), m_routeParamsCount(other.m_routeParamsCount), m_groupMax(other.m_groupMax)
{
}

const IConstFilterProductInfo& CMultiBusSummer::GetProductInfo() const
{
    static const CFilterProductInfo info(kFilterVendor, "Multi-Out Busses Summing Box", "1", nullptr, nullptr, kFilterProductCode,
                                         nullptr);
    return info;
}

bool CMultiBusSummer::IsRouted(int32_t input, int32_t bus) const
{
    if (input < 0 || input >= m_summedCount || bus < 0 || bus >= m_bussesCount)
        return false;
    return m_routes[static_cast<size_t>(input * m_bussesCount + bus)] != 0;
}

int32_t CMultiBusSummer::GetGroup(int32_t input) const
{
    // Without groups the vector is empty, so every input answers 0.
    if (input < 0 || input >= static_cast<int32_t>(m_groups.size()))
        return 0;
    return m_groups[static_cast<size_t>(input)];
}

void CMultiBusSummer::SetInputProperties(const IConstFilterProperties& properties) noexcept
{
    if (!HasDirtyKind(properties, kParamsKind))
        return;
    const auto& values = properties.GetParamsValues();
    const int32_t count = values.GetCount();
    // A shorter value list leaves the remaining entries at their last setting. Exactly 0.5 counts
    // as off.
    for (int32_t k = 0; k < m_routeParamsCount && k < count; ++k)
        m_routes[static_cast<size_t>(k)] = values.GetAt(k) > 0.5 ? 1 : 0;
    for (int32_t i = 0; i < static_cast<int32_t>(m_groups.size()) && m_routeParamsCount + i < count; ++i) {
        // A group outside the range would address channels beyond the outputs.
        const int32_t group = RoundSelectorValue(values.GetAt(m_routeParamsCount + i));
        m_groups[static_cast<size_t>(i)] = std::clamp(group, 0, m_groupMax);
    }
}

bool CMultiBusSummer::ProcessIfNeeded(const CProcessData& data) noexcept
{
    ProcessAudio(data);
    return false;
}

void CMultiBusSummer::OnSetup(const CProcessSetup&, bool, double, double)
{
    SizeChannelWork(m_work, GetInputsCount(), GetOutputsCount());
}

void CMultiBusSummer::ProcessAudio(const CProcessData& data) noexcept
{
    if (IsEmptyContext(data)) {
        m_currentInput = 0;
        return;
    }
    // Surplus calls are dropped until the next empty one, which also keeps the route and group
    // lookups inside their tables.
    if (m_currentInput >= m_summedCount)
        return;
    // The summer adds whole streams and none of them through the cursors: asking its outputs
    // for writing would make every bus audible (and cleared again at the next block) while all
    // its children are silent, and everything after the section would test them sample by sample.
    if (!PrepareBlockParameters(*this, m_work, data, GetInputsCount(), GetOutputsCount()))
        return;
    AddCurrentInput(data);
    ++m_currentInput;
    FinishBlock(*this, data);
}

void CMultiBusSummer::AddCurrentInput(const CProcessData& data) noexcept
{
    const int32_t n = data.samplesCount > 0 ? data.samplesCount : 0;
    const int32_t outputs = GetOutputsCount();
    // Must happen before any adding, and before the early return below, so that a bus with no
    // route on holds silence rather than old samples.
    if (m_currentInput == 0) {
        // All the outputs, the usual case, are cleared as one vector (which may then skip the
        // silent ones without a call).
        if (data.outputs->GetCount() == outputs)
            ClearStreams(*data.outputs, n);
        else
            for (int32_t k = 0; k < outputs; ++k)
                ClearStream(data.outputs->GetAt(k), n);
    }
    // Also keeps the division below from dividing by zero.
    if (m_channelsPerBus == 0)
        return;
    const int32_t stride = m_groupMax + 1;
    // Whole busses that fit in the outputs: 12 outputs, 2 channels and stride 2 give 3.
    const int32_t available = outputs / m_channelsPerBus / stride;
    const int32_t channels = std::min(m_channelsPerBus, GetInputsCount());
    const int32_t group = m_groups.empty() ? 0 : m_groups[static_cast<size_t>(m_currentInput)];
    const uint8_t* routes = m_routes.data() + static_cast<size_t>(m_currentInput * m_bussesCount);
    for (int32_t j = 0; j < std::min(m_bussesCount, available); ++j) {
        if (routes[j] == 0)
            continue;
        // Bus 2, group 1 with stride 2 and 2 channels starts at (2 x 2 + 1) x 2 = 10, so it takes
        // channels 10 and 11. SetInputProperties keeps the group at or below m_groupMax, hence
        // inside its own bus.
        const int32_t base = (stride * j + group) * m_channelsPerBus;
        for (int32_t c = 0; c < channels; ++c)
            AddStream(data.inputs->GetAt(c), data.outputs->GetAt(base + c), n);
    }
}

} // namespace Vesk::Audio::DSP::Filters
