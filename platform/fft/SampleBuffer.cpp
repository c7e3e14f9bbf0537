/*
 * Owns float storage from the FFTW allocator, so each release goes through fftwf_free. A size of 0
 * stands for a null pointer, and Clear and copying test the size before touching memory.
 */
#include "platform/fft/SampleBuffer.h"

#include <cstring>
#include <fftw3.h>
#include <utility>

namespace fftconvolver {

SampleBuffer::SampleBuffer(const SampleBuffer& other)
{
    *this = other;
}

SampleBuffer& SampleBuffer::operator=(const SampleBuffer& other)
{
    if (this == &other)
        return *this;
    // Equal sizes keep the storage, so such a copy allocates nothing.
    if (m_size != other.m_size)
        Resize(other.m_size);
    if (m_size != 0)
        std::memcpy(m_data, other.m_data, m_size * sizeof(float));
    return *this;
}

SampleBuffer::~SampleBuffer()
{
    fftwf_free(m_data);
}

void SampleBuffer::Resize(size_t size)
{
    fftwf_free(m_data);
    m_data = nullptr;
    m_size = 0;
    if (size == 0)
        return;
    m_data = fftwf_alloc_real(size);
    if (m_data == nullptr)
        return;
    // Set only once the allocation succeeded.
    m_size = size;
    Clear();
}

void SampleBuffer::Clear()
{
    if (m_size != 0)
        std::memset(m_data, 0, m_size * sizeof(float));
}

void SampleBuffer::Swap(SampleBuffer& other)
{
    std::swap(m_data, other.m_data);
    std::swap(m_size, other.m_size);
}

} // namespace fftconvolver
