#pragma once

#include <array>
#include <atomic>
#include <cstdint>

#include "audio/dsp/core/CAsyncBlockBuffer.h"
#include "audio/dsp/core/CBaseCoreDSPFilter.h"
#include "audio/dsp/core/CParamsValues.h"
#include "audio/dsp/core/CProcessInfo.h"
#include "audio/dsp/core/TChannelWorkArrays.h"
#include "audio/dsp/core/TFilterShell.h"
#include "audio/files/CAudioDataCurve.h"
#include "framework/core/core/CDirty.h"
#include "framework/core/events/TCommand.h"
#include "framework/core/system/CWaitableEvent.h"
#include "product/effects/CLoadedAudio.h"

namespace Vesk::Audio::DSP::Filters {

// The "Audio Player" effect: plays the file named by the "File Path" string into the slot's
// channels, mixed with the input, under user control (toggle, restart from a position, loop) or
// locked to the host transport. Threads:
// - the audio thread runs ProcessAudio, UpdateOutputParams and UpdateOutputData, and takes
//   each loaded file over under the hand-over lock, which both sides hold only for pointer
//   copies;
// - SetInputProperties and SetBypassed may run on another thread: they only leave requests
//   (atomics) that the audio thread takes over between blocks;
// - LoadFile runs on a background pool worker: it decodes, reads the title tag, builds the
//   resampler and deletes whatever either side let go of.
// Offline, a load completes before SetInputProperties returns, or after kOfflineLoadWaitMs at
// most, so a render never hangs on a pool that no longer runs.
class CAudioPlayer : public TFilterShell<CAudioPlayer> {
public:
    // The per-frame sample array holds this many channels; a set-up with more is refused.
    static constexpr int32_t kMaxChannels = CLoadedAudio::kMaxChannels;
    static constexpr int32_t kOfflineLoadWaitMs = 10000;

    enum Param { kTrim, kMix, kTogglePlay, kSync, kLoop, kPlayFrom, kRestartTrigger, kParamsCount };
    enum SyncMode { kSyncNo, kSyncPlayback, kSyncPlayAndPosition };
    enum Status { kNoAudio, kLoading, kPaused, kPlaying };

    explicit CAudioPlayer(int32_t channels);
    CAudioPlayer(const CAudioPlayer& other);
    CAudioPlayer& operator=(const CAudioPlayer&) = delete;
    ~CAudioPlayer() override;

    // The player has a product code of its own.
    static constexpr CFilterProductRow kProduct{"Audio Player", "1.0", "", 12};
    // Any thread (one at a time): applies the params and starts loading a changed "File Path".
    void SetInputProperties(const IConstFilterProperties& properties) noexcept override;
    const IProcessInfo& GetProcessInfo() const override { return m_processInfo; }
    // Any thread.
    void SetBypassed(bool bypassed) override;
    // Audio thread: no allocation, no lock beyond the hand-over.
    bool UpdateOutputParams() override;
    // Audio thread: no allocation, no lock.
    bool UpdateOutputData() override;
    // The file is read and described on a worker.
    bool MayPublishOnItsOwn() const noexcept override { return true; }
    const FilterValues::Params& GetPrivateOutputParamsValues() const override { return m_outputValues; }
    const FilterValues::Strings& GetOutputStringsValues() const override { return m_infoText; }
    FilterValues::DirtyFlags& GetOutputStringsDirtyFlags() override { return m_stringFlags; }
    const FilterValues::Curves& GetOutputCurvesValues() const override { return m_curveValues; }
    FilterValues::DirtyFlags& GetOutputCurvesDirtyFlags() override { return m_curveFlags; }

    // Set-up only (not while processing).
    void OnSetupChanged(const CProcessSetup& setup, bool changed, double newRate, double oldRate) override;
    void OnReset() override {}
    // Audio thread: no allocation, no lock beyond the hand-over.
    void ProcessAudio(const CProcessData& data) noexcept override;
    bool IsGenerating() const override { return true; }

    // Worker: loads the file a changed "File Path" names and hands it over.
    void LoadFile();
    // Audio thread: takes a newly loaded file over, if any.
    void TakeLoadedAudio() noexcept;

    // The pool that runs the loads (the background pool when null). Once the pool is gone, loads
    // run only offline, on the thread that applies the path.
    // Set-up only (not while processing).
    void SetWorkerPool(System::CWorkerThreadsPool* pool) { m_pool = pool; }
    // The hand-over lock, for tests that hold a load back.
    System::CCriticalSection& GetHandOverLock() { return m_buffer.GetResultsLock(); }

