#pragma once

// zita-convolver as the reference of the convolver benchmarks: one partitioned convolution per
// channel with its own partition levels and threads, in the library's fastest options here
// (measured FFT plans and vector mode). Process waits for every late partition (sync mode, the
// whole work, as ours does) or, as a realtime caller runs it, not (asynchronous mode). Its teardown is bounded: when its level
// threads have not stopped within kStopWait, the instance is left alive (its destructor would
// wait for them for ever) so that the benchmark program still ends.
#include <algorithm>
#include <chrono>
#include <memory>
#include <sched.h>
#include <thread>
#include <vector>
#include <zita-convolver.h>

namespace BenchSupport {

class CZitaConvolverReference {
public:
    static constexpr std::chrono::seconds kStopWait{5};

    // irs: one impulse response of length samples per channel.
    CZitaConvolverReference(const std::vector<float>* irs, int channels, int length, int block)
        : m_conv(std::make_unique<Convproc>()), m_channels(channels), m_block(block)
    {
        m_conv->set_options(Convproc::OPT_FFTW_MEASURE | Convproc::OPT_VECTOR_MODE);
        m_conv->configure(channels, channels, length, block, Convproc::MINPART, Convproc::MAXPART, 0.0f);
        for (int c = 0; c < channels; ++c)
            m_conv->impdata_create(c, c, 1, const_cast<float*>(irs[c].data()), 0, length);
        m_conv->start_process(0, SCHED_OTHER);
    }
    CZitaConvolverReference(const CZitaConvolverReference&) = delete;
    CZitaConvolverReference& operator=(const CZitaConvolverReference&) = delete;

    ~CZitaConvolverReference()
    {
        m_conv->stop_process();
        const auto deadline = std::chrono::steady_clock::now() + kStopWait;
        while (!m_conv->check_stop() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (m_conv->check_stop()) {
            m_conv->cleanup();
            return; // the instance goes with the pointer
        }
        // Threads still running: never destroy it, so the program can end.
        (void)m_conv.release();
    }

    // One block per channel in, through the convolution; Output then holds the result. wait:
    // sync mode; otherwise a late partition is left out, as the library does for realtime callers.
    void Process(const float* const* inputs, bool wait = true)
    {
        for (int c = 0; c < m_channels; ++c)
            std::copy_n(inputs[c], m_block, m_conv->inpdata(c));
        m_conv->process(wait);
    }
    const float* Output(int channel) { return m_conv->outdata(channel); }

private:
    std::unique_ptr<Convproc> m_conv;
    int m_channels;
    int m_block;
};

} // namespace BenchSupport
