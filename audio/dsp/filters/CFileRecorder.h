#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>

#include "audio/dsp/core/CAsyncBlockBuffer.h"
#include "audio/dsp/core/CBaseCoreDSPFilter.h"
#include "audio/dsp/core/CProcessInfo.h"
#include "audio/dsp/core/CWavRecordingWriter.h"
#include "audio/dsp/core/TFilterShell.h"
#include "audio/dsp/filters/CRecorderOutputTexts.h"
#include "framework/core/core/CCharString.h"
#include "framework/core/core/CDirty.h"
#include "framework/core/core/HotPath.h"
#include "framework/core/coreutilities/TDynamicCollection.h"
#include "framework/core/events/TCommand.h"
#include "framework/core/system/CCriticalSection.h"

namespace Vesk::Audio::DSP::Filters {

// Records its input channels to WAV files. "Record" ("Off", "Arm", "On") decides: "On" records
// at once, "Arm" while the transport plays. The audio thread only decides whether a take runs
// and hands blocks to a worker of the default pool, which names, opens, writes and closes the
// files. Every take is a new file "<date time> <name>.wav" inside the recordings folder (the
// construction directory), in the "Directory" sub-folder, the owner's take folder and the
// folder part of "File"; names never climb out of the recordings folder, and an existing file is
// never overwritten (the next free "-n" suffix is taken).
//
// While a take runs, the worker is woken for batches of about half the hand-over (an eighth of a
// second) rather than for every block; take starts and stops, property changes, the latency tail
// and offline processing wake it at once. Silence in a running take is not handed over at all
// while nothing waits before it: the audio thread counts it, and the worker, woken for every
// second of it, writes it ahead of what follows. Audio still buffered when the set-up changes or the
// recorder goes is written before the file closes.
//
// Inside a mixer that counts its blocks (SetBlockClock), a running take's steady silence does not
// keep the sections above awake: the recorder lets such blocks be skipped, and the sections may
// sleep without asking it to run, while it accounts the samples the mixer's count moved on by as
// silence the next time it runs or is asked. Once the silence since the worker's last wake makes
// its batch, the recorder asks for one block, which wakes the worker. The take is written as it
// would be if every block ran.
//
// When the worker falls behind, the audio it could not take is written as silence so the take's
// time line stays true; drops, open and write failures show in "Status". A recorder that is off
// holds no hand-over room: arming it wakes the worker, which gives the room off the audio thread,
// and the few blocks until then are silence at the take's start.
class CFileRecorder : public TFilterShell<CFileRecorder> {
public:
    struct Create {
        int32_t channels = 2;
        Core::CCharString fileName = "Recording";
        // The recordings folder: default of "Directory" and the folder recordings stay in.
        Core::CCharString directory;
        // Characters reserved for the take folder, so that setting it on the audio thread does
        // not allocate.
        int32_t takeFolderRoom = 0;
    };

    explicit CFileRecorder(const Create& create);
    CFileRecorder(const CFileRecorder& other);
    CFileRecorder& operator=(const CFileRecorder&) = delete;
    ~CFileRecorder() override;

    static constexpr CFilterProductRow kProduct{"File Recorder", "1.0"};
    const IProcessInfo& GetProcessInfo() const override { return m_processInfo; }
    // Audio thread: no allocation, no lock. A skipped span is recorded as silence without a run
    // (OnProcessSkipped), so the recorder runs on silence only while a take is wanted (by the
    // block's transport or the last one seen) or its file is open, and when the offline mode
    // changes.
    VESK_HOT_PATH bool NeedsProcessing(const CProcessData& data) const noexcept override;
    // The transport starts a take of the mode that records while playing (its writer's changes
    // wake the owners).
    // With a block count, a take that records at once asks for its worker's wakes too.
    bool MayWakeOnItsOwn() const noexcept override { return m_mode == 1 || (m_blockClock != nullptr && m_mode == 2); }
    // The writer's texts change outside the blocks, but each change raises the owners' publish
    // flag (PublishToOwners), so the sleeping owners need not ask at every sync.
    bool MayPublishOnItsOwn() const noexcept override { return false; }
    void OnSetupChanged(const CProcessSetup& setup, bool changed, double newRate, double oldRate) override;
    void OnReset() override;
    void OnProcessSkipped(int32_t samples) noexcept override;
    void SetInputProperties(const IConstFilterProperties& properties) noexcept override;
    void ProcessAudio(const CProcessData& data) noexcept override;
    // Audio thread: never waits for the worker and allocates nothing.
    bool UpdateOutputData() override;
    const FilterValues::Strings& GetOutputStringsValues() const override { return m_outputStringValues; }
    FilterValues::DirtyFlags& GetOutputStringsDirtyFlags() override { return m_outputStringFlags; }

