#include "audio/dsp/algorithm/CCircularAudioBuffer.h"

#include <algorithm>

namespace Vesk::Audio::DSP::Algorithm {

int32_t CCircularAudioBuffer::RoundSize(int32_t n)
{
    if (n <= 0 || n > (1 << 30))
        return 0;
    int32_t size = 2;
    while (size < n)
        size <<= 1;
    return size;
}

CCircularAudioBuffer::CCircularAudioBuffer(int32_t n)
{
    m_Size = RoundSize(n);
    m_Mask = m_Size - 1;
    if (m_Size > 0)
        m_Data = new float[static_cast<size_t>(m_Size)]();
}

CCircularAudioBuffer::CCircularAudioBuffer(const CCircularAudioBuffer& other)
    : m_Size(other.m_Size), m_Mask(other.m_Mask), m_WritePosition(other.m_WritePosition)
{
    if (m_Size > 0) {
        m_Data = new float[static_cast<size_t>(m_Size)];
        std::copy_n(other.m_Data, m_Size, m_Data);
    }
}

CCircularAudioBuffer& CCircularAudioBuffer::operator=(const CCircularAudioBuffer& other)
{
    if (this != &other) {
        CCircularAudioBuffer copy(other);
        std::swap(m_Data, copy.m_Data);
        std::swap(m_Size, copy.m_Size);
        std::swap(m_Mask, copy.m_Mask);
        std::swap(m_WritePosition, copy.m_WritePosition);
    }
    return *this;
}

CCircularAudioBuffer::~CCircularAudioBuffer()
{
    delete[] m_Data;
}

void CCircularAudioBuffer::EnsureCapacity(int32_t n)
{
    if (m_Size >= n)
        return;
    const int32_t size = RoundSize(n);
    if (size == 0)
        return;
    float* fresh = new float[static_cast<size_t>(size)];
    delete[] m_Data;
    m_Data = fresh;
    m_Size = size;
    m_Mask = size - 1;
    // The position is kept, but it must stay inside the new block.
    m_WritePosition &= m_Mask;
}

void CCircularAudioBuffer::Clear()
{
    if (m_Size > 0)
        std::fill_n(m_Data, m_Size, 0.0f);
}

} // namespace Vesk::Audio::DSP::Algorithm
