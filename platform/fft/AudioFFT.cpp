#include "platform/fft/AudioFFT.h"

#include <cstring>
#include <fftw3.h>
#include <mutex>

namespace audiofft {

namespace {

// FFTW's planner is not re-entrant (only execution is), and convolvers are built on several
// worker threads at once.
std::mutex& PlannerLock()
{
    static std::mutex lock;
    return lock;
}

bool IsPowerOfTwo(size_t n)
{
    return n >= 2 && (n & (n - 1)) == 0;
}

// The plans were made on fftwf_malloc'd arrays; other arrays with the same alignment may be
// used directly, the rest go through the work areas.
bool SameAlignment(const float* p)
{
    return fftwf_alignment_of(const_cast<float*>(p)) == 0;
}

} // namespace

AudioFFT::AudioFFT() = default;

AudioFFT::~AudioFFT()
{
    release();
}

void AudioFFT::release()
{
    std::lock_guard<std::mutex> guard(PlannerLock());
    if (m_forward != nullptr)
        fftwf_destroy_plan(static_cast<fftwf_plan>(m_forward));
    if (m_backward != nullptr)
        fftwf_destroy_plan(static_cast<fftwf_plan>(m_backward));
    fftwf_free(m_data);
    fftwf_free(m_re);
    fftwf_free(m_im);
    m_forward = m_backward = nullptr;
    m_data = m_re = m_im = nullptr;
    m_size = 0;
}

void AudioFFT::init(size_t size)
{
    if (size == m_size && m_forward != nullptr)
        return;
    release();
    if (!IsPowerOfTwo(size))
        return;
    const size_t complexSize = ComplexSize(size);
    m_data = fftwf_alloc_real(size);
    m_re = fftwf_alloc_real(complexSize);
    m_im = fftwf_alloc_real(complexSize);
    if (m_data == nullptr || m_re == nullptr || m_im == nullptr) {
        release();
        return;
    }
    fftwf_iodim dim;
    dim.n = static_cast<int>(size);
    dim.is = 1;
    dim.os = 1;
    {
        std::lock_guard<std::mutex> guard(PlannerLock());
        m_forward = fftwf_plan_guru_split_dft_r2c(1, &dim, 0, nullptr, m_data, m_re, m_im, FFTW_ESTIMATE);
        m_backward = fftwf_plan_guru_split_dft_c2r(1, &dim, 0, nullptr, m_re, m_im, m_data, FFTW_ESTIMATE);
    }
    m_size = size;
    if (m_forward == nullptr || m_backward == nullptr)
        release();
}

void AudioFFT::fft(const float* data, float* re, float* im)
{
    if (m_forward == nullptr)
        return;
    const size_t complexSize = ComplexSize(m_size);
    // The planned transform leaves its input untouched (out of place, real to complex).
    float* in = const_cast<float*>(data);
    if (!SameAlignment(in)) {
        std::memcpy(m_data, data, m_size * sizeof(float));
        in = m_data;
    }
    if (SameAlignment(re) && SameAlignment(im)) {
        fftwf_execute_split_dft_r2c(static_cast<fftwf_plan>(m_forward), in, re, im);
        return;
    }
    fftwf_execute_split_dft_r2c(static_cast<fftwf_plan>(m_forward), in, m_re, m_im);
    std::memcpy(re, m_re, complexSize * sizeof(float));
    std::memcpy(im, m_im, complexSize * sizeof(float));
}

void AudioFFT::ifft(float* data, const float* re, const float* im)
{
    if (m_backward == nullptr)
        return;
    const size_t complexSize = ComplexSize(m_size);
    // The complex-to-real transform overwrites its input, and the caller's spectrum stays.
    std::memcpy(m_re, re, complexSize * sizeof(float));
    std::memcpy(m_im, im, complexSize * sizeof(float));
    float* out = SameAlignment(data) ? data : m_data;
    fftwf_execute_split_dft_c2r(static_cast<fftwf_plan>(m_backward), m_re, m_im, out);
    const float scale = 1.0f / static_cast<float>(m_size);
    for (size_t i = 0; i < m_size; ++i)
        data[i] = out[i] * scale;
}

} // namespace audiofft