    // Called by the owner on the audio thread. latencyOffset > 0 skips that many samples at the
    // start of a file and adds as many at its end; < 0 pads that much silence at the start.
    // positionOffset is added to the transport position to form the time reference.
    void SetRecordingOffsets(int32_t latencyOffset, int32_t positionOffset);
    // The latency offset set last. Audio thread (or one that holds the blocks off).
    int32_t GetLatencyOffset() const { return m_latencyOffset; }
    void SetTakeFolder(const char* text);
    // The owner's count of the samples of the blocks it finished (read on the audio thread and
    // the threads the owner runs its blocks on; it moves only between blocks), or nullptr: every
    // block of a running take then runs. Set-up only, before processing; a copy has none.
    void SetBlockClock(const std::atomic<int64_t>* clock) noexcept { m_blockClock = clock; }
    // The clock's owner goes (or stops counting): the steady silence skipped until now is counted
    // into the take, and from now on the recorder runs every block it is given.
    // Not while a block runs (set-up time, or the owner's destructor).
    void DetachBlockClock() noexcept;
    // The current local time as "%Y-%m-%d %H-%M-%S" (19 characters).
    static void FormatRecordingTimestamp(Core::CCharString& text);

    // The folder every recording stays in.
    const char* GetRecordingsFolder() const { return m_recordingsFolder.GetString(); }
    // Inspection (tests): the folder path and file name a take would use now, without the time
    // stamp; false when "Directory" was refused.
    bool ComposeTakePath(const char* directory, const char* file, Core::CCharString& folder, Core::CCharString& name) const;
    // True while a take's file is open (any thread).
    bool IsFileOpen() const { return m_fileOpen.load(std::memory_order_acquire); }
    // Holds the recorder off whatever "Record" says (the take ends and its file closes), or lets
    // it record again (a new take); letting it go also clears a write failure. Any thread: no
    // lock, no allocation.
    void SetHeld(bool held) noexcept;
    [[nodiscard]] bool IsHeld() const noexcept { return m_held.load(std::memory_order_acquire); }
    // The error number of the write that failed and ended the last take (ENOSPC: the disk is
    // full), 0 for none; such a failure holds the recorder off until SetHeld(false). The path of
    // that take's file is GetFailedPath, valid once the error is not 0. Any thread.
    [[nodiscard]] int GetWriteFailure() const noexcept { return m_writeFailure.load(std::memory_order_acquire); }
    [[nodiscard]] std::string GetFailedPath() const;
    // Told each time a take's file opens or closes and when a write fails (IsFileOpen and
    // GetWriteFailure moved), on the thread that moved them (the worker's mostly): it must neither
    // block nor allocate. nullptr for none. Any thread.
    using StateNotice = void (*)() noexcept;
    void SetStateNotice(StateNotice notice) noexcept { m_stateNotice.store(notice, std::memory_order_release); }

