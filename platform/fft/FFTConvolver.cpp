/*
 * Convolves a stream of samples with an impulse response by multiplying spectra block by block.
 * Init cuts the response into partitions of one block and stores their spectra; Process keeps the
 * spectra of recent input blocks in a ring and adds up the products of matching pairs. Calls may
 * have any length, since m_fill carries the position within the block from one call to the next.
 * Until Init has set up partitions, Process writes silence.
 */
#include "platform/fft/FFTConvolver.h"

#include <algorithm>
#include <cstring>

#include "platform/fft/PowerOfTwo.h"

namespace fftconvolver {

FFTConvolver::FFTConvolver(const FFTConvolver& other)
{
    *this = other;
}

FFTConvolver& FFTConvolver::operator=(const FFTConvolver& other)
{
    if (this == &other)
        return *this;
    m_blockSize = other.m_blockSize;
    m_complexSize = other.m_complexSize;
    m_partitions = other.m_partitions;
    m_irRe = other.m_irRe;
    m_irIm = other.m_irIm;
    m_inRe = other.m_inRe;
    m_inIm = other.m_inIm;
    m_current = other.m_current;
    m_olderRe = other.m_olderRe;
    m_olderIm = other.m_olderIm;
    m_sumRe = other.m_sumRe;
    m_sumIm = other.m_sumIm;
    m_fftInput = other.m_fftInput;
    m_fftOutput = other.m_fftOutput;
    m_overlap = other.m_overlap;
    m_fill = other.m_fill;
    // AudioFFT cannot be copied, so this object makes its own plans for the same size.
    if (other.m_fft.size() != 0)
        m_fft.init(other.m_fft.size());
    return *this;
}

// With no partitions left, Process gives silence. The FFT plans stay and are reused if the next
// Init needs the same size.
void FFTConvolver::Clear()
{
    m_blockSize = m_complexSize = m_partitions = 0;
    m_current = m_fill = 0;
    for (SampleBuffer* b :
         {&m_irRe, &m_irIm, &m_inRe, &m_inIm, &m_olderRe, &m_olderIm, &m_sumRe, &m_sumIm, &m_fftInput, &m_fftOutput, &m_overlap})
        b->Resize(0);
}

bool FFTConvolver::Init(size_t blockSize, const float* ir, size_t irLength, size_t irStride)
{
    Clear();
    if ((irLength != 0 && ir == nullptr) || irStride == 0)
        return false;
    m_blockSize = RoundUpToPowerOfTwo(blockSize);
    // A block convolved with a partition spans at most 2 * m_blockSize - 1 samples, so at this
    // size the circular convolution does not wrap around.
    const size_t segmentSize = 2 * m_blockSize;
    m_complexSize = audiofft::AudioFFT::ComplexSize(segmentSize);
    // Rounds up: 1000 samples in blocks of 256 make 1255 / 256 = 4 partitions, the last holding
    // 232 samples.
    m_partitions = (irLength + m_blockSize - 1) / m_blockSize;
    m_fft.init(segmentSize);
    m_fftInput.Resize(segmentSize);
    m_fftOutput.Resize(segmentSize);
    m_overlap.Resize(m_blockSize);
    m_sumRe.Resize(m_complexSize);
    m_sumIm.Resize(m_complexSize);
    m_olderRe.Resize(m_complexSize);
    m_olderIm.Resize(m_complexSize);
    // An empty response is valid and leaves the convolver silent.
    if (m_partitions == 0)
        return true;
    m_irRe.Resize(m_partitions * m_complexSize);
    m_irIm.Resize(m_partitions * m_complexSize);
    m_inRe.Resize(m_partitions * m_complexSize);
    m_inIm.Resize(m_partitions * m_complexSize);
    // Each partition, zero-padded to twice the block size, in the frequency domain.
    for (size_t p = 0; p < m_partitions; ++p) {
        m_fftInput.Clear();
        const size_t first = p * m_blockSize;
        const size_t count = std::min(m_blockSize, irLength - first);
        for (size_t i = 0; i < count; ++i)
            m_fftInput[i] = ir[(first + i) * irStride];
        m_fft.fft(m_fftInput.Data(), m_irRe.Data() + p * m_complexSize, m_irIm.Data() + p * m_complexSize);
    }
    // Process relies on zeros behind the samples it has filled in.
    m_fftInput.Clear();
    return true;
}

// Forgets the signal but keeps the response spectra and plans, so no new Init is needed.
void FFTConvolver::Reset()
{
    m_inRe.Clear();
    m_inIm.Clear();
    m_olderRe.Clear();
    m_olderIm.Clear();
    m_fftInput.Clear();
    m_overlap.Clear();
    m_current = 0;
    m_fill = 0;
}

// Complex multiply and add: (1 + 2i)(3 + 4i) adds -5 to re and 10 to im. The output arrays must
// not overlap the inputs, as __restrict promises.
void FFTConvolver::MultiplyAdd(const float* __restrict aRe, const float* __restrict aIm, const float* __restrict bRe,
                               const float* __restrict bIm, float* __restrict re, float* __restrict im) const
{
    for (size_t k = 0; k < m_complexSize; ++k) {
        re[k] += aRe[k] * bRe[k] - aIm[k] * bIm[k];
        im[k] += aRe[k] * bIm[k] + aIm[k] * bRe[k];
    }
}

void FFTConvolver::Process(const float* input, float* output, size_t length)
{
    if (m_partitions == 0) {
        if (output != nullptr && length != 0)
            std::memset(output, 0, length * sizeof(float));
        return;
    }
    const size_t cs = m_complexSize;
    size_t done = 0;
    while (done < length) {
        const bool blockStarts = (m_fill == 0);
        // Stops at the block's end: with blocks of 256 and 200 samples filled, a call of 100 runs
        // as 56 and then 44.
        const size_t n = std::min(length - done, m_blockSize - m_fill);
        // Take the input first: output may be the same buffer.
        std::memcpy(m_fftInput.Data() + m_fill, input + done, n * sizeof(float));
        float* curRe = m_inRe.Data() + m_current * cs;
        float* curIm = m_inIm.Data() + m_current * cs;
        // A partly filled block is transformed again on each pass, overwriting its slot, so output
        // needs no wait for a full block.
        m_fft.fft(m_fftInput.Data(), curRe, curIm);

        // The older blocks do not change within a block: their sum is formed once.
        if (blockStarts) {
            m_olderRe.Clear();
            m_olderIm.Clear();
            for (size_t p = 1; p < m_partitions; ++p) {
                const size_t slot = (m_current + p) % m_partitions;
                MultiplyAdd(m_inRe.Data() + slot * cs, m_inIm.Data() + slot * cs, m_irRe.Data() + p * cs, m_irIm.Data() + p * cs,
                            m_olderRe.Data(), m_olderIm.Data());
            }
        }
        // Added up in a copy, because later passes in the same block need the older sum again.
        std::memcpy(m_sumRe.Data(), m_olderRe.Data(), cs * sizeof(float));
        std::memcpy(m_sumIm.Data(), m_olderIm.Data(), cs * sizeof(float));
        MultiplyAdd(curRe, curIm, m_irRe.Data(), m_irIm.Data(), m_sumRe.Data(), m_sumIm.Data());
        m_fft.ifft(m_fftOutput.Data(), m_sumRe.Data(), m_sumIm.Data());

        // Later input cannot change these samples, so they are final although the block may be
        // incomplete.
        const float* result = m_fftOutput.Data() + m_fill;
        const float* overlap = m_overlap.Data() + m_fill;
        for (size_t i = 0; i < n; ++i)
            output[done + i] = result[i] + overlap[i];

        m_fill += n;
        done += n;
        if (m_fill == m_blockSize) {
            // The second half of the last transform overlaps the next block.
            std::memcpy(m_overlap.Data(), m_fftOutput.Data() + m_blockSize, m_blockSize * sizeof(float));
            // Only the first half ever receives input; the second stays zero as padding.
            std::memset(m_fftInput.Data(), 0, m_blockSize * sizeof(float));
            m_fill = 0;
            // The ring steps backwards, so partition p meets the block that came p blocks ago.
            m_current = (m_current == 0) ? m_partitions - 1 : m_current - 1;
        }
    }
}

} // namespace fftconvolver
