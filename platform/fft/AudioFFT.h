#pragma once

#include <cstddef>

namespace audiofft {

// Real FFT of a power-of-two size over FFTW (single precision), with the spectrum kept as
// separate real and imaginary arrays of ComplexSize(size) values (DC to Nyquist).
// fft is unscaled; ifft scales by 1/size, so ifft(fft(x)) gives x back.
// init allocates and plans; fft and ifft allocate nothing and may run on any thread.
class AudioFFT {
public:
    AudioFFT();
    ~AudioFFT();

    AudioFFT(const AudioFFT&) = delete;
    AudioFFT& operator=(const AudioFFT&) = delete;

    // size must be a power of two of at least 2; anything else leaves the object empty.
    void init(size_t size);
    size_t size() const { return m_size; }

    // data: size samples; re, im: ComplexSize(size) values each.
    void fft(const float* data, float* re, float* im);
    // re and im are left unchanged.
    void ifft(float* data, const float* re, const float* im);

    static size_t ComplexSize(size_t size) { return size / 2 + 1; }

private:
    void release();

    size_t m_size = 0;
    void* m_forward = nullptr;
    void* m_backward = nullptr;
    // Aligned work areas the plans were made on.
    float* m_data = nullptr;
    float* m_re = nullptr;
    float* m_im = nullptr;
};

} // namespace audiofft
