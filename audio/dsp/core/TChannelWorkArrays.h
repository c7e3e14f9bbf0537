#pragma once

#include <algorithm>
#include <cstdint>

#include "framework/core/core/Array.h"

namespace Vesk::Audio::DSP {

// Where a leaf filter reads or writes one channel during a block, with one float of running
// state the filter uses as it likes.
struct CChannelCursor {
    float* samples = nullptr;
    int32_t stride = 0;
    float state = 0.0f;
};

// The per-channel work arrays most leaf filters embed: one value per channel, one cursor per
// input and per output channel. Sized in OnSetup, so that processing never allocates.
template <class T>
class TChannelWorkArrays {
public:
    // n gives the mask 2^n - 1 (0 for n = 0).
    TChannelWorkArrays(int32_t inputs = 0, int32_t outputs = 0, int32_t n = 0) : m_mask(n > 0 && n < 31 ? (1 << n) - 1 : 0)
    {
        ResizeChannelValues(std::max(inputs, outputs), T());
        ResizeItems(m_inputCursors, inputs);
        ResizeItems(m_outputCursors, outputs);
    }
    TChannelWorkArrays(const TChannelWorkArrays& other) : m_mask(other.m_mask)
    {
        CopyArray(m_values, other.m_values);
        CopyArray(m_inputCursors, other.m_inputCursors);
        CopyArray(m_outputCursors, other.m_outputCursors);
    }
    TChannelWorkArrays& operator=(const TChannelWorkArrays&) = delete;

    // Keeps the old values and writes fill into the new ones.
    void ResizeChannelValues(int32_t count, T fill)
    {
        const int32_t old = m_values.GetCount();
        m_values.Resize(count);
        for (int32_t i = old; i < m_values.GetCount(); ++i)
            m_values[i] = fill;
    }
    // Keeps the old cursors and zeroes the new ones.
    void ResizeInputCursors(int32_t count) { ResizeItems(m_inputCursors, count); }
    void ResizeOutputCursors(int32_t count) { ResizeItems(m_outputCursors, count); }

    Core::Array<T>& GetValues() { return m_values; }
    Core::Array<CChannelCursor>& GetInputCursors() { return m_inputCursors; }
    Core::Array<CChannelCursor>& GetOutputCursors() { return m_outputCursors; }
    const Core::Array<T>& GetValues() const { return m_values; }
    const Core::Array<CChannelCursor>& GetInputCursors() const { return m_inputCursors; }
    const Core::Array<CChannelCursor>& GetOutputCursors() const { return m_outputCursors; }
    int32_t GetMask() const { return m_mask; }

private:
    template <class E>
    static void ResizeItems(Core::Array<E>& array, int32_t count)
    {
        const int32_t old = array.GetCount();
        array.Resize(count);
        for (int32_t i = old; i < array.GetCount(); ++i)
            array[i] = E();
    }
    template <class E>
    static void CopyArray(Core::Array<E>& to, const Core::Array<E>& from)
    {
        to.SetCapacity(from.GetAllocated());
        to.Resize(from.GetCount());
        for (int32_t i = 0; i < from.GetCount(); ++i)
            to[i] = from[i];
    }

    Core::Array<T> m_values;
    Core::Array<CChannelCursor> m_inputCursors;
    Core::Array<CChannelCursor> m_outputCursors;
    int32_t m_mask;
};

} // namespace Vesk::Audio::DSP
