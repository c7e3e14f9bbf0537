#pragma once

#include <cstdint>

namespace Vesk::Audio::DSP::Algorithm {

// A float ring buffer whose size is a power of two, so positions wrap with a mask.
class CCircularAudioBuffer {
public:
    // n = 0 gives an empty buffer; otherwise the smallest power of two not below n (at least 2),
    // zeroed.
    explicit CCircularAudioBuffer(int32_t n = 0);
    CCircularAudioBuffer(const CCircularAudioBuffer& other);
    CCircularAudioBuffer& operator=(const CCircularAudioBuffer& other);
    ~CCircularAudioBuffer();

    // Reallocates when smaller than n, without clearing and without moving the write position:
    // the caller clears.
    void EnsureCapacity(int32_t n);
    void Clear();

    float* GetData() { return m_data; }
    const float* GetData() const { return m_data; }
    int32_t GetSize() const { return m_size; }
    int32_t GetMask() const { return m_mask; }
    int32_t GetWritePosition() const { return m_writePosition; }
    void SetWritePosition(int32_t position) { m_writePosition = m_size > 0 ? (position & m_mask) : 0; }

    // Smallest power of two not below n, at least 2; 0 for n <= 0 (and for sizes beyond 2^30).
    static int32_t RoundSize(int32_t n);

private:
    float* m_data = nullptr;
    int32_t m_size = 0;
    int32_t m_mask = -1;
    int32_t m_writePosition = 0;
};

} // namespace Vesk::Audio::DSP::Algorithm
