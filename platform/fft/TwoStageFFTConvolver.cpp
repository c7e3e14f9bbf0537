/*
 * Builds each output sample from three sources: the head convolver's immediate answer, the rings
 * of the delayed segments, and the tail result taken up at the last T-block boundary. Init lays
 * the impulse response out over these stages. Process feeds the later stages from one T-sample
 * input buffer, where m_tailFill is the place in the current block and m_time the running position
 * in the rings.
 */
#include "platform/fft/TwoStageFFTConvolver.h"

#include <algorithm>
#include <cstring>

#include "platform/fft/PowerOfTwo.h"

namespace fftconvolver {

namespace {

// Starts at 1, so 0 and 1 both give 1; for 1000 it stops at 512.
size_t LargestPowerOfTwoAtMost(size_t n)
{
    size_t p = 1;
    while (p * 2 <= n)
        p <<= 1;
    return p;
}

// Head partitions answered within the call, and how many partitions each later segment holds
// (its successor then uses blocks kSegmentPartitions + 1 times larger). Few short partitions
// and geometric growth keep the work per sample low.
constexpr size_t kHeadPartitions = 8;
constexpr size_t kSegmentPartitions = 15;

} // namespace

TwoStageFFTConvolver::TwoStageFFTConvolver(const TwoStageFFTConvolver& other)
{
    *this = other;
}

TwoStageFFTConvolver& TwoStageFFTConvolver::operator=(const TwoStageFFTConvolver& other)
{
    if (this == &other)
        return *this;
    m_headBlockSize = other.m_headBlockSize;
    m_tailBlockSize = other.m_tailBlockSize;
    m_irLength = other.m_irLength;
    m_hasTail = other.m_hasTail;
    m_head = other.m_head;
    m_segments = other.m_segments;
    m_tailInput = other.m_tailInput;
    m_tailFill = other.m_tailFill;
    m_time = other.m_time;
    m_segmentOut = other.m_segmentOut;
    m_tail = other.m_tail;
    m_tailWorkInput = other.m_tailWorkInput;
    m_tailOut = other.m_tailOut;
    m_tailReady = other.m_tailReady;
    return *this;
}

bool TwoStageFFTConvolver::Init(size_t headBlockSize, size_t tailBlockSize, const float* ir, size_t irLength, size_t irStride)
{
    // State from an earlier Init goes first, so a failing return leaves no segments and no tail
    // behind.
    m_hasTail = false;
    m_irLength = 0;
    m_tailFill = 0;
    m_time = 0;
    m_segments.clear();
    m_tail.Clear();
    for (SampleBuffer* b : {&m_tailInput, &m_segmentOut, &m_tailWorkInput, &m_tailOut, &m_tailReady})
        b->Resize(0);
    if ((irLength != 0 && ir == nullptr) || irStride == 0) {
        m_head.Clear();
        m_headBlockSize = m_tailBlockSize = 0;
        return false;
    }
    m_headBlockSize = RoundUpToPowerOfTwo(headBlockSize);
    // Both sizes are powers of two with H <= T, so T is a multiple of H and chunks that end on H
    // boundaries also meet every T boundary exactly.
    m_tailBlockSize = std::max(RoundUpToPowerOfTwo(tailBlockSize), m_headBlockSize);
    const size_t h = m_headBlockSize;
    const size_t t = m_tailBlockSize;
    const size_t headPart = std::min(irLength, 2 * t);

    const size_t headEnd = std::min(headPart, kHeadPartitions * h);
    if (!m_head.Init(h, ir, headEnd, irStride))
        return false;
    m_irLength = irLength;
    // With H = 64, T = 8192 and 20000 samples, the head convolver takes [0, 512), a segment of
    // 512-sample blocks takes [512, 8192), one of 8192-sample blocks takes [8192, 16384), and the
    // tail has the rest.
    for (size_t start = headEnd; start < headPart;) {
        DelayedSegment segment;
        // Never a block longer than the segment's start: its result would come too late.
        segment.blockSize = std::min(std::max(LargestPowerOfTwoAtMost(start), h), t);
        segment.start = start;
        // Blocks cannot grow beyond T, so a segment that has reached T takes all that remains of
        // the head part.
        const size_t end = segment.blockSize == t ? headPart : std::min(headPart, start + kSegmentPartitions * segment.blockSize);
        segment.convolver.Init(segment.blockSize, ir + start * irStride, end - start, irStride);
        // The power-of-two length lets a mask wrap the positions; start 512 with blocks of 512
        // gives 1024 samples.
        segment.ring.Resize(RoundUpToPowerOfTwo(start + segment.blockSize));
        m_segments.push_back(segment);
        start = end;
    }
    if (!m_segments.empty()) {
        m_tailInput.Resize(t);
        m_segmentOut.Resize(t);
    }
    // When T is at most 4 x H, the head partitions already cover [0, 2T). A tail can then exist
    // without any segment, so it sizes the input buffer itself.
    if (irLength > 2 * t) {
        m_hasTail = true;
        m_tailInput.Resize(t);
        m_tail.Init(t, ir + 2 * t * irStride, irLength - 2 * t, irStride);
        m_tailWorkInput.Resize(t);
        m_tailOut.Resize(t);
        m_tailReady.Resize(t);
    }
    return true;
}

void TwoStageFFTConvolver::Reset()
{
    m_head.Reset();
    for (DelayedSegment& segment : m_segments) {
        segment.convolver.Reset();
        segment.ring.Clear();
    }
    m_tail.Reset();
    for (SampleBuffer* b : {&m_tailInput, &m_segmentOut, &m_tailWorkInput, &m_tailOut, &m_tailReady})
        b->Clear();
    m_tailFill = 0;
    m_time = 0;
}

void TwoStageFFTConvolver::ScheduleTailWork()
{
    RunTailWork();
}

void TwoStageFFTConvolver::AwaitTailWork() {}

// Within Process, m_tailWorkInput and m_tailOut are touched only between AwaitTailWork and
// ScheduleTailWork. That is what lets a derived class run this step on another thread.
void TwoStageFFTConvolver::RunTailWork()
{
    if (m_hasTail)
        m_tail.Process(m_tailWorkInput.Data(), m_tailOut.Data(), m_tailBlockSize);
}

void TwoStageFFTConvolver::Process(const float* input, float* output, size_t length)
{
    // The head alone needs no gathered input, and m_tailInput has no storage in this case.
    if (m_segments.empty() && !m_hasTail) {
        m_head.Process(input, output, length);
        return;
    }
    const size_t h = m_headBlockSize;
    const size_t t = m_tailBlockSize;
    size_t done = 0;
    while (done < length) {
        // Chunks end on head-block boundaries, so every segment sees whole blocks.
        const size_t n = std::min(length - done, h - (m_tailFill % h));
        // Keep the input before the head may overwrite it (in-place processing).
        std::memcpy(m_tailInput.Data() + m_tailFill, input + done, n * sizeof(float));
        m_head.Process(input + done, output + done, n);

        float* out = output + done;
        for (DelayedSegment& segment : m_segments) {
            const size_t mask = segment.ring.Size() - 1;
            float* ring = segment.ring.Data();
            for (size_t i = 0; i < n; ++i) {
                const size_t at = (m_time + i) & mask;
                out[i] += ring[at];
                // Results are added into the ring, so a slot must be zero again before it is
                // reused one ring length later.
                ring[at] = 0.0f;
            }
        }
        if (m_hasTail) {
            const float* tail = m_tailReady.Data() + m_tailFill;
            for (size_t i = 0; i < n; ++i)
                out[i] += tail[i];
        }

        m_tailFill += n;
        m_time += n;
        done += n;
        // This must run before m_tailFill returns to 0, because the finished block is the last b
        // samples gathered: with b = 512 and m_tailFill = 1024, samples 512 to 1023.
        for (DelayedSegment& segment : m_segments) {
            const size_t b = segment.blockSize;
            if (m_tailFill % b != 0)
                continue;
            segment.convolver.Process(m_tailInput.Data() + m_tailFill - b, m_segmentOut.Data(), b);
            // The block that started at m_time - b sounds from m_time - b + start on.
            const size_t mask = segment.ring.Size() - 1;
            float* ring = segment.ring.Data();
            // Since start >= b, this is never before m_time, the next sample to be output. With
            // m_time = 1024, b = 512 and start = 512 it is exactly 1024.
            const size_t first = m_time - b + segment.start;
            for (size_t i = 0; i < b; ++i)
                ring[(first + i) & mask] += m_segmentOut[i];
        }
        if (m_tailFill == t) {
            // The order matters: the pending result must be finished before the swap, and the new
            // input must be in place before work is scheduled. With T = 4096, input from 0 to 4095
            // is scheduled at 4096 and its result is swapped in at 8192, matching the tail's
            // offset of 2T in the impulse response.
            if (m_hasTail) {
                AwaitTailWork();
                m_tailReady.Swap(m_tailOut);
                std::memcpy(m_tailWorkInput.Data(), m_tailInput.Data(), t * sizeof(float));
                ScheduleTailWork();
            }
            m_tailFill = 0;
        }
    }
}

} // namespace fftconvolver
