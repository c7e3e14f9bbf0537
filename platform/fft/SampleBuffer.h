#pragma once

#include <cstddef>

namespace fftconvolver {

// A zeroed float array aligned the way the FFT plans expect, so transforms run on it
// directly. Copying copies the contents.
class SampleBuffer {
public:
    SampleBuffer() = default;
    explicit SampleBuffer(size_t size) { Resize(size); }
    SampleBuffer(const SampleBuffer& other);
    SampleBuffer& operator=(const SampleBuffer& other);
    ~SampleBuffer();

    // Reallocates and zeroes.
    void Resize(size_t size);
    void Clear();
    size_t Size() const { return m_size; }
    float* Data() { return m_data; }
    const float* Data() const { return m_data; }
    float& operator[](size_t i) { return m_data[i]; }
    const float& operator[](size_t i) const { return m_data[i]; }
    void Swap(SampleBuffer& other);

private:
    float* m_data = nullptr;
    size_t m_size = 0;
};

} // namespace fftconvolver