    // Audio thread (or a test between blocks).
    int64_t GetPosition() const { return m_position; }
    int64_t GetLength() const { return m_audio != nullptr ? m_audio->length : 0; }
    bool IsPlaying() const { return m_playing; }
    bool IsSetupRefused() const { return m_setupRefused; }
    // Any thread: the worker's finished load runs.
    uint64_t GetLoadsDone() const { return m_loadsDone.load(); }

private:
    // The published one-value vectors of the output string and curve.
    class CInfoText : public Containers::IConstValueVector<const char*> {
    public:
        int GetCount() const override { return 1; }
        const char* GetAt(int) const override { return m_text.data(); }
        // Copies at most the room's worth, never allocating.
        void Set(const char* text) noexcept;

    private:
        std::array<char, CLoadedAudio::kNameRoom> m_text{};
    };
    class CCurveValue : public Containers::IConstValueVector<const Math::IFunction*> {
    public:
        explicit CCurveValue(const Math::IFunction* function) : m_function(function) {}
        int GetCount() const override { return 1; }
        const Math::IFunction* GetAt(int) const override { return m_function; }

    private:
        const Math::IFunction* m_function;
    };
    using DirtyFlags = CoreUtilities::TDynamicCollection<Core::CDirty, Core::IDirty>;

    void InitInfos();
    void ApplyParams(const Containers::IConstValueVector<double>& values, const Containers::IConstVector<Core::IDirty>& flags);
    void StartLoading();
    bool WaitForOfflineLoad(uint64_t startedBefore);
    // The requests left by SetInputProperties and SetBypassed, taken over on the audio thread.
    void ApplyRequests() noexcept;
    void FollowTransport(const ITransportInfo& transport) noexcept;
    void ProcessFrames(const CProcessData& data) noexcept;
    void ProcessFrame(double* frame) noexcept;
    // The file's frame at position into the player samples; returns the frames it used.
    int64_t ReadPlayerSamples(int64_t position) noexcept;
    void AdvancePosition(int64_t advance) noexcept;
    void SetRampSteps(const IConstFilterPropertiesVariations& variations, int orders) noexcept;
    void StartWorker();
    System::CWorkerThreadsPool* WorkerPool() const;
    void DropAllAudio();
    // Worker side.
    CLoadedAudio* BuildRecord(const char* storedPath) const;
    void HandOver(CLoadedAudio* record);
    static void DeleteRecord(void* record);

    CProcessInfo m_processInfo;
    TChannelWorkArrays<double> m_work;
    CAsyncBlockBuffer m_buffer;
    Core::TCommand<CAudioPlayer> m_command;
    System::CWorkerThreadsPool* m_pool = nullptr;
    CParamsValues m_outputValues{2};
    CInfoText m_infoText;
    Audio::CAudioDataCurve m_waveform;
    CCurveValue m_curveValues{&m_waveform};
    DirtyFlags m_stringFlags{1};
    DirtyFlags m_curveFlags{1};

    // Audio side: the playing file, its play head and the processing values.
    CLoadedAudio* m_audio = nullptr;
    int64_t m_position = 0;
    bool m_playing = false;
    bool m_synced = false;
    int64_t m_lastTransportPosition = -1;
    int32_t m_blockSize = 0;
    int32_t m_activeChannels = 0;
    bool m_blockLoading = false;
    bool m_setupRefused = false;
    uint32_t m_togglesSeen = 0;
    // Ramp sets: [0] the current (trim gain, mix), [k] the per-sample steps of order k.
    double m_ramp[3][2] = {{1.0, 1.0}, {1.0, 0.0}, {1.0, 0.0}};
    std::array<double, kMaxChannels> m_playerSamples{};

    // Worker side, under the hand-over lock (the buffer's results lock).
    CLoadedAudio* m_pending = nullptr;
    bool m_newData = false;

    // Setter side.
    bool m_triggerKnown = false;
    double m_previousTrigger = 0.0;

    // Requests and flags shared between the setter, the audio thread and the worker.
    std::atomic<double> m_trimGain{1.0};
    std::atomic<double> m_mix{1.0};
    std::atomic<bool> m_loop{false};
    std::atomic<int32_t> m_syncMode{kSyncNo};
    std::atomic<bool> m_syncReset{false};
    std::atomic<double> m_restartFraction{-1.0};
    std::atomic<uint32_t> m_toggles{0};
    std::atomic<int32_t> m_bypassRequest{-1};
    std::atomic<bool> m_loading{false};
    std::atomic<bool> m_infoChanged{false};
    std::atomic<bool> m_offlineSetting{false};
    std::atomic<uint64_t> m_loadsStarted{0};
    std::atomic<uint64_t> m_loadsDone{0};
    System::CWaitableEvent m_loadDone{false};
};

} // namespace Vesk::Audio::DSP::Filters
