#include "audio/dsp/filters/CFileRecorder.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "audio/dsp/core/CEmptyStreams.h"
#include "audio/dsp/core/CFilterProductInfo.h"
#include "audio/dsp/core/FilterMakerInfo.h"
#include "framework/core/system/Paths.h"
#include "framework/core/system/StandardFolders.h"
#include "framework/datamodel/objects/CEnumToText.h"

namespace Vesk::Audio::DSP::Filters {

namespace {

using DataModel::Objects::CParamInfo;
using DataModel::Objects::CStringInfo;

constexpr int kMaxSuffix = 999999998;

const CBaseCoreDSPFilter::ParamInfos& RecordParamInfos()
{
    static const CBaseCoreDSPFilter::ParamInfos infos = [] {
        CBaseCoreDSPFilter::ParamInfos list;
        auto& items = list.GetVector();
        items.SetCount(1, true);
        items[0] = CParamInfo(DataModel::Objects::kParamInteger, "Record", nullptr, nullptr,
                              new DataModel::Objects::CEnumToText("Off;Arm;On", 0), 0.0, 2.0, 0.0);
        return list;
    }();
    return infos;
}

const CBaseCoreDSPFilter::StringInfos& OutputStringInfos()
{
    static const CBaseCoreDSPFilter::StringInfos infos = [] {
        CBaseCoreDSPFilter::StringInfos list;
        auto& items = list.GetVector();
        items.SetCount(2, true);
        items[0] = CStringInfo("File Path");
        items[1] = CStringInfo("Status");
        return list;
    }();
    return infos;
}

int RoundHalfAway(double value)
{
    if (!(value == value))
        return 0;
    const double r = value < 0.0 ? value - 0.5 : value + 0.5;
    if (r >= 2147483647.0)
        return 2147483647;
    if (r <= -2147483648.0)
        return -2147483647 - 1;
    return static_cast<int>(r);
}

// One folder or file name: characters that would change the path's meaning become '_'.
std::string SanitizeComponent(const std::string& part)
{
    std::string out = part;
    for (char& c : out)
        if (c == '/' || c == '\\' || c == ':' || static_cast<unsigned char>(c) < 0x20)
            c = '_';
    return out;
}

// Splits a relative path at '/' and '\'; empty and "." parts go. False when a part is "..".
bool SplitRelative(const std::string& text, std::vector<std::string>& parts)
{
    parts.clear();
    std::string current;
    const auto flush = [&]() {
        if (current == "..")
            return false;
        if (!current.empty() && current != ".")
            parts.push_back(SanitizeComponent(current));
        current.clear();
        return true;
    };
    for (char c : text) {
        if (c == '/' || c == '\\') {
            if (!flush())
                return false;
        } else {
            current.push_back(c);
        }
    }
    return flush();
}

std::string StripTrailingSlashes(std::string path)
{
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

void ReleaseDefault(char* text)
{
    delete[] text;
}

} // namespace

CFileRecorder::CFileRecorder(const Create& create) : m_processInfo(CProcessInfo::CreateForInputs(create.channels))
{
    // A recorder has no latency, ever (its offsets only place what it writes).
    DeclareSetUpOnlyLatency();
    InitInfos(create);
    m_takeFolder.Reserve(std::max(0, create.takeFolderRoom));
    Core::CCharString root = create.directory;
    if (root.IsEmpty()) {
        // Without a folder from the owner, recordings go to Documents/Recordings.
        char* documents = nullptr;
        System::GetDocumentsFolder(&documents);
        std::unique_ptr<char[], void (*)(char*)> holder(documents, ReleaseDefault);
        root.SetString(documents ? documents : ".");
        System::AppendPathComponent(root, "Recordings");
    }
    System::NormalizePath(root);
    m_recordingsFolder.SetString(StripTrailingSlashes(root.GetString()).c_str());
}

CFileRecorder::CFileRecorder(const CFileRecorder& other)
    : IFilter(other), TFilterShell(other), m_processInfo(other.m_processInfo), m_latencyOffset(other.m_latencyOffset),
      m_positionOffset(other.m_positionOffset), m_recordingsFolder(other.m_recordingsFolder),
      m_outputStringValues(other.m_outputStringValues)
{
    {
        std::lock_guard<System::CCriticalSection> guard(const_cast<CFileRecorder&>(other).m_takeFolderLock);
        m_takeFolder.Reserve(other.m_takeFolder.GetMaxLength());
        m_takeFolder.SetString(other.m_takeFolder.GetString(), false);
    }
    for (int i = 0; i < 2; ++i)
        if (const_cast<CFileRecorder&>(other).m_outputStringFlags.GetAt(i).IsDirty())
            m_outputStringFlags.GetAt(i).SetDirty();
}

CFileRecorder::~CFileRecorder()
{
    // The worker goes first: it is the only user of the writer.
    m_buffer.ReleaseWorkerTask();
    DrainOpenTake();
    std::lock_guard<std::mutex> guard(m_bodyLock);
    m_writer.Close();
}

void CFileRecorder::InitInfos(const Create& create)
{
    ShareInputParamInfos(RecordParamInfos());
    auto& strings = m_inputStrings.GetVector();
    strings.SetCount(2, true);
    strings[0] = CStringInfo("Directory", nullptr, create.directory.GetString());
    strings[1] = CStringInfo("File", nullptr, create.fileName.GetString());
    AssignStringInfos(m_outputStrings, OutputStringInfos());
}

void CFileRecorder::FormatRecordingTimestamp(Core::CCharString& text)
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buffer[64];
    const size_t length = std::strftime(buffer, sizeof buffer, "%Y-%m-%d %H-%M-%S", &local);
    buffer[length] = '\0';
    text.SetString(buffer, false);
}

void CFileRecorder::SetRecordingOffsets(int32_t latencyOffset, int32_t positionOffset)
{
    m_latencyOffset = latencyOffset;
    m_positionOffset = positionOffset;
}

void CFileRecorder::SetTakeFolder(const char* text)
{
    std::lock_guard<System::CCriticalSection> guard(m_takeFolderLock);
    m_takeFolder.SetString(text ? text : "", false);
}

void CFileRecorder::OnSetupChanged(const CProcessSetup& setup, bool changed, double newRate, double)
{
    // The silence skipped so far belongs to the take the set-up may close.
    CatchUpSkippedSilence();
    m_steadySilence = false;
    if (changed) {
        m_buffer.ReleaseWorkerTask();
        DrainOpenTake();
        std::lock_guard<std::mutex> body(m_bodyLock);
        m_offline = setup.offline;
        int32_t blocksKept = 8;
        if (setup.maxBlockSize >= 0) {
            const double perQuarterSecond = setup.maxBlockSize > 0 ? newRate / (4.0 * setup.maxBlockSize) + 0.5 : 0.0;
            const int32_t k = perQuarterSecond >= 2147483647.0 ? 2147483647 : static_cast<int32_t>(perQuarterSecond);
            blocksKept = k >= 9 ? k : 8;
        }
        const int32_t inputs = GetCurrentIOConfiguration().GetInputs().GetCount();
        // A recorder that is off gets its hand-over's room only when it is armed (its worker
        // gives it, see RunWorkerBody); offline, where the worker runs on the audio thread, and
        // while armed it gets it now.
        if (setup.offline || m_mode != 0)
            m_buffer.SetupAsyncBlockBuffer(inputs, setup.maxBlockSize, blocksKept);
        else
            m_buffer.PlanAsyncBlockBuffer(inputs, setup.maxBlockSize, blocksKept);
        m_batchSamples = setup.maxBlockSize > 0 ? setup.maxBlockSize * (blocksKept / 2) : 0;
        // Silence wakes the worker once a second, as often as the writer announces its sizes: a
        // take whose program is killed still reads up to its last second.
        m_silenceBatchSamples = std::max<int64_t>(m_batchSamples, static_cast<int64_t>(newRate));
        m_buffer.InitAsyncProperties(*this);
        if (m_writer.IsOpen())
            CloseTake();
        m_writer.SetFormat(inputs, setup.maxBlockSize, newRate);
        m_workerRate = newRate;
        // Offline the worker runs on the audio thread: the output texts get their room now.
        if (setup.offline)
            MakeOutputTextsRoom();
        m_playing = false;
        std::lock_guard<System::CCriticalSection> guard(m_buffer.GetLock());
        m_workerPlaying = false;
        m_takeStartPending = false;
        m_takeStopPending = false;
        m_startNeedsPosition = false;
        m_droppedSamples = 0;
        m_takeLeadDropped = 0;
        m_silentLead = 0;
        m_fileOpen = false;
    } else {
        if (!m_offline && setup.offline) {
            m_buffer.ReleaseWorkerTask();
            MakeOutputTextsRoom();
        }
        m_offline = setup.offline;
    }
    if (!m_buffer.HasWorkerTask())
        m_buffer.StartWorkerTask(m_command);
}

void CFileRecorder::OnReset()
{
    CatchUpSkippedSilence();
    m_steadySilence = false;
    // Audio still waiting for the worker is dropped, but its span stays in the take as silence.
    std::lock_guard<System::CCriticalSection> guard(m_buffer.GetLock());
    const int64_t buffered = m_buffer.GetAudioBlock().samplesCount;
    if (buffered > 0) {
        AccountDropLocked(buffered);
        m_buffer.ResetAsyncBlockBuffer();
    }
}

bool CFileRecorder::NeedsProcessing(const CProcessData& data) const noexcept
{
    if (SkipsSteadySilence(data))
        return false;
    const bool playing = data.transport != nullptr && data.transport->IsPlaying();
    const bool held = m_held.load(std::memory_order_relaxed) || m_writeFailure.load(std::memory_order_relaxed) != 0;
    if (IsWanted(AppliedMode(), m_playing) || (!held && IsWanted(m_mode, playing)) || held != m_heldSeen ||
        data.offline != m_offline || m_fileOpen.load(std::memory_order_acquire))
        return true;
    return TFilterShell<CFileRecorder>::NeedsProcessing(data);
}

bool CFileRecorder::SkipsSteadySilence(const CProcessData& data) const noexcept
{
    if (m_blockClock == nullptr || !m_steadySilence || m_offline || data.offline || data.variations != nullptr)
        return false;
    const bool playing = data.transport != nullptr ? data.transport->IsPlaying() : m_playing;
    const bool held = m_held.load(std::memory_order_relaxed) || m_writeFailure.load(std::memory_order_relaxed) != 0;
    if (playing != m_playing || held != m_heldSeen || !IsWanted(AppliedMode(), m_playing) ||
        !m_fileOpen.load(std::memory_order_acquire))
        return false;
    const int64_t uncounted = BlockClock() + data.samplesCount - m_accountedTo;
    return m_silenceSinceWake + uncounted < m_silenceBatchSamples;
}

void CFileRecorder::CatchUpSkippedSilence() noexcept
{
    if (m_blockClock == nullptr)
        return;
    const int64_t now = BlockClock();
    const int64_t skipped = now - m_accountedTo;
    m_accountedTo = now;
    if (skipped <= 0 || !m_steadySilence)
        return;
    {
        std::lock_guard<System::CCriticalSection> guard(m_buffer.GetLock());
        m_silentLead += skipped;
    }
    m_silenceSinceWake += skipped;
    // As for any skipped span: the transport moved on unseen.
    if (m_playing)
        m_nextBlockPosition = -1;
}

void CFileRecorder::DetachBlockClock() noexcept
{
    CatchUpSkippedSilence();
    m_steadySilence = false;
    m_blockClock = nullptr;
}

void CFileRecorder::NoteBlockAccounted(int32_t samples, bool steadySilence) noexcept
{
    if (m_blockClock == nullptr)
        return;
    m_accountedTo = BlockClock() + std::max(samples, 0);
    m_steadySilence = steadySilence;
}

void CFileRecorder::OnProcessSkipped(int32_t samples) noexcept
{
    CatchUpSkippedSilence();
    if (m_steadySilence && samples > 0) {
        // Skipped as steady silence (SkipsSteadySilence): counted as a silent block would be.
        {
            std::lock_guard<System::CCriticalSection> guard(m_buffer.GetLock());
            m_silentLead += samples;
        }
        m_silenceSinceWake += samples;
        if (m_playing)
            m_nextBlockPosition = -1;
        NoteBlockAccounted(samples, true);
        if (m_silenceSinceWake >= m_silenceBatchSamples)
            Wake();
        return;
    }
    NoteBlockAccounted(samples, false);
    // A transport that moved on while the recorder was skipped leaves no position to start from:
    // a take started now takes the next run's.
    if (m_playing)
        m_nextBlockPosition = -1;
    if (samples <= 0 || !(IsWanted(AppliedMode(), m_playing) || m_fileOpen.load(std::memory_order_acquire)))
        return;
    // The skipped span is recorded as silence, in chunks no longer than a block so that the
    // hand-over never grows on the audio thread.
    const int32_t chunk = m_maxBlockSize > 0 ? m_maxBlockSize : samples;
    bool changed = false;
    {
        std::lock_guard<System::CCriticalSection> guard(m_buffer.GetLock());
        CEmptyStreams silence(GetCurrentIOConfiguration().GetInputs().GetCount(), 0);
        CProcessData data;
        data.inputs = &silence;
        for (int32_t done = 0; done < samples;) {
            const int32_t n = std::min(chunk, samples - done);
            silence.SetSamplesCount(n);
            data.samplesCount = n;
            changed = PushLocked(data) || changed;
            done += n;
        }
    }
    if (changed)
        Wake();
}

void CFileRecorder::SetInputProperties(const IConstFilterProperties& properties) noexcept
{
    // What was skipped came before the change; the next block runs.
    CatchUpSkippedSilence();
    m_steadySilence = false;
    const bool wasRecording = IsWanted(AppliedMode(), m_playing);
    const auto& values = properties.GetParamsValues();
    if (values.GetCount() > 0)
        m_mode = RoundHalfAway(values.GetAt(0));
    const bool wanted = IsWanted(AppliedMode(), m_playing);
    if (wasRecording != wanted) {
        std::lock_guard<System::CCriticalSection> guard(m_buffer.GetLock());
        if (wanted) {
            // Started between blocks: the take begins with the next block.
            int64_t position = -1;
            if (m_nextBlockPosition >= 0)
                position = std::max<int64_t>(0, m_nextBlockPosition + m_positionOffset + m_latencyOffset);
            m_startNeedsPosition = m_nextBlockPosition < 0;
            m_workerLatencyOffset = m_latencyOffset;
            MarkTakeStartLocked(position);
        } else {
            MarkTakeStopLocked();
        }
    }
    if (!m_buffer.UpdateAsyncProperties(properties))
        return;
    Wake();
}

void CFileRecorder::ProcessAudio(const CProcessData& data) noexcept
{
    if (data.offline != m_offline) {
        m_offline = data.offline;
        if (m_offline) {
            m_buffer.ReleaseWorkerTask();
            m_buffer.StartWorkerTask(m_command);
        }
    }
    CatchUpSkippedSilence();
    if (data.inputs == nullptr) {
        NoteBlockAccounted(data.samplesCount, false);
        return;
    }
    const int oldMode = AppliedMode();
    const bool wasRecording = IsWanted(oldMode, m_playing);
    if (data.transport)
        m_playing = data.transport->IsPlaying();
    SeeHold();
    if (IsIdleBlock(data, wasRecording)) {
        m_nextBlockPosition = data.transport ? data.transport->GetSamplePosition() + data.samplesCount : -1;
        return;
    }
    bool changed = false;
    bool counted = false;
    {
        std::lock_guard<System::CCriticalSection> guard(m_buffer.GetLock());
        m_workerPlaying = m_playing;
        m_workerHeld = m_heldSeen;
        if (data.variations) {
            const IConstFilterProperties& start = data.variations->GetStartProperties();
            const IConstFilterProperties& end = data.variations->GetEndProperties();
            if (start.GetParamsValues().GetCount() > 0)
                m_mode = RoundHalfAway(start.GetParamsValues().GetAt(0));
            if (end.GetParamsValues().GetCount() > 0)
                m_mode = RoundHalfAway(end.GetParamsValues().GetAt(0));
            const bool fromStart = m_buffer.UpdateAsyncProperties(start);
            const bool fromEnd = m_buffer.UpdateAsyncProperties(end);
            changed = fromStart || fromEnd;
        }
        const int64_t position =
            data.transport ? std::max<int64_t>(0, data.transport->GetSamplePosition() + m_positionOffset + m_latencyOffset) : -1;
        if (m_startNeedsPosition) {
            if (m_takeStartPending)
                m_takeStartPosition = position;
            m_startNeedsPosition = false;
        }
        const bool wanted = IsWanted(AppliedMode(), m_playing);
        const bool started = wanted && !wasRecording;
        if (started) {
            m_workerLatencyOffset = m_latencyOffset;
            MarkTakeStartLocked(position);
        }
        // A transport that stopped ends the take before this block; a "Record" change made
        // during the block ends it after the block.
        const bool stopped = wasRecording && !wanted;
        const bool stoppedByTransport = stopped && !IsWanted(oldMode, m_playing);
        if (stoppedByTransport)
            MarkTakeStopLocked();
        const bool fileOpen = m_fileOpen.load(std::memory_order_acquire);
        const bool steady = wanted && !started && fileOpen && !m_offline;
        bool pushed = false;
        if (steady && CountSilenceLocked(data)) {
            counted = true;
            m_silenceSinceWake += data.samplesCount;
            changed = changed || m_silentLead >= m_silenceBatchSamples || m_silenceSinceWake >= m_silenceBatchSamples;
        } else if (wanted || wasRecording || fileOpen)
            pushed = PushLocked(data);
        if (stopped && !stoppedByTransport)
            MarkTakeStopLocked();
        // A take's steady audio waits for a batch; whatever changes the take, its latency tail
        // and a take still to open go to the worker at once.
        const bool atOnce = m_offline || started || stopped || !wanted || !fileOpen;
        changed = changed || (pushed && (atOnce || m_buffer.GetAudioBlock().samplesCount >= m_batchSamples));
    }
    m_nextBlockPosition = data.transport ? data.transport->GetSamplePosition() + data.samplesCount : -1;
    NoteBlockAccounted(data.samplesCount, counted);
    if (changed)
        Wake();
}

bool CFileRecorder::IsIdleBlock(const CProcessData& data, bool wasRecording) const noexcept
{
    // The worker's copies are written by the audio thread alone (and set-up), so reading them
    // here takes no lock. A file the worker opens after this look is seen by the next block, as
    // it would be had the block taken the lock before the worker.
    return data.variations == nullptr && !wasRecording && !m_startNeedsPosition && !IsWanted(AppliedMode(), m_playing) &&
           m_workerPlaying == m_playing && m_workerHeld == m_heldSeen && !m_fileOpen.load(std::memory_order_acquire);
}

void CFileRecorder::MarkTakeStartLocked(int64_t startPosition)
{
    m_takeStartPending = true;
    m_takeStartOffset = m_buffer.GetAudioBlock().samplesCount;
    m_takeStartPosition = startPosition;
    m_takeLeadDropped = 0;
    // A stop before this start concerns the last take, which the start closes anyway.
    m_takeStopPending = false;
}

void CFileRecorder::MarkTakeStopLocked()
{
    m_takeStopPending = true;
    m_takeStopOffset = m_buffer.GetAudioBlock().samplesCount;
}

bool CFileRecorder::PushLocked(const CProcessData& data)
{
    if (!m_buffer.IsAsyncBlockBufferReady()) {
        // Armed a moment ago: the worker, woken by this, is giving the hand-over its room. The
        // block's span is silence in the take, so its time line stays true.
        AccountRefusedLocked(data.samplesCount);
        return true;
    }
    const CAsyncBlock& block = m_buffer.GetAudioBlock();
    const int64_t before = block.samplesCount;
    const bool restart = block.restartPending;
    if (!m_buffer.PushAsyncBlock(data))
        return false;
    // The buffer either appends or, when the worker lags, keeps only the new block.
    if (before > 0 && (restart || block.samplesCount < before + data.samplesCount))
        AccountDropLocked(before);
    return true;
}

bool CFileRecorder::CountSilenceLocked(const CProcessData& data)
{
    if (m_takeStartPending || m_takeStopPending || m_buffer.GetAudioBlock().samplesCount > 0 ||
        !m_buffer.IsAsyncBlockBufferReady())
        return false;
    const int32_t n = data.samplesCount;
    const int32_t channels = std::min(data.inputs->GetCount(), GetCurrentIOConfiguration().GetInputs().GetCount());
    for (int32_t c = 0; c < channels; ++c) {
        const IAudioStream& stream = data.inputs->GetAt(c);
        const float* samples = stream.GetSamples();
        if (stream.IsSilent() || samples == nullptr)
            continue;
        // The writer writes what it is given: -0.0 is not silence to it.
        const int32_t stride = stream.GetStride();
        const int32_t length = std::min(n, stream.GetSamplesCount());
        uint32_t any = 0;
        for (int32_t k = 0; k < length; ++k) {
            uint32_t word;
            std::memcpy(&word, samples + static_cast<int64_t>(k) * stride, sizeof(word));
            any |= word;
        }
        if (any != 0)
            return false;
    }
    m_silentLead += n;
    return true;
}

void CFileRecorder::AccountDropLocked(int64_t samples)
{
    // Everything buffered goes: markers move to the start of what remains.
    m_takeStopOffset = 0;
    if (m_takeStartPending) {
        const int64_t old = std::min<int64_t>(samples, m_takeStartOffset);
        m_droppedSamples += old;
        m_takeLeadDropped += samples - old;
        m_takeStartOffset = 0;
    } else {
        m_droppedSamples += samples;
    }
}

void CFileRecorder::AccountRefusedLocked(int64_t samples)
{
    if (samples <= 0)
        return;
    // Nothing is buffered: the span follows the take's start when one is pending.
    if (m_takeStartPending)
        m_takeLeadDropped += samples;
    else
        m_droppedSamples += samples;
}

void CFileRecorder::Wake()
{
    m_silenceSinceWake = 0;
    if (m_offline) {
        // Offline processing waits for the worker: run its body here, in turn with any run
        // already on a worker thread.
        RunWorkerBody();
        return;
    }
    if (System::IPoolWorkerTask* task = m_buffer.GetWorkerTask())
        task->Trigger();
}

void CFileRecorder::DrainOpenTake()
{
    if (m_fileOpen.load(std::memory_order_acquire))
        RunWorkerBody();
}

void CFileRecorder::WorkerCommand()
{
    RunWorkerBody();
}

const char* CFileRecorder::WorkerString(int index) const
{
    const auto& strings = const_cast<CAsyncBlockBuffer&>(m_buffer).GetWorkerProperties().GetStringsValues();
    if (index < strings.GetCount()) {
        if (TextItem* item = strings.GetAt(index)) {
            const char* text = item->GetConst();
            if (text != nullptr)
                return text;
        }
    }
    return m_inputStrings.GetAt(index).GetDefault();
}

CFileRecorder::CWorkerHandOver CFileRecorder::TakeWorkerHandOver()
{
    std::lock_guard<System::CCriticalSection> guard(m_buffer.GetLock());
    CWorkerHandOver h;
    m_buffer.PopAsyncBlock(0);
    const int32_t popped = m_buffer.GetWorkerBlock().samplesCount;
    h.hasStart = m_takeStartPending;
    h.startOffset = m_takeStartOffset;
    h.startPosition = m_takeStartPosition;
    h.leadDropped = m_takeLeadDropped;
    h.dropped = m_droppedSamples;
    h.hasStop = m_takeStopPending;
    h.stopOffset = m_takeStopOffset;
    h.playing = m_workerPlaying;
    h.held = m_workerHeld;
    h.silence = m_silentLead;
    m_silentLead = 0;
    m_droppedSamples = 0;
    m_takeStopPending = false;
    if (h.hasStart && popped <= h.startOffset && h.leadDropped == 0) {
        // The take has no audio yet: it starts with the next hand-over, whose block may
        // still bring its time reference.
        h.keepStart = true;
        m_takeStartOffset = 0;
    } else {
        m_takeStartPending = false;
        m_takeLeadDropped = 0;
    }
    m_latencyForWorker = m_workerLatencyOffset;
    return h;
}

void CFileRecorder::ApplyWorkerProperties()
{
    CFilterProperties& properties = m_buffer.GetWorkerProperties();
    if (m_workerRate != 0.0 && properties.IsAnyDirty()) {
        if (properties.GetParamsValues().GetCount() > 0)
            m_workerMode = RoundHalfAway(properties.GetParamsValues().GetAt(0));
        properties.ClearDirtyFlags();
    }
}

int32_t CFileRecorder::BeginTake(const CWorkerHandOver& h, const IAudioStreamVector* streams, int32_t n, int64_t& lead)
{
    lead = h.dropped;
    if (!h.hasStart)
        return 0;
    const int32_t first = std::clamp(h.startOffset, 0, n);
    if (m_fileOpen.load(std::memory_order_relaxed)) {
        // A new take while the last one is still open: the last one ends here.
        if (h.dropped > 0)
            m_writer.WriteSilence(h.dropped);
        WriteTake(streams, 0, first);
        CloseTake();
    }
    lead = h.leadDropped;
    if (!h.keepStart) {
        m_startPosition = h.startPosition;
        m_takeDrops = 0;
    }
    return first;
}

void CFileRecorder::WriteDroppedLead(int64_t lead)
{
    if (lead <= 0)
        return;
    m_writer.WriteSilence(lead);
    m_takeDrops += lead;
    Core::CCharString text;
    text.Format("Dropped %lld samples", static_cast<long long>(m_takeDrops));
    SetStatus(text.GetString());
}

void CFileRecorder::WriteOpenTake(const CWorkerHandOver& h, const IAudioStreamVector* streams, int32_t first, int32_t n,
                                  bool wanted)
{
    // Up to the stop the audio belongs to the take; after it, only to the latency tail.
    const int32_t stopAt = h.hasStop ? std::clamp(h.stopOffset, first, n) : (wanted ? n : first);
    WriteTake(streams, first, stopAt - first);
    if (wanted)
        return;
    if (!m_writer.MayClose()) {
        WriteTake(streams, stopAt, n - stopAt);
        if (m_writer.MayClose())
            CloseTake();
    } else {
        CloseTake();
    }
}

void CFileRecorder::RunWorkerBody()
{
    std::lock_guard<std::mutex> body(m_bodyLock);
    const CWorkerHandOver h = TakeWorkerHandOver();
    // Counted silence comes before everything the block brings.
    if (h.silence > 0 && m_fileOpen.load(std::memory_order_relaxed) && !m_writer.WriteSilence(h.silence))
        EndTakeOnWriteFailure();
    ApplyWorkerProperties();
    // Armed (or still writing): the hand-over gets its room, here off the audio thread.
    if (m_workerMode != 0 || m_fileOpen.load(std::memory_order_relaxed))
        m_buffer.PrepareAsyncBlockBuffer();

    const CAsyncBlock& block = m_buffer.GetWorkerBlock();
    const int32_t n = block.samplesCount;
    const IAudioStreamVector* streams = &block.streams;
    int64_t lead = 0;
    const int32_t first = BeginTake(h, streams, n, lead);

    const bool wanted =
        !h.held && m_writeFailure.load(std::memory_order_relaxed) == 0 && (m_workerMode == 2 || (h.playing && m_workerMode == 1));
    const bool open = m_fileOpen.load(std::memory_order_relaxed);
    const bool done = !wanted || open || h.keepStart;
    // A take opens with its first audio.
    if (wanted && !open && !h.keepStart && (n > first || lead > 0))
        OpenTake();
    if (m_fileOpen.load(std::memory_order_relaxed)) {
        WriteDroppedLead(lead);
        WriteOpenTake(h, streams, first, n, wanted);
    }
    if (!done) {
        {
            std::lock_guard<System::CCriticalSection> results(m_buffer.GetResultsLock());
            m_outputStringValues.MakeRoom();
            m_filePathText.SetString(m_openedPath.GetString(), false);
            m_outputStringsChanged = true;
        }
        PublishToOwners();
    }
}

void CFileRecorder::WriteTake(const IAudioStreamVector* streams, int32_t first, int32_t n)
{
    // A take that a failed write ended writes nothing more.
    if (n <= 0 || !m_fileOpen.load(std::memory_order_relaxed))
        return;
    if (!m_writer.Write(streams, n, first))
        EndTakeOnWriteFailure();
}

void CFileRecorder::EndTakeOnWriteFailure()
{
    const int error = m_writer.GetLastError();
    Core::CCharString text;
    text.Format("Write error: %s", std::strerror(error));
    SetStatus(text.GetString());
    // The take ends at the failure (its file keeps what was written, its header up to date), and
    // the recorder stays held off until it is let go: a full disk does not fill a file after
    // file with nothing.
    {
        std::lock_guard<std::mutex> failed(m_failedPathLock);
        m_failedPath = m_openedPath.GetString() != nullptr ? m_openedPath.GetString() : "";
    }
    CloseTake();
    m_writeFailure.store(error != 0 ? error : EIO, std::memory_order_release);
    TellStateChange();
    WakeOwners();
}

void CFileRecorder::TellStateChange() const noexcept
{
    if (const StateNotice notice = m_stateNotice.load(std::memory_order_acquire))
        notice();
}

void CFileRecorder::SetHeld(bool held) noexcept
{
    if (!held)
        m_writeFailure.store(0, std::memory_order_release);
    m_held.store(held, std::memory_order_release);
    WakeOwners();
}

void CFileRecorder::SeeHold() noexcept
{
    m_heldSeen = m_held.load(std::memory_order_acquire) || m_writeFailure.load(std::memory_order_acquire) != 0;
}

std::string CFileRecorder::GetFailedPath() const
{
    std::lock_guard<std::mutex> failed(m_failedPathLock);
    return m_failedPath;
}

bool CFileRecorder::ComposeTakePath(const char* directory, const char* file, Core::CCharString& folder,
                                    Core::CCharString& name) const
{
    const std::string root = m_recordingsFolder.GetString();
    std::string dir = directory ? directory : "";
    std::replace(dir.begin(), dir.end(), '\\', '/');
    bool accepted = true;
    if (!dir.empty() && dir.front() == '/') {
        Core::CCharString normal(dir.c_str());
        System::NormalizePath(normal);
        const std::string absolute = StripTrailingSlashes(normal.GetString());
        if (absolute == root)
            dir.clear();
        else if (absolute.size() > root.size() && absolute.compare(0, root.size(), root) == 0 &&
                 (root == "/" || absolute[root.size()] == '/'))
            dir = absolute.substr(root.size());
        else
            accepted = false;
    }
    std::vector<std::string> parts;
    if (!accepted || !SplitRelative(dir, parts)) {
        accepted = false;
        parts.clear();
    }

    std::string take;
    {
        std::lock_guard<System::CCriticalSection> guard(const_cast<System::CCriticalSection&>(m_takeFolderLock));
        take = m_takeFolder.GetString();
    }
    if (!take.empty() && take != "." && take != "..")
        parts.push_back(SanitizeComponent(take));

    std::string fileText = file ? file : "";
    std::replace(fileText.begin(), fileText.end(), '\\', '/');
    const size_t slash = fileText.rfind('/');
    std::string fileName = slash == std::string::npos ? fileText : fileText.substr(slash + 1);
    std::vector<std::string> fileFolders;
    // A folder part that climbs is dropped whole; the name still counts.
    if (slash != std::string::npos && SplitRelative(fileText.substr(0, slash), fileFolders))
        parts.insert(parts.end(), fileFolders.begin(), fileFolders.end());

    std::string path = root;
    for (const std::string& part : parts)
        path += (path.empty() || path.back() == '/' ? "" : "/") + part;
    folder.SetString(path.c_str());
    Core::CCharString bare = System::GetFileNameWithoutExtension(fileName.c_str());
    name.SetString(SanitizeComponent(bare.GetString()).c_str());
    return accepted;
}

void CFileRecorder::OpenTake()
{
    Core::CCharString folder;
    Core::CCharString name;
    const bool accepted = ComposeTakePath(WorkerString(0), WorkerString(1), folder, name);
    System::CreateDirectories(folder.GetString()); // a failure shows as a failed open
    Core::CCharString stamp;
    FormatRecordingTimestamp(stamp);
    Core::CCharString base = folder;
    System::AppendPathComponent(base, stamp.GetString());
    base.Append(" ");
    base.AppendString(name);

    m_openedPath.SetString("", false);
    Core::CCharString candidate;
    int error = 0;
    for (int i = 0; i <= kMaxSuffix; ++i) {
        if (i > 0)
            candidate.Format("%s-%d.wav", base.GetString(), i);
        else
            candidate.Format("%s.wav", base.GetString());
        if (System::PathExists(candidate.GetString()))
            continue;
        if (m_writer.Open(candidate.GetString(), m_latencyForWorker, m_startPosition)) {
            m_openedPath.SetString(candidate.GetString(), false);
            m_fileOpen.store(true, std::memory_order_release);
            TellStateChange();
            WakeOwners();
            break;
        }
        error = m_writer.GetLastError();
        if (error != EEXIST && !System::PathExists(candidate.GetString()))
            break;
    }
    if (m_fileOpen.load(std::memory_order_relaxed)) {
        SetStatus(accepted ? "" : "Directory outside the recordings folder was ignored");
    } else {
        Core::CCharString text;
        text.Format("Cannot create recording: %s", std::strerror(error != 0 ? error : EINVAL));
        SetStatus(text.GetString());
    }
}

void CFileRecorder::CloseTake()
{
    const bool ok = m_writer.Close();
    const bool wasOpen = m_fileOpen.exchange(false, std::memory_order_acq_rel);
    if (wasOpen)
        TellStateChange();
    if (!ok) {
        Core::CCharString text;
        text.Format("Write error: %s", std::strerror(m_writer.GetLastError()));
        SetStatus(text.GetString());
    }
}

void CFileRecorder::MakeOutputTextsRoom()
{
    std::lock_guard<System::CCriticalSection> results(m_buffer.GetResultsLock());
    m_outputStringValues.MakeRoom();
}

void CFileRecorder::SetStatus(const char* text)
{
    {
        std::lock_guard<System::CCriticalSection> results(m_buffer.GetResultsLock());
        if (m_statusText.EqualsText(text))
            return;
        m_outputStringValues.MakeRoom();
        m_statusText.SetString(text, false);
        m_outputStringsChanged = true;
    }
    // Raised once the texts can be taken: an update that finds them held tries again only then.
    PublishToOwners();
}

bool CFileRecorder::UpdateOutputData()
{
    // The worker holds the results only while it sets a text: then the texts stay as they are
    // and, the change still marked, the next call takes them.
    std::unique_lock<System::CCriticalSection> results(m_buffer.GetResultsLock(), std::try_to_lock);
    if (!results.owns_lock()) {
        // The sleeping owners are to try again at their next update.
        PublishToOwners();
        return false;
    }
    const bool changed = m_outputStringsChanged;
    if (changed) {
        const char* texts[2] = {m_filePathText.GetString(), m_statusText.GetString()};
        for (int i = 0; i < 2; ++i) {
            if (!m_outputStringValues.Holds(i, texts[i])) {
                m_outputStringValues.SetAt(i, texts[i]);
                m_outputStringFlags.GetAt(i).SetDirty();
            }
        }
        m_outputStringsChanged = false;
    }
    return changed;
}

} // namespace Vesk::Audio::DSP::Filters
