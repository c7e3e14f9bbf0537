/*
 * Runs a half-band low-pass built from two parallel chains of all-pass sections, whose outputs are
 * summed with branch B one sample late. SetOrder picks both chains' coefficients from fixed
 * tables, and ProcessSample runs them over a state the caller passes in. The filter holds no
 * signal memory in that call, so one design can serve several channels, each with its own state.
 */
#include "audio/dsp/algorithm/CHalfBandFilter.h"

#include "audio/dsp/core/DenormalGuard.h"

namespace Vesk::Audio::DSP::Algorithm {

namespace {

struct CRow {
    // Coefficients of branch A and branch B. A row for order n fills the first n entries of each
    // and leaves the rest zero. Those zeros must not be run: a section with a = 0 is a two-sample
    // delay, not a pass-through.
    double a[6];
    double b[6];
};

// Rows indexed by order 1..6 (row 0 unused for the normal set, the empty steep order 0).
constexpr CRow kNormal[7] = {
    {{}, {}},
    {{0.23647102099689224}, {0.7145421497126001}},
    {{0.07986642623635751, 0.5453536510711322}, {0.28382934487410993, 0.8344118914807379}},
    {{0.06029739095712437, 0.4125907203610563, 0.7727156537429234},
     {0.21597144456092948, 0.6043586264658363, 0.9238861386532906}},
    {{0.03583278843106211, 0.2720401433964576, 0.5720571972357003, 0.827124761997324},
     {0.1340901419430669, 0.4243248712718685, 0.7062921421386394, 0.9415030941737551}},
    {{0.02366831419883467, 0.18989476227180174, 0.43157318062118555, 0.6632020224193995, 0.860015542499582},
     {0.09056555904993387, 0.3078575723749043, 0.5516782402507934, 0.7652146863779808, 0.9524772837866754}},
    {{0.01677466677723562, 0.13902148819717805, 0.3325011117394731, 0.53766105314488, 0.7214184024215805, 0.8821858402078155},
     {0.06501319274445962, 0.23094129990840923, 0.4364942348420355, 0.6329609551399348, 0.8037808679411123, 0.9599687404800694}},
};

// At order 1 this set holds the same pair as the normal one, so the steep switch changes nothing
// there.
constexpr CRow kSteep[7] = {
    {{}, {}},
    {{0.23647102099689224}, {0.7145421497126001}},
    {{0.12073211751675449, 0.6632020224193995}, {0.3903621872345006, 0.890786832653497}},
    {{0.1271414136264853, 0.6528245886369117, 0.9176942834328115}, {0.40056789819445626, 0.8204163891923343, 0.9763114515836773}},
    {{0.07711507983241622, 0.4820706250610472, 0.7968204713315797, 0.9412514277740471},
     {0.2659685265210946, 0.6651041532634957, 0.8841015085506159, 0.9820054141886075}},
    {{0.051457617441190984, 0.35978656070567017, 0.6725475931034693, 0.8590884928249939, 0.9540209867860787},
     {0.18621906251989334, 0.529951372847964, 0.7810257527489514, 0.9141815687605308, 0.985475023014907}},
    {{0.036681502163648017, 0.2746317593794541, 0.5610989697879195, 0.769741833862266, 0.8922608180038789, 0.962094548378084},
     {0.13654762463195771, 0.42313861743656667, 0.6775400499741616, 0.839889624849638, 0.9315419599631839, 0.9878163707328971}},
};

// An order outside the table falls back to 4 instead of the nearest valid one: 7 becomes 4, and so
// does 0 in the normal set, while 0 in the steep set is valid.
int EffectiveOrder(int order, bool steep)
{
    const int lowest = steep ? 0 : 1;
    return order >= lowest && order <= CHalfBandFilter::kMaxOrder ? order : 4;
}

// One all-pass section in z^-2: y = a (x[n] - y[n-2]) + x[n-2].
inline double RunSection(HalfBandSection& s, double a, double x)
{
    // The memories shift oldest first, before the formula, so x2 and y2 then hold the values from
    // two calls ago. With a = 0.5, the input 1, 0, 0 gives 0.5, 0, 0.75.
    s.x2 = s.x1;
    s.x1 = s.x0;
    s.x0 = x;
    s.y2 = s.y1;
    s.y1 = s.y0;
    const double y = Filters::FlushTinyDouble(a * (s.x0 - s.y2) + s.x2);
    s.y0 = y;
    return y;
}

} // namespace

void HalfBandChannelState::Clear()
{
    for (HalfBandSection& s : branchA)
        s = HalfBandSection();
    for (HalfBandSection& s : branchB)
        s = HalfBandSection();
    // Left in place, this value would leak into the first output after a clear.
    delayedB = 0.0;
}

const double* CHalfBandFilter::GetCoefficients(int order, bool steep, bool branchB, int& count)
{
    // The count depends on order and steep alone, so both branches have equally many sections;
    // ProcessSample relies on that when it uses branch A's count for both. The returned pointer
    // leads into the static tables.
    const int effective = EffectiveOrder(order, steep);
    count = effective;
    const CRow& row = steep ? kSteep[effective] : kNormal[effective];
    return branchB ? row.b : row.a;
}

void CHalfBandFilter::SetOrder(int order, bool steep)
{
    m_steep = steep;
    int count = 0;
    const double* a = GetCoefficients(order, steep, false, count);
    const double* b = GetCoefficients(order, steep, true, count);
    m_branchA.assign(a, a + count);
    m_branchB.assign(b, b + count);
}

void CHalfBandFilter::ProcessSample(HalfBandChannelState& state, double& sample) const
{
    // Kept because sample is overwritten before branch B has run, and both branches need the same
    // input.
    const double x = sample;
    double a = x;
    const int count = static_cast<int>(m_branchA.size());
    for (int i = 0; i < count; ++i)
        a = RunSection(state.branchA[static_cast<std::size_t>(i)], m_branchA[static_cast<std::size_t>(i)], a);
    // delayedB is still branch B's output from the previous call here; computing B first would
    // lose the one-sample offset. At steep order 0 there are no sections, so the output is the sum
    // of this input and the one before, times the gain.
    sample = Filters::FlushTinyDouble((a + state.delayedB) * m_gain);
    double b = x;
    for (int i = 0; i < count; ++i)
        b = RunSection(state.branchB[static_cast<std::size_t>(i)], m_branchB[static_cast<std::size_t>(i)], b);
    state.delayedB = b;
}

} // namespace Vesk::Audio::DSP::Algorithm
