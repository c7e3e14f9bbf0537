#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

#include "audio/dsp/core/TCircularBuffer.h"

namespace Vesk::Audio::DSP::Algorithm {

// The per-channel rings of a delay-based effect, one Core::TCircularBuffer per
// processed channel in channel order. Built with every ring empty; the effect
// resizes and sizes them in its set-up and clears them in its reset. Copies are
// deep, so a cloned effect continues the same tail.
template <class T>
class TDelayRings {
public:
    using Ring = Core::TCircularBuffer<T>;

    explicit TDelayRings(int32_t channels) : m_rings(static_cast<size_t>(channels > 0 ? channels : 0)) {}

    int32_t GetCount() const { return static_cast<int32_t>(m_rings.size()); }
    Ring& operator[](int32_t channel) { return m_rings[static_cast<size_t>(channel)]; }
    const Ring& operator[](int32_t channel) const { return m_rings[static_cast<size_t>(channel)]; }

    // Set-up only (not while processing). The rings of the channels that remain
    // keep their size, samples and write position; added rings are empty until
    // sized; rings beyond count go.
    void Resize(int32_t count) { m_rings.resize(static_cast<size_t>(count > 0 ? count : 0)); }

    // Set-up only (not while processing). Gives every ring room for the longest
    // delay in samples: SetSize(round(longest) + 1), so a ring always holds one
    // sample more than the longest whole delay. False (rings released) when the
    // delay is negative, not finite or beyond the largest ring.
    [[nodiscard]] bool SizeFor(double longestDelay)
    {
        const double rounded = std::floor(longestDelay + 0.5) + 1.0;
        const bool valid = std::isfinite(longestDelay) && longestDelay >= 0.0 && rounded <= double(Ring::kMaxSize);
        bool sized = valid;
        for (Ring& ring : m_rings)
            sized = (valid ? ring.SetSize(static_cast<int32_t>(rounded)) : (ring.Release(), false)) && sized;
        return sized;
    }

    // Audio thread: no allocation, no lock. Every sample 0, every write position
    // 0.
    void Clear() noexcept
    {
        for (Ring& ring : m_rings)
            ring.Clear();
    }

private:
    std::vector<Ring> m_rings;
};

// The split of a delay in samples into its whole part (truncated toward zero)
// and its fraction.
struct CSplitDelay {
    int32_t whole = 0;
    double fraction = 0.0;

    // Audio thread: no allocation, no lock. Negative delays and NaN count as 0;
    // delays beyond the largest ring are held there (a ring reads them modulo its
    // size anyway).
    static CSplitDelay From(double delay) noexcept
    {
        constexpr int32_t kLongest = Core::TCircularBuffer<double>::kMaxSize;
        if (!(delay > 0.0))
            return {};
        if (delay >= static_cast<double>(kLongest))
            return {kLongest, 0.0};
        const auto whole = static_cast<int32_t>(delay);
        return {whole, delay - static_cast<double>(whole)};
    }
};

} // namespace Vesk::Audio::DSP::Algorithm
