/*
 * Runs a bus's filter chain and, around each block, decides which children work and on how many
 * channels. Send parameters are read from the property values, before the base chain gets them,
 * and become state that sets up the selector, the summer and the sender. Delays and tap positions
 * of the selector are then brought up to date before the children run. The sub-mixer is steered
 * later, from the per-child hook, because it follows what the receiver reports at that moment.
 * Steered children are kept as raw pointers beside their indices, so a copy has to find its own.
 */
#include "product/mixer/CCustomLumbraFilterChain.h"

#include <cmath>
#include <memory>
#include <string>

#include "audio/dsp/core/CProcessInfo.h"
#include "framework/datamodel/objects/CEnumToText.h"
#include "framework/datamodel/objects/CParamInfo.h"
#include "framework/datamodel/objects/CParamValueToText.h"
#include "product/mixer/CLumbraLatencyFilter.h"
#include "product/mixer/CLumbraMultiChSelector.h"
#include "product/mixer/CLumbraSubMixer.h"
#include "product/mixer/CNetworkClientFilter.h"
#include "product/mixer/CNetworkServerFilter.h"

namespace Vesk::Audio::DSP::Filters {

using namespace DataModel::Objects;

namespace {

// Offsets of the send parameters from "Send Multi Ch".
constexpr int32_t kInputsOffset = 1;
constexpr int32_t kEnabledOffset = 2;
// With eight sources the switches lie at offsets 2 to 9 for "Enabled" and 10 to 17 for "Delayed",
// which makes the 18 of kSendParamsCount.
constexpr int32_t kDelayedOffset = 2 + CCustomLumbraFilterChain::kSources;

CParamInfo WholeSwitch(const char* name, double defaultValue)
{
    return CParamInfo(kParamBoolean, name, nullptr, nullptr, new CParamValueToText("%.0f", false, "{value}"), 0.0, 1.0,
                      defaultValue);
}

// An index starts at 0 even when its child was never named, so the original's pointer decides
// whether to look at all; otherwise an unrelated first child of the same type could be taken. A
// child of another type gives null.
template <class T>
T* ChildAs(const CAggregateFilter& chain, const IFilter* original, int32_t index)
{
    return original ? dynamic_cast<T*>(chain.GetChildFilter(index)) : nullptr;
}

} // namespace

CCustomLumbraFilterChain::CCustomLumbraFilterChain(int32_t maxFilters, int32_t channels) : CFilterChain(maxFilters)
{
    SetProcessInfo(CProcessInfo(4 * channels, channels));
}

CCustomLumbraFilterChain::CCustomLumbraFilterChain(const CCustomLumbraFilterChain& other)
    : CFilterChain(other), m_selectorIndex(other.m_selectorIndex), m_summerIndex(other.m_summerIndex),
      m_senderIndex(other.m_senderIndex), m_sourceDelays(other.m_sourceDelays), m_subMixerIndex(other.m_subMixerIndex),
      m_lastSetup(other.m_lastSetup), m_sendParams(other.m_sendParams), m_compensation(other.m_compensation),
      m_delayed(other.m_delayed), m_multiChannel(other.m_multiChannel), m_inputs(other.m_inputs)
{
    // The base copy has already filled the children, so the indices taken over from the original
    // lead to this chain's own filters.
    m_selector = ChildAs<CLumbraMultiChSelector>(*this, other.m_selector, m_selectorIndex);
    m_summer = ChildAs<CLumbraLatencyFilter>(*this, other.m_summer, m_summerIndex);
    m_sender = ChildAs<CNetworkClientFilter>(*this, other.m_sender, m_senderIndex);
    m_subMixer = ChildAs<CLumbraSubMixer>(*this, other.m_subMixer, m_subMixerIndex);
    // The receiver was named without an index, so its position is found by comparing the
    // original's children with the original's pointer.
    for (int32_t i = 0; i < other.GetChildrenCount() && other.m_receiver; ++i)
        if (other.GetChildFilter(i) == other.m_receiver)
            m_receiver = dynamic_cast<CNetworkServerFilter*>(GetChildFilter(i));
}

void CCustomLumbraFilterChain::Setup(const CProcessSetup& setup, double sampleRate)
{
    m_lastSetup = setup;
    // With 0 the first block after a set-up puts the taps exactly at the write position, not back
    // by a block of the earlier set-up.
    m_lastBlockSize = 0;
    CFilterChain::Setup(setup, sampleRate);
}

void CCustomLumbraFilterChain::SetInputProperties(const IConstFilterProperties& properties) noexcept
{
    ApplySendParams(properties);
    CFilterChain::SetInputProperties(properties);
}

void CCustomLumbraFilterChain::Process(const CProcessData& data) noexcept
{
    if (data.variations) {
        // Start values go first and end values second, so the state left for the block is that of
        // its end, while a dirty flag in either set still takes effect.
        ApplySendParams(data.variations->GetStartProperties());
        ApplySendParams(data.variations->GetEndProperties());
    }
    // Must run before the block size is stored: it steps back by the size of the previous block,
    // not of this one.
    SyncSourceReadPositions();
    m_lastBlockSize = data.samplesCount;
    CFilterChain::Process(data);
}

bool CCustomLumbraFilterChain::ProcessIfNeeded(const CProcessData& data) noexcept
{
    if (data.variations) {
        ApplySendParams(data.variations->GetStartProperties());
        ApplySendParams(data.variations->GetEndProperties());
    }
    SyncSourceReadPositions();
    m_lastBlockSize = data.samplesCount;
    return CFilterChain::ProcessIfNeeded(data);
}

int32_t CCustomLumbraFilterChain::StripsForReceived(int32_t width, int32_t received) noexcept
{
    if (width < 1 || width >= received)
        return 0;
    // Rounds up: width 2 and 5 received channels give (2 + 5 - 1) / 2 = 3 strips, the last one
    // partly used. The test above also keeps a zero width out of the division.
    return (width + received - 1) / width;
}

void CCustomLumbraFilterChain::BeforeChildProcess(int32_t index)
{
    CFilterChain::BeforeChildProcess(index);
    if (index != m_subMixerIndex || !m_subMixer || !m_receiver)
        return;
    const int32_t width = m_subMixer->GetOutputsCount();
    const int32_t received = m_receiver->GetReceivedChannelCount();
    const int32_t strips = StripsForReceived(width, received);
    if (m_subMixer->GetActiveCount() != strips)
        m_subMixer->SetActiveCount(strips);
    SetItemBypassed(m_subMixerIndex, width >= received || !m_receiver->DidLastReadSucceed());
}

int32_t CCustomLumbraFilterChain::AddSubMixer(CLumbraSubMixer* subMixer, bool owned)
{
    const int32_t index = AddFilter(subMixer, owned);
    if (index < 0)
        return index;
    // Reached only when the chain accepted the filter; after a refusal the earlier sub-mixer and
    // index stay as they were.
    m_subMixer = subMixer;
    m_subMixerIndex = index;
    DeclareBeforeChildProcess(index);
    // The manager has to exist before the bypass is set below, since SetItemBypassed passes the
    // state on only to a manager already there.
    EnsureBypassManager(index);
    subMixer->SetIdlePassThrough(true);
    subMixer->SetActiveCount(0);
    SetItemBypassed(index, true);
    return index;
}

int32_t CCustomLumbraFilterChain::AddSendParams(const SharedMetadata* metadata, const char* prefix)
{
    const std::string name = std::string(prefix ? prefix : "") + "Send Multi Ch";
    // The order of the parameters added here is a contract with ApplySendParams, which finds them
    // by offset from this index; the repeated names could not tell them apart.
    m_sendParams = AddParam(CParamInfo(kParamBoolean, name.c_str(), nullptr, nullptr, new CEnumToText("Off;On", 0, false), 0.0,
                                       1.0, 0.0, nullptr, metadata));
    AddParam(CParamInfo(kParamInteger, "Inputs", nullptr, nullptr, new CParamValueToText("%.0f", false, "{value}"), 1.0,
                        static_cast<double>(kSources), 1.0));
    for (int32_t j = 0; j < kSources; ++j)
        AddParam(WholeSwitch("Enabled", 1.0));
    for (int32_t j = 0; j < kSources; ++j)
        AddParam(WholeSwitch("Delayed", 1.0));
    return m_sendParams;
}

void CCustomLumbraFilterChain::SetSelector(CLumbraMultiChSelector* selector, int32_t index)
{
    m_selector = selector;
    m_selectorIndex = index;
    EnsureBypassManager(index);
}

void CCustomLumbraFilterChain::SetSummer(CLumbraLatencyFilter* summer, int32_t index)
{
    m_summer = summer;
    m_summerIndex = index;
    EnsureBypassManager(index);
}

void CCustomLumbraFilterChain::SetSendFilter(CNetworkClientFilter* sender, int32_t index)
{
    m_sender = sender;
    m_senderIndex = index;
}

void CCustomLumbraFilterChain::SetSourceDelay(int32_t source, int32_t samples) noexcept
{
    if (source >= 0 && source < kSources)
        m_sourceDelays[static_cast<size_t>(source)] = samples;
}

// Allocates, so it belongs to set-up; a manager already present is kept with its state.
void CCustomLumbraFilterChain::EnsureBypassManager(int32_t index)
{
    if (index < 0 || index >= GetChildrenCount())
        return;
    CFilterItem& item = GetItem(index);
    if (!item.bypassManager)
        item.bypassManager = std::make_unique<CFilterBypassManager>();
}

void CCustomLumbraFilterChain::SetItemBypassed(int32_t index, bool bypassed) noexcept
{
    if (index < 0 || index >= GetChildrenCount())
        return;
    CFilterItem& item = GetItem(index);
    item.bypassState = bypassed;
    if (item.bypassManager)
        item.bypassManager->SetBypassed(bypassed);
}

void CCustomLumbraFilterChain::ApplySendParams(const IConstFilterProperties& values) noexcept
{
    const int32_t p = m_sendParams;
    const auto& params = values.GetParamsValues();
    const auto& flags = values.GetDirtyFlags(kParamsKind);
    // The index is -1 until the send parameters are added, and the whole group must fit both
    // tables before anything is read.
    if (p < 0 || p + kSendParamsCount > params.GetCount() || p + kSendParamsCount > flags.GetCount())
        return;
    m_multiChannel = params.GetAt(p) > 0.5;
    // Host state may hold any number: the per-source tables stay within their size.
    const double inputs = std::round(params.GetAt(p + kInputsOffset));
    // Limits come before the cast, as converting an out-of-range double to an integer is
    // undefined. For example 12 gives 8, -3 gives 0, and NaN, the one value unequal to itself,
    // gives 0.
    m_inputs = inputs > kSources ? kSources : (inputs < 0.0 || !(inputs == inputs) ? 0 : static_cast<int32_t>(inputs));
    bool changed = flags.GetAt(p).IsDirty();
    // While the mode is off only its own switch counts; turning it on is itself a change, and all
    // the current values are read then.
    for (int32_t i = p + 1; m_multiChannel && !changed && i < p + kSendParamsCount; ++i)
        changed = flags.GetAt(i).IsDirty();
    auto enabled = [&](int32_t j) { return params.GetAt(p + kEnabledOffset + j) > 0.5; };
    if (changed) {
        int32_t enabledCount = 0;
        for (int32_t j = 0; j < m_inputs; ++j)
            enabledCount += enabled(j) ? 1 : 0;
        if (m_selector) {
            if (m_multiChannel) {
                const int32_t sources = m_selector->GetSourcesCount();
                m_selector->SetActiveSourcesCount(sources < m_inputs ? sources : m_inputs);
                for (int32_t j = 0; j < m_inputs; ++j)
                    m_selector->SetSourceEnabled(j, enabled(j));
            } else {
                m_selector->SetActiveSourcesCount(0);
            }
        }
        // Two outputs and three enabled sources send 2 * 3 = 6 channels; in stereo mode the count
        // is 2 whatever is enabled.
        if (m_sender)
            m_sender->SetSendChannelCount(m_multiChannel ? GetOutputsCount() * enabledCount : GetOutputsCount());
        // Summer and selector exclude each other: the mode bypasses one or the other, so at most
        // one of them runs.
        if (m_summer)
            SetItemBypassed(m_summerIndex, m_multiChannel || enabledCount == 0);
        if (m_selector)
            SetItemBypassed(m_selectorIndex, !m_multiChannel || enabledCount == 0);
    }
    // Refreshed even when nothing is dirty. Flags from m_inputs on keep old values, which is
    // harmless because SyncSourceReadPositions stops at the same count.
    for (int32_t j = 0; j < m_inputs; ++j)
        m_delayed[static_cast<size_t>(j)] = params.GetAt(p + kDelayedOffset + j) > 0.5 ? 1 : 0;
}

void CCustomLumbraFilterChain::SyncSourceReadPositions() noexcept
{
    if (!m_multiChannel || m_inputs <= 0 || !m_selector)
        return;
    const int32_t sources = m_selector->GetSourcesCount() < m_inputs ? m_selector->GetSourcesCount() : m_inputs;
    for (int32_t j = 0; j < sources; ++j) {
        const size_t s = static_cast<size_t>(j);
        // A base delay of 64 with a compensation of 480 gives 544 when "Delayed" is on and 64 when
        // it is off.
        const int32_t delay = m_sourceDelays[s] + (m_delayed[s] ? m_compensation : 0);
        if (m_selector->GetSource(j).delay != delay)
            m_selector->SetSourceDelay(j, delay);
    }
    for (int32_t k = 0; k < m_selector->GetActiveSourcesCount(); ++k) {
        if (!m_selector->IsSourceEnabled(k))
            continue;
        const auto& taps = m_selector->GetSource(k).taps;
        for (size_t t = 0; t < taps.size(); ++t) {
            // A tap may have no line and is then left alone. The mask wraps a negative position:
            // write position 100, last block 256 and mask 1023 give -156 & 1023 = 868.
            const CLumbraMultiChSelector::Ring* line = taps[t].line;
            if (line)
                m_selector->SetTapReadPosition(k, static_cast<int32_t>(t),
                                               (line->GetWritePosition() - m_lastBlockSize) & line->GetMask());
        }
    }
}

} // namespace Vesk::Audio::DSP::Filters
