/*
 * Sizes and clears the two filters of one 2x stage, giving interpolator and decimator the same
 * order, coefficient set and channel count.
 */
#include "audio/dsp/algorithm/OversamplingStageProc.h"

namespace Vesk::Audio::DSP::Algorithm {

namespace {

void SizeStates(CHalfBandFilter& filter, int channels)
{
    std::vector<HalfBandChannelState>& states = filter.GetStates();
    // Channels that survive a resize keep their history: going from 2 to 4 leaves 0 and 1 as they
    // were and adds two zeroed ones.
    states.resize(static_cast<std::size_t>(channels));
    states.shrink_to_fit();
    for (HalfBandChannelState& state : states) {
        // Six sections per branch whatever the order, since ProcessSample needs at least
        // GetOrder() of them; a later SetOrder then needs no state resize.
        state.branchA.resize(CHalfBandFilter::kMaxOrder);
        state.branchB.resize(CHalfBandFilter::kMaxOrder);
    }
}

} // namespace

OversamplingStageProc::OversamplingStageProc()
{
    for (CHalfBandFilter* filter : {&m_interpolator, &m_decimator}) {
        filter->GetBranchA().assign(CHalfBandFilter::kMaxOrder, 0.0);
        filter->GetBranchB().assign(CHalfBandFilter::kMaxOrder, 0.0);
        SizeStates(*filter, 1);
    }
}

void OversamplingStageProc::Setup(int order, int channels)
{
    if (channels < 0)
        channels = 0;
    for (CHalfBandFilter* filter : {&m_interpolator, &m_decimator}) {
        SizeStates(*filter, channels);
        // Hands each filter its own current set back, so the call asks for a new order only.
        filter->SetOrder(order, filter->IsSteep());
        filter->GetBranchA().shrink_to_fit();
        filter->GetBranchB().shrink_to_fit();
    }
    m_channels = channels;
}

void OversamplingStageProc::Reset()
{
    for (CHalfBandFilter* filter : {&m_interpolator, &m_decimator})
        for (HalfBandChannelState& state : filter->GetStates())
            state.Clear();
}

void OversamplingStageProc::SetOrder(int order, bool steep)
{
    m_interpolator.SetOrder(order, steep);
    m_decimator.SetOrder(order, steep);
}

} // namespace Vesk::Audio::DSP::Algorithm
