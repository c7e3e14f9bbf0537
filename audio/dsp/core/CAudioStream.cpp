/*
 * Implements a strided view over float samples that either borrows its block or owns it as an
 * array-new allocation. Copying, assigning and destroying go through CopyFrom and Free, where the
 * ownership flag decides whether memory is duplicated or deleted. SetSilent ties the silent flag
 * to the contents by zeroing the samples when it turns the flag on.
 */
#include "audio/dsp/core/CAudioStream.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace Vesk::Audio::DSP {

namespace {

// Floats a stream spans from its block start: offset + count x stride, and at least one sample
// past the offset whenever the view has a sample at all (a stride-0 stream holds one value).
int64_t SpannedFloats(int32_t offset, int32_t count, int32_t stride)
{
    // Widened to 64 bits before the sign change and the product, so neither overflows; offset 4, 3
    // samples and stride 2 span 4 + 6 = 10 floats.
    const int64_t step = stride < 0 ? -static_cast<int64_t>(stride) : stride;
    int64_t body = static_cast<int64_t>(count > 0 ? count : 0) * step;
    if (body < 1)
        body = 1;
    return static_cast<int64_t>(offset > 0 ? offset : 0) + body;
}

} // namespace

CAudioStream::CAudioStream(const CAudioStream& other)
{
    CopyFrom(other);
}

CAudioStream& CAudioStream::operator=(const CAudioStream& other)
{
    if (this != &other) {
        // CopyFrom overwrites the pointer without deleting it, so the old block must go first.
        Free();
        CopyFrom(other);
    }
    return *this;
}

CAudioStream::~CAudioStream()
{
    Free();
}

void CAudioStream::CopyFrom(const CAudioStream& other)
{
    m_offset = other.m_offset;
    m_samplesCount = other.m_samplesCount;
    m_stride = other.m_stride;
    m_silent = other.m_silent;
    m_ownsSamples = other.m_ownsSamples;
    if (other.m_ownsSamples && other.m_samples) {
        // The copy begins at the block's start, not at the offset, so the copied offset stays
        // valid in the new block.
        const int64_t floats = SpannedFloats(other.m_offset, other.m_samplesCount, other.m_stride);
        m_samples = new float[static_cast<size_t>(floats)];
        std::memcpy(m_samples, other.m_samples, static_cast<size_t>(floats) * sizeof(float));
    } else {
        m_samples = other.m_samples;
    }
}

void CAudioStream::Free()
{
    if (m_ownsSamples)
        delete[] m_samples;
    m_samples = nullptr;
    m_samplesCount = 0;
    m_offset = 0;
    m_stride = 1;
    m_ownsSamples = false;
    m_silent = false;
}

void CAudioStream::SetSamples(float* samples, int32_t samplesCount, int32_t offset, int32_t stride, bool ownsSamples)
{
    // Passing the pointer already held keeps the block alive, so an owned block can get a new
    // count or offset; ownsSamples then decides whether the view still owns it.
    if (m_ownsSamples && m_samples != samples)
        delete[] m_samples;
    m_samples = samples;
    m_samplesCount = samplesCount;
    m_offset = offset;
    m_stride = stride;
    m_ownsSamples = ownsSamples;
    m_silent = false;
}

void CAudioStream::SetSilent(bool silent)
{
    if (m_silent == silent)
        return;
    m_silent = silent;
    if (silent)
        ZeroSamples();
}

void CAudioStream::ZeroSamples()
{
    if (!m_samples || m_samplesCount <= 0)
        return;
    float* p = m_samples + m_offset;
    if (m_stride == 1) {
        std::fill_n(p, m_samplesCount, 0.0f);
    } else if (m_stride == 0) {
        *p = 0.0f;
    } else {
        for (int32_t k = 0; k < m_samplesCount; ++k)
            p[static_cast<int64_t>(k) * m_stride] = 0.0f;
    }
}

} // namespace Vesk::Audio::DSP
