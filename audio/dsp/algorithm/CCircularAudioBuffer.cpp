/*
 * Manages the storage behind a ring buffer: sizing, copying, growing and zeroing. The mask is kept
 * at size - 1, so position & mask wraps without a division; an empty buffer has size 0, mask -1
 * and no data.
 */
#include "audio/dsp/algorithm/CCircularAudioBuffer.h"

#include <algorithm>

namespace Vesk::Audio::DSP::Algorithm {

int32_t CCircularAudioBuffer::RoundSize(int32_t n)
{
    // The upper limit keeps the doubling below inside int32_t. For n = 5 the size goes 2, 4, 8; n
    // = 1 gives 2.
    if (n <= 0 || n > (1 << 30))
        return 0;
    int32_t size = 2;
    while (size < n)
        size <<= 1;
    return size;
}

CCircularAudioBuffer::CCircularAudioBuffer(int32_t n)
{
    m_size = RoundSize(n);
    m_mask = m_size - 1;
    if (m_size > 0)
        m_data = new float[static_cast<size_t>(m_size)]();
}

CCircularAudioBuffer::CCircularAudioBuffer(const CCircularAudioBuffer& other)
    : m_size(other.m_size), m_mask(other.m_mask), m_writePosition(other.m_writePosition)
{
    if (m_size > 0) {
        m_data = new float[static_cast<size_t>(m_size)];
        std::copy_n(other.m_data, m_size, m_data);
    }
}

CCircularAudioBuffer& CCircularAudioBuffer::operator=(const CCircularAudioBuffer& other)
{
    if (this != &other) {
        // The copy is made before anything changes, so a failed allocation leaves this buffer
        // intact. The old block goes with the temporary.
        CCircularAudioBuffer copy(other);
        std::swap(m_data, copy.m_data);
        std::swap(m_size, copy.m_size);
        std::swap(m_mask, copy.m_mask);
        std::swap(m_writePosition, copy.m_writePosition);
    }
    return *this;
}

CCircularAudioBuffer::~CCircularAudioBuffer()
{
    delete[] m_data;
}

void CCircularAudioBuffer::EnsureCapacity(int32_t n)
{
    if (m_size >= n)
        return;
    const int32_t size = RoundSize(n);
    if (size == 0)
        return;
    // Allocated before the old block is freed, for the same reason. The old samples are not
    // carried over and the new ones are uninitialised.
    float* fresh = new float[static_cast<size_t>(size)];
    delete[] m_data;
    m_data = fresh;
    m_size = size;
    m_mask = size - 1;
    // The position is kept, but it must stay inside the new block.
    m_writePosition &= m_mask;
}

void CCircularAudioBuffer::Clear()
{
    if (m_size > 0)
        std::fill_n(m_data, m_size, 0.0f);
}

} // namespace Vesk::Audio::DSP::Algorithm