    // Whether a block of samples would find room in the hand-over beside what the worker has not
    // taken yet (else that audio is dropped). Any thread (takes the hand-over lock).
    bool HasHandOverRoomFor(int32_t samples) { return m_buffer.HasRoomFor(samples); }

protected:
    // The worker task's body (tests wrap it to hold the worker back).
    virtual void WorkerCommand();
    // Stops the worker task (waiting for a run in progress); the next set-up starts a new one.
    void ReleaseWorker() { m_buffer.ReleaseWorkerTask(); }
    // The lock the worker sets the output texts under (tests hold it as the worker would).
    System::CCriticalSection& GetResultsLock() { return m_buffer.GetResultsLock(); }

private:
    using DirtyFlags = CoreUtilities::TDynamicCollection<Core::CDirty, Core::IDirty>;

    void InitInfos(const Create& create);
    static bool IsWanted(int mode, bool playing) { return mode == 2 || (mode == 1 && playing); }
    // "Record" as the audio thread applies it: off while held or failed (as last seen).
    [[nodiscard]] int AppliedMode() const noexcept { return m_heldSeen ? 0 : m_mode; }
    // Audio thread: takes the hold into account from this block on.
    void SeeHold() noexcept;
    // Audio thread: a block that changes nothing the worker shares (no take wanted, none ending,
    // no file open, no property change, the worker's copies of the transport and the hold up to
    // date), so the block needs neither the buffer lock nor the worker.
    [[nodiscard]] bool IsIdleBlock(const CProcessData& data, bool wasRecording) const noexcept;
    // Under the buffer lock: the audio buffered so far belongs before the new take.
    void MarkTakeStartLocked(int64_t startPosition);
    // Under the buffer lock: the audio buffered so far belongs to the take, what follows only to
    // its latency tail.
    void MarkTakeStopLocked();
    // Under the buffer lock: pushes the block, counting the audio the buffer drops.
    bool PushLocked(const CProcessData& data);
    // Under the buffer lock: counts a block of a running take that is silent (every byte of it
    // zero) while nothing is buffered, instead of pushing it; false when the block is pushed.
    bool CountSilenceLocked(const CProcessData& data);
    // The block count's samples before the current block (0 without a count).
    [[nodiscard]] int64_t BlockClock() const noexcept
    {
        return m_blockClock != nullptr ? m_blockClock->load(std::memory_order_relaxed) : 0;
    }
    // Whether the block may be skipped: the take runs steadily on silence, the block changes
    // nothing of it, and the silence since the worker's last wake does not make its batch yet.
    VESK_HOT_PATH [[nodiscard]] bool SkipsSteadySilence(const CProcessData& data) const noexcept;
    // Audio thread: the samples the block count moved on by since the recorder last ran or was
    // skipped, each block of them skipped while the take ran steadily on silence, counted as
    // that silence.
    void CatchUpSkippedSilence() noexcept;
    // Audio thread: the take's time is accounted up to the end of the current block.
    void NoteBlockAccounted(int32_t samples, bool steadySilence) noexcept;
    void AccountDropLocked(int64_t samples);
    // Under the buffer lock: a block the hand-over refused while it had no room yet.
    void AccountRefusedLocked(int64_t samples);
    void Wake();
    // Set-up only (no worker running): the audio buffered for an open take goes into its file.
    void DrainOpenTake();
    // What the worker takes over from the audio thread with one block.
    struct CWorkerHandOver {
        bool hasStart = false;
        bool keepStart = false;
        int32_t startOffset = 0;
        int64_t startPosition = 0;
        int64_t leadDropped = 0;
        int64_t dropped = 0;
        bool hasStop = false;
        int32_t stopOffset = 0;
        bool playing = false;
        bool held = false;
        // Silence of the open take ahead of everything else handed over.
        int64_t silence = 0;
    };
    // The worker's steps for one block, in this order.
    void RunWorkerBody();
    CWorkerHandOver TakeWorkerHandOver();
    void ApplyWorkerProperties();
    // Ends a still open take at a new take's start; answers the first sample of the new take
    // and the silence (dropped samples) that leads it.
    int32_t BeginTake(const CWorkerHandOver& h, const IAudioStreamVector* streams, int32_t n, int64_t& lead);
    void WriteDroppedLead(int64_t lead);
    void WriteOpenTake(const CWorkerHandOver& h, const IAudioStreamVector* streams, int32_t first, int32_t n, bool wanted);
    void OpenTake();
    void CloseTake();
    // The file opened or closed, or a write failed: whoever watches hears of it.
    void TellStateChange() const noexcept;
    void WriteTake(const IAudioStreamVector* streams, int32_t first, int32_t n);
    // A write failed: the take ends there and the recorder holds off until it is let go.
    void EndTakeOnWriteFailure();
    // Off the audio thread: the output texts get their room (see CRecorderOutputTexts).
    void MakeOutputTextsRoom();
    void SetStatus(const char* text);
    const char* WorkerString(int index) const;

