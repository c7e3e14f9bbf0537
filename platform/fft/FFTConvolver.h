#pragma once

#include <cstddef>

#include "platform/fft/AudioFFT.h"
#include "platform/fft/SampleBuffer.h"

namespace fftconvolver {

// Uniformly partitioned FFT convolution without added latency: the impulse response is cut
// into partitions of the block size, the input is gathered block by block, and a call that
// ends inside a block transforms the partial block again so that its output belongs to its
// own input. Calls of any length are accepted; input and output may be the same buffer.
// Init allocates; Process allocates nothing.
class FFTConvolver {
public:
    FFTConvolver() = default;
    FFTConvolver(const FFTConvolver& other);
    FFTConvolver& operator=(const FFTConvolver& other);
    ~FFTConvolver() = default;

    // blockSize is rounded up to a power of two (at least 2). irStride is the distance between
    // consecutive impulse-response samples (the channel count of interleaved data). An empty
    // impulse response is valid and convolves to silence. False (and an empty convolver) when
    // samples are missing or the stride is 0.
    bool Init(size_t blockSize, const float* ir, size_t irLength, size_t irStride = 1);
    void Process(const float* input, float* output, size_t length);
    // Forgets the signal heard so far; the impulse response stays.
    void Reset();
    // Drops the impulse response and every buffer.
    void Clear();

    size_t GetBlockSize() const { return m_blockSize; }
    size_t GetPartitionCount() const { return m_partitions; }

private:
    void MultiplyAdd(const float* aRe, const float* aIm, const float* bRe, const float* bIm, float* re, float* im) const;

    size_t m_blockSize = 0;
    size_t m_complexSize = 0;
    size_t m_partitions = 0;
    // Spectra of the impulse-response partitions, then of the last input blocks (a ring).
    SampleBuffer m_irRe, m_irIm;
    SampleBuffer m_inRe, m_inIm;
    size_t m_current = 0;
    // Sum over the older input blocks, computed once per block.
    SampleBuffer m_olderRe, m_olderIm;
    SampleBuffer m_sumRe, m_sumIm;
    SampleBuffer m_fftInput;
    SampleBuffer m_fftOutput;
    SampleBuffer m_overlap;
    size_t m_fill = 0;
    audiofft::AudioFFT m_fft;
};

} // namespace fftconvolver
