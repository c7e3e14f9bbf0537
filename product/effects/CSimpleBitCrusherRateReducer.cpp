/*
 * Lowers the rate of one channel and brings it back, so that each input sample yields one output
 * sample. Process carries a sample down through the active stages, each handing on one value for
 * every two it receives. When the last stage completes a pair, UpPass doubles the value back up
 * stage by stage into the up rings, and Process then hands out stage 0's samples one per call.
 */
#include <algorithm>

#include "product/effects/CSimpleBitCrusher.h"

namespace Vesk::Audio::DSP::Filters {

namespace {

constexpr int kFilterOrder = 6;
// Stage i gets 1024 >> i entries. With all ten stages active, one UpPass produces 2 samples at
// stage 9 and 1024 at stage 0, which are exactly those sizes.
constexpr int32_t kUpRingSize = 1024;

} // namespace

CSimpleBitCrusher::CRateReducer::CRateReducer()
{
    for (int i = 0; i < kMaxStages; ++i) {
        const auto s = static_cast<size_t>(i);
        m_stages[s].Setup(kFilterOrder, 1);
        (void)m_downRings[s].SetSize(2);
        (void)m_upRings[s].SetSize(kUpRingSize >> i);
    }
    Reset();
}

void CSimpleBitCrusher::CRateReducer::Reset() noexcept
{
    for (size_t s = 0; s < kMaxStages; ++s) {
        m_stages[s].Reset();
        m_downRings[s].Clear();
        m_upRings[s].Clear();
        m_phases[s] = 0;
        m_pending[s] = 0;
    }
}

void CSimpleBitCrusher::CRateReducer::SetStageCount(int stages) noexcept
{
    stages = std::clamp(stages, 0, kMaxStages);
    // Without this, a stage switched on again later would resume with an old half pair or hand out
    // old samples.
    for (int i = stages; i < m_activeStages; ++i) {
        m_phases[static_cast<size_t>(i)] = 0;
        m_pending[static_cast<size_t>(i)] = 0;
    }
    m_activeStages = stages;
}

void CSimpleBitCrusher::CRateReducer::SetAntiAlias(int order) noexcept
{
    m_antiAlias = order > 0;
    if (!m_antiAlias)
        return;
    // The coefficient vectors keep room for order 6, so a new design allocates nothing.
    for (Algorithm::OversamplingStageProc& stage : m_stages)
        stage.SetOrder(std::min(order, kFilterOrder), false);
}

double CSimpleBitCrusher::CRateReducer::Process(double x) noexcept
{
    const double in = x;
    int i = 0;
    for (; i < m_activeStages; ++i) {
        const auto s = static_cast<size_t>(i);
        Core::TCircularBuffer<double>& ring = m_downRings[s];
        ring.Write(x);
        // The first sample of a pair stops here. With three stages, the value gets through to
        // UpPass on every eighth call.
        if (++m_phases[s] < 2)
            break;
        m_phases[s] = 0;
        double newer = ring.Read(0);
        double older = ring.Read(1);
        if (m_antiAlias) {
            Algorithm::CHalfBandFilter& down = m_stages[s].GetDecimator();
            Algorithm::HalfBandChannelState& state = down.GetStates()[0];
            // The filter has memory, so the pair goes in by age, older sample first.
            down.ProcessSample(state, older);
            down.ProcessSample(state, newer);
            x = older;
        } else {
            x = newer;
        }
    }
    if (m_activeStages > 0 && i == m_activeStages)
        UpPass(x);
    // Until the first UpPass, and with no active stage, nothing is pending and the input passes
    // unchanged.
    return m_pending[0] > 0 ? TakeOldest(0) : in;
}

void CSimpleBitCrusher::CRateReducer::UpPass(double x) noexcept
{
    const int last = m_activeStages - 1;
    for (int g = last; g >= 0; --g) {
        const auto s = static_cast<size_t>(g);
        Algorithm::CHalfBandFilter& up = m_stages[s].GetInterpolator();
        Algorithm::HalfBandChannelState& state = up.GetStates()[0];
        // The last stage takes the reduced sample; each one below drains the stage above.
        const bool fromAbove = g < last;
        // The last stage runs once. With three stages, one value becomes 2 samples at stage 2, 4
        // at stage 1 and 8 at stage 0.
        while (!fromAbove || m_pending[s + 1] > 0) {
            const double b = fromAbove ? TakeOldest(g + 1) : x;
            double first = b;
            double second = b;
            if (m_antiAlias) {
                // The interpolator gets the sample followed by a zero; without filtering the
                // sample is simply held twice.
                second = 0.0;
                up.ProcessSample(state, first);
                up.ProcessSample(state, second);
            }
            PushPair(g, first, second);
            if (!fromAbove)
                break;
        }
    }
}

void CSimpleBitCrusher::CRateReducer::PushPair(int g, double first, double second) noexcept
{
    const auto s = static_cast<size_t>(g);
    Core::TCircularBuffer<double>& ring = m_upRings[s];
    ring.Write(first);
    ring.Write(second);
    // The cap keeps TakeOldest from reading further back than the ring holds.
    m_pending[s] = std::min(m_pending[s] + 2, ring.GetSize());
}

double CSimpleBitCrusher::CRateReducer::TakeOldest(int g) noexcept
{
    const auto s = static_cast<size_t>(g);
    const int32_t pending = m_pending[s];
    m_pending[s] = pending - 1;
    // Read counts back from the newest sample at 0, so the oldest of 4 pending is at 3. The caller
    // must have checked that at least one is pending.
    return m_upRings[s].Read(pending - 1);
}

} // namespace Vesk::Audio::DSP::Filters