    CProcessInfo m_processInfo;
    int m_mode = 0;
    std::atomic<bool> m_held{false};
    std::atomic<int> m_writeFailure{0};
    // The audio thread's view of the hold (and a failure), and the worker's copy.
    bool m_heldSeen = false;
    bool m_workerHeld = false;
    bool m_playing = false;
    int32_t m_latencyOffset = 0;
    int32_t m_positionOffset = 0;
    bool m_offline = false;
    // Song position of the next block (from the last transport), -1 when unknown.
    int64_t m_nextBlockPosition = -1;
    // Audio thread, with a block count: the count's position the take's time is accounted up
    // to, whether the last block accounted was counted as steady silence, and the silence
    // counted since the worker was last woken.
    const std::atomic<int64_t>* m_blockClock = nullptr;
    int64_t m_accountedTo = 0;
    bool m_steadySilence = false;
    int64_t m_silenceSinceWake = 0;
    // A take started between blocks before any transport was seen: the next block's transport
    // gives its time reference.
    bool m_startNeedsPosition = false;
    CAsyncBlockBuffer m_buffer;
    // Buffered samples that make a batch for the worker (0: every block is one), and counted
    // silence that does.
    int32_t m_batchSamples = 0;
    int64_t m_silenceBatchSamples = 0;
    Core::TCommand<CFileRecorder> m_command{this, &CFileRecorder::WorkerCommand};
    System::CCriticalSection m_takeFolderLock;
    Core::CCharString m_takeFolder;
    Audio::CWavRecordingWriter m_writer;
    Core::CCharString m_recordingsFolder;

    // Shared under the buffer lock.
    bool m_workerPlaying = false;
    bool m_takeStartPending = false;
    int32_t m_takeStartOffset = 0;
    int64_t m_takeStartPosition = -1;
    int64_t m_droppedSamples = 0;  // before the take start (or since the last pop)
    int64_t m_takeLeadDropped = 0; // after the take start
    int64_t m_silentLead = 0;      // counted silence of the open take, before the buffered audio
    bool m_takeStopPending = false;
    int32_t m_takeStopOffset = 0; // buffered samples that belong to the take before its stop
    int32_t m_workerLatencyOffset = 0;
    int32_t m_latencyForWorker = 0; // worker's copy for the next open

    // Worker side (and set-up while no worker runs), serialised by the body lock.
    std::mutex m_bodyLock;
    int m_workerMode = 0;
    double m_workerRate = 0.0;
    int64_t m_startPosition = -1;
    int64_t m_takeDrops = 0;
    Core::CCharString m_openedPath;
    std::atomic<bool> m_fileOpen{false};
    std::atomic<StateNotice> m_stateNotice{nullptr};
    mutable std::mutex m_failedPathLock;
    std::string m_failedPath;

    // Shared under the buffer's results lock.
    Core::CCharString m_filePathText;
    Core::CCharString m_statusText;
    bool m_outputStringsChanged = true;

    // Copied from the two texts above on the audio thread; its room is made with the first text.
    CRecorderOutputTexts m_outputStringValues;
    DirtyFlags m_outputStringFlags{2};
};

} // namespace Vesk::Audio::DSP::Filters
