#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <vector>

namespace Vesk::Audio::Plugin {

// The values last handed to a set of output objects, one per object, bit for bit. An output
// refresh hands an object only a value that moved: setting an object to the value it was last set
// to changes nothing, and at rest nearly every output holds still, so a refresh then reads this
// one array instead of every object, its record and its providers.
//
// Only for objects that nothing but their refresh sets, after each was first set through Record.
// Used by whichever thread refreshes the outputs (the audio thread, or set-up work and the idle
// step in its place, never two at once); sized once, on the main thread.
class CSentOutputValues {
public:
    explicit CSentOutputValues(int count) : m_bits(count > 0 ? static_cast<size_t>(count) : 0, 0) {}

    // The object at index was just set to value.
    void Record(int index, double value) noexcept { m_bits[static_cast<size_t>(index)] = std::bit_cast<std::uint64_t>(value); }
    // Whether value differs from the last one recorded at index (NaNs compare by their bits);
    // a value that differs is recorded, and the caller sets the object to it.
    [[nodiscard]] bool TakeIfMoved(int index, double value) noexcept
    {
        const std::uint64_t bits = std::bit_cast<std::uint64_t>(value);
        std::uint64_t& sent = m_bits[static_cast<size_t>(index)];
        if (sent == bits)
            return false;
        sent = bits;
        return true;
    }

    // Whether the first count values, laid out one after the other, are the ones last recorded,
    // bit for bit: then none moved. count is at most the size.
    [[nodiscard]] bool HoldsAll(const double* values, int count) const noexcept
    {
        return count <= 0 || std::memcmp(values, m_bits.data(), sizeof(double) * static_cast<size_t>(count)) == 0;
    }

private:
    std::vector<std::uint64_t> m_bits;
};

} // namespace Vesk::Audio::Plugin
