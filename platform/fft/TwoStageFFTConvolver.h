#pragma once

#include <cstddef>
#include <vector>

#include "platform/fft/FFTConvolver.h"
#include "platform/fft/SampleBuffer.h"

namespace fftconvolver {

// Two-stage partitioned convolution without added latency. With head block size H and tail
// block size T (both powers of two, H <= T) the impulse response is split into a head part,
// [0, 2T), worked on the calling thread, and a tail part, [2T, L), convolved with T-sample
// partitions once per T input samples (the tail work), its result used 2T samples later.
// The head part starts with H-sample partitions that answer within the call; later segments
// use growing partitions (at most T) computed whenever a block of their size is complete, which
// is early enough because a segment never starts before its own block size.
// The tail work goes through two hooks: ScheduleTailWork when a T-block of input is complete
// and AwaitTailWork before the previous result is used. By default the work runs at once on
// the calling thread; a derived class may run it elsewhere as long as it has finished when
// AwaitTailWork returns. Input and output of Process may be the same buffer.
class TwoStageFFTConvolver {
public:
    TwoStageFFTConvolver() = default;
    // Copies the complete state (impulse response and signal history). No tail work may be
    // running on the source.
    TwoStageFFTConvolver(const TwoStageFFTConvolver& other);
    TwoStageFFTConvolver& operator=(const TwoStageFFTConvolver& other);
    virtual ~TwoStageFFTConvolver() = default;

    // Sizes are rounded up to powers of two; a tail block smaller than the head block becomes
    // the head block size. irStride as in FFTConvolver::Init. Allocates.
    bool Init(size_t headBlockSize, size_t tailBlockSize, const float* ir, size_t irLength, size_t irStride = 1);
    // Allocates nothing (the tail hooks of a derived class may wait).
    void Process(const float* input, float* output, size_t length);
    // Forgets the signal heard so far. No tail work may be running.
    void Reset();

    size_t GetHeadBlockSize() const { return m_headBlockSize; }
    size_t GetTailBlockSize() const { return m_tailBlockSize; }
    // The impulse-response length given to Init.
    size_t GetImpulseResponseLength() const { return m_irLength; }
    // Whether the impulse response reaches the tail stage (the hooks are used).
    bool HasTailStage() const { return m_hasTail; }

protected:
    virtual void ScheduleTailWork();
    virtual void AwaitTailWork();
    // One tail step: the last complete T-block of input into the pending tail result.
    void RunTailWork();

private:
    // A segment of the head part, [start, start + partitions x blockSize), convolved a whole
    // block at a time; each result waits in a ring until its output time comes.
    struct DelayedSegment {
        size_t blockSize = 0;
        size_t start = 0;
        FFTConvolver convolver;
        SampleBuffer ring; // a power of two of at least start + blockSize samples
    };

    size_t m_headBlockSize = 0;
    size_t m_tailBlockSize = 0;
    size_t m_irLength = 0;
    bool m_hasTail = false;
    FFTConvolver m_head;
    std::vector<DelayedSegment> m_segments;
    // Input gathered over the current T-block, and the samples seen in all (ring positions).
    SampleBuffer m_tailInput;
    size_t m_tailFill = 0;
    size_t m_time = 0;
    SampleBuffer m_segmentOut;
    // Tail stage: the tail work's input, its pending result and the result in use.
    FFTConvolver m_tail;
    SampleBuffer m_tailWorkInput;
    SampleBuffer m_tailOut;
    SampleBuffer m_tailReady;
};

} // namespace fftconvolver
