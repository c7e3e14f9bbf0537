#pragma once

#include <cstddef>
#include <vector>

namespace Vesk::Audio::DSP::Algorithm {

// Input and output history of one second-order all-pass section in z^-2.
struct HalfBandSection {
    double x0 = 0.0;
    double x1 = 0.0;
    double x2 = 0.0;
    double y0 = 0.0;
    double y1 = 0.0;
    double y2 = 0.0;
};

// The memory of one channel of a half-band filter.
struct HalfBandChannelState {
    std::vector<HalfBandSection> branchA;
    std::vector<HalfBandSection> branchB;
    // Branch B's output of the previous sample.
    double delayedB = 0.0;

    void Clear();
};

// A polyphase IIR half-band low-pass: H(z) = gain (A(z^2) + z^-1 B(z^2)), A and B chains of
// second-order all-pass sections. Two precomputed coefficient sets for orders 1 to 6; the steep
// set has the narrower transition band around a quarter of the rate it runs at.
class CHalfBandFilter {
public:
    static constexpr int kMaxOrder = 6;

    explicit CHalfBandFilter(double gain = 1.0) : m_gain(gain) {}

    // Loads the coefficients of the order from the chosen set; orders the set lacks (0 without
    // steep, anything above 6 or negative) give order 4 of the same set. Steep order 0 leaves
    // both chains empty. The channel states are not touched.
    void SetOrder(int order, bool steep);
    // One sample in place. The state must hold at least GetOrder() sections per branch.
    void ProcessSample(HalfBandChannelState& state, double& sample) const;

    int GetOrder() const { return static_cast<int>(m_branchA.size()); }
    bool IsSteep() const { return m_steep; }
    double GetGain() const { return m_gain; }
    const std::vector<double>& GetBranchA() const { return m_branchA; }
    const std::vector<double>& GetBranchB() const { return m_branchB; }
    std::vector<double>& GetBranchA() { return m_branchA; }
    std::vector<double>& GetBranchB() { return m_branchB; }

    std::vector<HalfBandChannelState>& GetStates() { return m_states; }
    const std::vector<HalfBandChannelState>& GetStates() const { return m_states; }
    void SetSteep(bool steep) { m_steep = steep; }

    // The table row of an order and set (after the order fallback); count receives its length.
    static const double* GetCoefficients(int order, bool steep, bool branchB, int& count);

private:
    std::vector<double> m_branchA;
    std::vector<double> m_branchB;
    double m_gain;
    bool m_steep = false;
    std::vector<HalfBandChannelState> m_states;
};

} // namespace Vesk::Audio::DSP::Algorithm
