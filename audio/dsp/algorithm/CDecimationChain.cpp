/*
 * Halves the sample rate once per active stage, each stage passing one value on for every two it
 * takes. With three active stages, Push answers true on every eighth call.
 */
#include "audio/dsp/algorithm/CDecimationChain.h"

#include <cmath>

namespace Vesk::Audio::DSP {

namespace {

constexpr int kDecimatorOrder = 3;

} // namespace

CDecimationChain::CDecimationChain()
{
    for (Core::TCircularBuffer<double>& ring : m_rings) {
        (void)ring.SetSize(2);
        ring.Clear();
    }
}

int CDecimationChain::StagesFor(double rate, double minRate)
{
    // Written as negated comparisons so that NaN is turned away as well. For 48000 and 5000,
    // log2(9.6) is about 3.26, giving 3 stages and a rate of 6000.
    if (!(rate > 0.0) || !(minRate > 0.0))
        return 0;
    const double stages = std::log2(rate / minRate);
    if (!(stages >= 1.0))
        return 0;
    return stages >= kMaxStages ? kMaxStages : static_cast<int>(stages);
}

void CDecimationChain::Setup(int stages)
{
    for (Algorithm::OversamplingStageProc& stage : m_stages)
        stage.SetOrder(kDecimatorOrder, false);
    m_filterOn = true;
    SetActiveStages(stages);
}

void CDecimationChain::SetActiveStages(int stages) noexcept
{
    m_active = stages < 0 ? 0 : (stages > kMaxStages ? kMaxStages : stages);
    // A stage switched on again later thus starts with a fresh pair; stages that stay active keep
    // their place.
    for (int i = m_active; i < kMaxStages; ++i)
        m_counters[i] = 0;
}

bool CDecimationChain::Push(double& x) noexcept
{
    for (int i = 0; i < m_active; ++i) {
        Core::TCircularBuffer<double>& ring = m_rings[i];
        ring.Write(x);
        if (++m_counters[i] < 2)
            return false;
        m_counters[i] = 0;
        // Both samples pass through the filter in time order because its memory needs each of
        // them. Only the output for the older one is handed on; the newer one's is dropped. With
        // the filter off, the newer raw sample goes on instead.
        double older = ring.Read(1);
        double newer = ring.Read(0);
        x = newer;
        if (m_filterOn) {
            Algorithm::CHalfBandFilter& decimator = m_stages[i].GetDecimator();
            Algorithm::HalfBandChannelState& state = decimator.GetStates()[0];
            decimator.ProcessSample(state, older);
            decimator.ProcessSample(state, newer);
            x = older;
        }
    }
    return true;
}

} // namespace Vesk::Audio::DSP
