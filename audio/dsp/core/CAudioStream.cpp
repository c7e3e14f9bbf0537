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
    m_Offset = other.m_Offset;
    m_SamplesCount = other.m_SamplesCount;
    m_Stride = other.m_Stride;
    m_Silent = other.m_Silent;
    m_OwnsSamples = other.m_OwnsSamples;
    if (other.m_OwnsSamples && other.m_Samples) {
        const int64_t floats = SpannedFloats(other.m_Offset, other.m_SamplesCount, other.m_Stride);
        m_Samples = new float[static_cast<size_t>(floats)];
        std::memcpy(m_Samples, other.m_Samples, static_cast<size_t>(floats) * sizeof(float));
    } else {
        m_Samples = other.m_Samples;
    }
}

void CAudioStream::Free()
{
    if (m_OwnsSamples)
        delete[] m_Samples;
    m_Samples = nullptr;
    m_SamplesCount = 0;
    m_Offset = 0;
    m_Stride = 1;
    m_OwnsSamples = false;
    m_Silent = false;
}

void CAudioStream::SetSamples(float* samples, int32_t samplesCount, int32_t offset, int32_t stride, bool ownsSamples)
{
    if (m_OwnsSamples && m_Samples != samples)
        delete[] m_Samples;
    m_Samples = samples;
    m_SamplesCount = samplesCount;
    m_Offset = offset;
    m_Stride = stride;
    m_OwnsSamples = ownsSamples;
    m_Silent = false;
}

void CAudioStream::SetSilent(bool silent)
{
    if (m_Silent == silent)
        return;
    m_Silent = silent;
    if (silent)
        ZeroSamples();
}

void CAudioStream::ZeroSamples()
{
    if (!m_Samples || m_SamplesCount <= 0)
        return;
    float* p = m_Samples + m_Offset;
    if (m_Stride == 1) {
        std::fill_n(p, m_SamplesCount, 0.0f);
    } else if (m_Stride == 0) {
        *p = 0.0f;
    } else {
        for (int32_t k = 0; k < m_SamplesCount; ++k)
            p[static_cast<int64_t>(k) * m_Stride] = 0.0f;
    }
}

} // namespace Vesk::Audio::DSP
