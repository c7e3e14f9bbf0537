/*
 * Runs child filters side by side on the same input block, delays each one's output to match the
 * slowest, and adds the results into one set of sums, either directly or through an optional
 * summing child. Setup sizes the streams and builds one command per ordinary child; ProcessBlock
 * then fills the commands, executes them, and ends the children in index order through the state
 * kept in m_ending. The summing child has no command, so a null command is what makes the loops
 * pass over it. Latencies read after the children ran become the alignment target of the next
 * block, so Setup must come before any block and the steps of a block must keep their order.
 */
#include "audio/dsp/core/CFilterParallelizer.h"

#include <algorithm>

#include "audio/dsp/core/AudioStreamUtilities.h"
#include "audio/dsp/core/CIOBypassFilter.h"
#include "audio/dsp/core/CProcessInfo.h"
#include "audio/dsp/core/IIOConfiguration.h"
#include "framework/core/core/VeskAssert.h"
#include "framework/core/system/PrefetchForWriting.h"

namespace Vesk::Audio::DSP {

namespace {

// Stands in for the block capacity when the set-up gives a negative maximum block size.
constexpr int32_t kDefaultBlockCapacity = 256;

// A missing filter counts as having no channels, so callers can size maps and streams without
// testing for null first.
int32_t InputsOf(const IFilter* filter)
{
    return filter != nullptr ? filter->GetCurrentIOConfiguration().GetInputs().GetCount() : 0;
}

int32_t OutputsOf(const IFilter* filter)
{
    return filter != nullptr ? filter->GetCurrentIOConfiguration().GetOutputs().GetCount() : 0;
}

void ResizeStreams(CFilterParallelizer::StreamCollection& streams, int32_t n)
{
    for (CDynamicAudioStream& stream : streams.GetVector())
        stream.Resize(n);
}

void ClearDirty(CFilterPropertiesVariations& variations)
{
    variations.GetStart().ClearDirtyFlags();
    variations.GetEnd().ClearDirtyFlags();
}

} // namespace

// ---------------------------------------------------------------------------------------------
// CFilterProcessCommand

CFilterParallelizer::CFilterProcessCommand::CFilterProcessCommand(CFilterItem* item_, CFilterPropertiesVariations* variations_,
                                                                  StreamCollection* outputs_)
    : item(item_), variations(variations_), outputs(outputs_)
{
    // One line is enough until Setup, which lays the delay out again with a line for each of the
    // parallelizer's own output channels.
    InitDelayLines(latencyDelay, 1);
    IFilter* filter = item != nullptr ? item->GetFilter() : nullptr;
    inputMap.SetCount(InputsOf(filter));
    outputMap.SetCount(OutputsOf(filter));
}

// Keeps the channel counts together with the filter they were read from. MapStreams trusts them
// only while the command's item still holds that same filter, so a child exchanged after set-up is
// asked for its counts again.
void CFilterParallelizer::CFilterProcessCommand::ReadLayout(const IFilter* filter) noexcept
{
    layoutFilter = filter;
    layoutInputs = InputsOf(filter);
    layoutOutputs = OutputsOf(filter);
}

// Points the child's input and output maps at this block's streams and brings the output streams
// to the block's length. It must run before RunChild, which hands these maps to the child, and
// before the mixing, which reads outputMap.
void CFilterParallelizer::CFilterProcessCommand::MapStreams(const CProcessData& data, const IFilter* filter)
{
    const int32_t n = data.samplesCount;
    const bool read = filter == layoutFilter;
    const int32_t ins = read ? layoutInputs : InputsOf(filter);
    const int32_t outs = read ? layoutOutputs : OutputsOf(filter);
    if (data.inputs != nullptr)
        MapInputs(*data.inputs, ins, n);
    // The output side is written only where it changes: the thread that mixes this child's
    // outputs reads the map and the streams' headers, and on a worker each line written here
    // would be one more wait for another processor's caches at every block's end.
    if (outputMap.GetCount() != outs)
        outputMap.SetCount(outs);
    // On a worker, the thread that mixes this child read the streams' samples after the child's
    // last run and still holds their lines. Asked for now, they come back while the child runs;
    // left to the child's last writes, they would hold up its end, which the mixing thread waits
    // for. The headers are not asked for: a block's writes leave them unchanged (see
    // CDynamicAudioStream), and they stay in both threads' caches. On the calling thread the
    // streams are its own already.
    const bool onWorker = outputs != callingThreadOutputs;
    auto& owned = outputs->GetVector();
    for (int32_t j = 0; j < outs; ++j) {
        CDynamicAudioStream& stream = owned[j];
        if (stream.GetSamplesCount() != n)
            stream.Resize(n);
        // Entry j names stream j of the command's own outputs. MixOutputs checks for exactly this
        // arrangement before it adds the streams directly.
        outputMap.SetResolvedItem(j, outputs, j, stream);
        if (onWorker)
            System::PrefetchForWriting(stream.GetSamples(),
                                       static_cast<size_t>(std::max(stream.GetSamplesCount(), 0)) * sizeof(float));
    }
}

// Entries the block cannot fill read the silent stream: a child with two inputs on a one-stream
// block gets the block's stream as entry 0 and silence as entry 1. Surplus streams of the block
// are left out of the map.
void CFilterParallelizer::CFilterProcessCommand::MapInputs(IAudioStreams& inputs, int32_t ins, int32_t n)
{
    // Like the output side, written only where it changes: the input map's count sits beside the
    // output map, which the mixing thread reads, and its items may share a line with the output
    // map's. Both maps hold their elements, so that a child that maps them in turn (a chain) can
    // keep its maps while these stay.
    if (m_silence.GetAt(0).GetSamplesCount() != n)
        m_silence.SetSamplesCount(n);
    // This test comes after the silent stream was resized, because a kept map may name that stream
    // and its length has to follow the block even when no entry changes.
    if (inputMap.GetCount() == ins && m_inputsMade.Matches(&inputs))
        return;
    if (inputMap.GetCount() != ins)
        inputMap.SetCount(ins);
    const int32_t shared = std::min(ins, inputs.GetCount());
    for (int32_t j = 0; j < ins; ++j) {
        if (j < shared)
            inputMap.SetResolvedItem(j, &inputs, j);
        else
            inputMap.SetResolvedItem(j, &m_silence, 0, m_silence.GetAt(0));
    }
    // Remembered once every entry is set, so that the next block with the same streams can keep
    // the map as it is.
    m_inputsMade.Take(&inputs);
}

// Delays the child's outputs by what it lacks to the common target: with a target of 256 samples
// and a latency of 64 of its own, the delay is 192. A child already at or above the target gets no
// delay.
void CFilterParallelizer::CFilterProcessCommand::AlignLatency(const IFilter* filter)
{
    // Read before the run, so that a latency changed between blocks is compensated at once.
    const int32_t own = filter->GetLatency();
    // Both values count: the delay also has to move when another child's latency changes the
    // target while this child's own stays the same.
    if (own == m_alignedOwn && targetLatency == m_alignedTarget)
        return;
    // Only the channels the child writes are delayed: the others are never run.
    const int32_t delayed = std::min(GetDelayLinesCount(latencyDelay), OutputsOf(filter));
    const int32_t delay = delayed > 0 ? std::max(targetLatency - own, 0) : 0;
    // When the rings cannot hold the delay yet, the aligned values stay as they were, so the
    // comparison above fails again and the next block retries. Until then the lines keep their
    // former delay.
    if (!latencyRoom.FitDelayLinesOrAsk(latencyDelay, delay, roomAgent))
        return;
    m_alignedOwn = own;
    m_alignedTarget = targetLatency;
    // Lines past the channels the child writes are set to zero, so that a child that now has fewer
    // outputs leaves no old delay on them.
    for (int32_t c = 0; c < GetDelayLinesCount(latencyDelay); ++c)
        SetDelayLineDelay(latencyDelay, c, c < delayed ? delay : 0);
}

// Runs the child and then its alignment delay in place on the output map. The answer says whether
// that map holds output to mix. With inputs the child runs unconditionally; without them it
// decides for itself through ProcessIfNeeded.
bool CFilterParallelizer::CFilterProcessCommand::RunChild(const CProcessData& data, bool changed)
{
    const int32_t n = data.samplesCount;
    CProcessData childData = data;
    childData.outputs = &outputMap;
    childData.variations = changed ? variations : nullptr;
    if (midiOutput != nullptr)
        childData.midiOutput = midiOutput;
    if (midiReturn != nullptr)
        childData.midiReturn = midiReturn;
    if (data.inputs != nullptr) {
        // The child gets the map and not the block's own streams, since its input count may differ
        // from theirs.
        childData.inputs = &inputMap;
        item->Process(childData);
        ProcessDelayLines(latencyDelay, &outputMap, &outputMap, n);
        return true;
    }
    childData.inputs = nullptr;
    if (item->ProcessIfNeeded(childData)) {
        ProcessDelayLines(latencyDelay, &outputMap, &outputMap, n);
        return true;
    }
    // The child did not run, but the delay may still hold samples from its last blocks. With a
    // delay of 192 these are due after the child has stopped, so the delay's answer stands for the
    // child's.
    return ProcessDelayLinesTail(latencyDelay, &outputMap, n);
}

// One child's whole share of a block: parameters, mapping, alignment, run and results.
// PrepareCommands must have set block, active and targetLatency before. The results it leaves are
// processed and childLatency, which the mixing and StoreBlockLatency read afterwards.
void CFilterParallelizer::CFilterProcessCommand::Execute()
{
    // Without a block or an item there is nothing to run, yet the result of an earlier block must
    // not be taken for this one's.
    if (block == nullptr || item == nullptr) {
        UpdateIfChanged(processed, false);
        return;
    }
    const CProcessData& data = *block;
    IFilter* filter = item->GetFilter();
    bool changed = false;
    // Translates the block's changes into the child's own parameters. When none of them concerns
    // this child, changed stays false and the child is handed no variations at all.
    if (data.variations != nullptr && filter != nullptr)
        changed = item->UpdateChildVariations(*data.variations, *variations);

    // The results are written only when they change: the mixing thread reads them after every
    // run, and an unchanged line stays in both processors' caches.
    bool produced = false;
    // Mapping and alignment come before the run because the child writes through the map and the
    // delay works on the same streams. The latency is read again afterwards, as the run itself may
    // change it.
    if (active && filter != nullptr) {
        MapStreams(data, filter);
        AlignLatency(filter);
        produced = RunChild(data, changed);
        UpdateIfChanged(childLatency, filter->GetLatency());
    } else if (!active && changed && filter != nullptr) {
        // Beyond the active limit a child only follows its parameters.
        if (variations->GetStart().IsAnyDirty())
            filter->SetInputProperties(variations->GetStart());
        // The end values are applied after the start values, so the child is left with the state
        // the block ends in.
        if (variations->GetEnd().IsAnyDirty())
            filter->SetInputProperties(variations->GetEnd());
        UpdateIfChanged(childLatency, filter->GetLatency());
    }
    // The commands made by default share one variations object, which the summing child's calls
    // use too. Flags left set here would still mark this child's changes when the next user takes
    // the object.
    if (data.variations != nullptr)
        ClearDirty(*variations);
    UpdateIfChanged(processed, produced);
}

// ---------------------------------------------------------------------------------------------
// CFilterParallelizer

CFilterParallelizer::CFilterParallelizer(int32_t initialCapacity) : CAggregateFilter(initialCapacity) {}

// Carries over the layout choices and not the working state: streams, commands, own outputs and
// the room agent start empty, so a copy needs its own Setup before it processes. The latency is
// marked dirty so that the copy asks its own children instead of keeping the copied number.
CFilterParallelizer::CFilterParallelizer(const CFilterParallelizer& other)
    : CAggregateFilter(other), m_summingIndex(other.m_summingIndex), m_scratchCount(other.m_scratchCount),
      m_activeLimit(other.m_activeLimit), m_idlePassThrough(other.m_idlePassThrough), m_latency(other.m_latency),
      m_latencyDirty(true), m_outputsFollowChildren(other.m_outputsFollowChildren)
{
}

CFilterParallelizer::~CFilterParallelizer() = default;

IFilter* CFilterParallelizer::Clone() const
{
    return new CFilterParallelizer(*this);
}

// A layout set from outside ends the following of the children: AddSummingFilter will not replace
// it afterwards.
void CFilterParallelizer::SetProcessInfo(const IProcessInfo& info)
{
    CAggregateFilter::SetProcessInfo(info);
    m_outputsFollowChildren = false;
}

// The new child becomes the summing child. One added earlier loses that role, since a single index
// is kept, and counts as an ordinary parallel child from the next Setup on.
int32_t CFilterParallelizer::AddSummingFilter(IFilter* filter, bool owned)
{
    const int32_t index = AddFilter(filter, owned);
    m_summingIndex = index;
    if (m_outputsFollowChildren && filter != nullptr) {
        const int32_t inputs = GetProcessInfo().GetInputs().GetCount();
        const int32_t outputs = filter->GetProcessInfo().GetOutputs().GetCount();
        // The inputs stay as they are and the outputs become those of the summing filter. The call
        // also clears m_outputsFollowChildren, so a further summing filter leaves the layout
        // alone.
        SetProcessInfo(CProcessInfo(inputs, outputs));
    }
    return index;
}

// A negative limit means that no child is held back. With a limit of 2, children 0 and 1 are
// active, and the summing child is active at whatever index it has.
bool CFilterParallelizer::IsChildActive(int32_t index) const
{
    if (index == m_summingIndex)
        return true;
    return m_activeLimit < 0 || index < m_activeLimit;
}

// A property may change a child's latency, so both readings are dropped: the total that GetLatency
// keeps and the alignment target that the next block starts from.
void CFilterParallelizer::OnInputPropertiesChanged(const IConstFilterProperties&)
{
    m_latencyDirty = true;
    m_targetStale = true;
}

int32_t CFilterParallelizer::GetActiveCount() const
{
    return m_activeLimit < 0 ? GetChildrenCount() : m_activeLimit;
}

// Activates the first count children. Going from 4 to 2 resets children 2 and 3, so that they do
// not resume with old state later; the summing child is passed over because it keeps running. The
// stored limit lies between zero and the present number of children, so a child added later stays
// inactive until the next call.
void CFilterParallelizer::SetActiveCount(int32_t count)
{
    count = std::max(count, 0);
    const int32_t current = GetActiveCount();
    for (int32_t i = count; i < current && i < GetChildrenCount(); ++i) {
        if (i == m_summingIndex)
            continue;
        if (IFilter* child = GetItem(i).GetFilter())
            child->Reset();
    }
    m_activeLimit = std::min(count, GetChildrenCount());
    // Children that became active are asked at the next block.
    Wake();
}

// The summing child answers 0 here because it runs after the others and not beside them; its
// latency is added separately by SummingLatency.
int32_t CFilterParallelizer::GetChildLatency(int32_t index) const
{
    if (index < 0 || index >= GetChildrenCount() || index == m_summingIndex)
        return 0;
    const IFilter* child = GetItem(index).GetFilter();
    return child != nullptr ? child->GetLatency() : 0;
}

// The test is for an idle manager, not merely a bypassed one: a child that is bypassed but not yet
// idle still has its output mixed.
bool CFilterParallelizer::IsChildEnabled(int32_t index) const
{
    const CFilterItem& item = GetItem(index);
    return !(item.bypassManager && item.bypassManager->IsIdle());
}

// A subclass that runs the commands itself answers true. It then also answers for the commands
// beyond the active limit, which ProcessBlock does not run on that path. It may end children early
// through EndChildrenThrough; ProcessBlock ends those that remain.
bool CFilterParallelizer::RunChildren()
{
    return false;
}

// The caller takes ownership of the command. By default all commands share one variations object,
// which suits children run one after another; the output streams given here are replaced in Setup.
CFilterParallelizer::CFilterProcessCommand* CFilterParallelizer::CreateChildProcessCommand(int32_t index)
{
    return new CFilterProcessCommand(&GetItem(index), &GetChildVariations(), &m_scratchStreams);
}

// Sizes everything a block uses, in dependent order: the children first, then the streams from
// their channel counts, then the commands, and last the delays, which need the children's
// latencies.
void CFilterParallelizer::Setup(const CProcessSetup& setup, double sampleRate)
{
    // A bypassed branch must add nothing to the sum, not its dry input: told before the base
    // sets the managers up, so that they size no dry path.
    for (int32_t i = 0; i < GetChildrenCount(); ++i) {
        CFilterItem& item = GetItem(i);
        if (i != m_summingIndex && item.bypassManager)
            item.bypassManager->SetSilentWhenBypassed(true);
    }
    CAggregateFilter::Setup(setup, sampleRate);
    const int32_t ownInputs = GetCurrentIOConfiguration().GetInputs().GetCount();
    const int32_t ownOutputs = GetCurrentIOConfiguration().GetOutputs().GetCount();
    const int32_t children = GetChildrenCount();

    // The shared streams must fit the widest user: with two channels in and out here and a child
    // with four outputs, four streams are made.
    int32_t scratch = std::max(ownInputs, ownOutputs);
    for (int32_t i = 0; i < children; ++i) {
        const IFilter* child = GetItem(i).GetFilter();
        scratch = std::max({scratch, InputsOf(child), OutputsOf(child)});
    }
    const IFilter* summing = m_summingIndex >= 0 ? GetItem(m_summingIndex).GetFilter() : nullptr;
    // The sums must hold all that the summing child writes, even when that is more than this
    // filter's own outputs.
    const int32_t sumCount = std::max(ownOutputs, OutputsOf(summing));
    m_scratchCount = scratch;
    m_summingLayoutFilter = summing;
    m_summingLayoutInputs = InputsOf(summing);

    const int32_t capacity = setup.maxBlockSize < 0 ? kDefaultBlockCapacity : setup.maxBlockSize;
    // The discarded sums are the outputs of a summing child while it is disabled: none without one.
    const int32_t discardCount = summing != nullptr ? sumCount : 0;
    const std::pair<StreamCollection*, CAudioStreamsRoom*> sets[] = {
        {&m_scratchStreams, &m_scratchRoom}, {&m_sumStreams, &m_sumRoom}, {&m_discardStreams, &m_discardRoom}};
    for (const auto& [streams, room] : sets) {
        const int32_t count = streams == &m_scratchStreams ? scratch : (streams == &m_discardStreams ? discardCount : sumCount);
        streams->GetVector().SetCount(count, true);
        room->LayOut(streams->GetVector(), capacity);
    }
    m_streamMap.SetCount(scratch);
    m_outputSums.Setup(sumCount);
    // Room for as many inputs as m_streamMap has, so that no block makes any.
    m_summingInputs.assign(static_cast<size_t>(children), CSummingInputs());
    for (CSummingInputs& inputs : m_summingInputs)
        inputs.map.SetCount(scratch);

    // The latency room calls walk m_commands under the same lock, so they cannot meet the vector
    // while it is being rebuilt or its delays are being laid out.
    std::unique_lock<std::mutex> roomGuard(m_roomLock);
    // With an unchanged number of children the commands are kept and only refreshed below. The
    // summing child's slot stays null.
    if (static_cast<int32_t>(m_commands.size()) != children) {
        m_commands.clear();
        m_commands.resize(static_cast<size_t>(children));
        for (int32_t i = 0; i < children; ++i)
            if (i != m_summingIndex)
                m_commands[static_cast<size_t>(i)].reset(CreateChildProcessCommand(i));
    }
    SetupOwnOutputs(summing != nullptr && !m_idlePassThrough, capacity);
    // The children are set up, so their latencies are known: each delay gets the rings its
    // child's alignment needs now (none at the target latency), or the first block would wait
    // for them.
    const int32_t targetLatency = ComputeTargetLatency();
    for (int32_t i = 0; i < children; ++i) {
        CFilterProcessCommand* command = m_commands[static_cast<size_t>(i)].get();
        if (command == nullptr)
            continue;
        const IFilter* child = GetItem(i).GetFilter();
        // The longest delay this child can need at present latencies: a target of 256 and a
        // latency of 64 give 192. A child without outputs needs none.
        const int32_t longest = child != nullptr && OutputsOf(child) > 0 ? std::max(targetLatency - child->GetLatency(), 0) : 0;
        // Fresh channels: no delay kept from before may exceed the new rings.
        InitDelayLines(command->latencyDelay, ownOutputs);
        if (longest > 0)
            SetupDelayLines(command->latencyDelay, longest, -1);
        command->latencyRoom.SetChannels(ownOutputs);
        command->roomAgent = m_roomAgent;
        // The lines were just made anew, so the remembered alignment must go; otherwise
        // AlignLatency would find the latencies unchanged and not set the delay.
        command->ResetAlignment();
        command->ReadLayout(child);
        command->callingThreadOutputs = &GetCallingThreadOutputs(i);
        command->outputs = command->callingThreadOutputs;
    }
    roomGuard.unlock();

    if (m_idlePassThrough) {
        auto passThrough = std::make_unique<Filters::CIOBypassFilter>(ownInputs, ownOutputs);
        CProcessSetup passSetup = setup;
        passSetup.ioConfigurationIndex = -1;
        passThrough->Setup(passSetup, sampleRate);
        m_passThroughManager.SetFadeTime(GetBypassFadeTime());
        m_passThroughManager.SetSilentWhenBypassed(true);
        // Starts bypassed and silent, so the input is not heard until a block finds no child
        // producing.
        m_passThroughManager.SetBypassed(true);
        // The manager takes the new filter before the assignment below releases the previous one,
        // so it does not point at a destroyed filter in between.
        m_passThroughManager.Setup(passThrough.get(), capacity, sampleRate);
        m_passThrough = std::move(passThrough);
    }
    SetProcessed(false);
    m_latencyDirty = true;
    m_targetStale = true;
    // PrepareCommands skips its work for a block at the same address with the same target and
    // limit. Forgetting the last one makes it fill the commands again after set-up.
    m_prepared = SPrepared{};
}

// Gives each ordinary child output streams of its own. When they are not wanted the vector is
// emptied, and that emptiness is what PrepareBlock and ProcessBlock test to choose the shared
// scratch instead.
void CFilterParallelizer::SetupOwnOutputs(bool wanted, int32_t capacity)
{
    const int32_t children = wanted ? GetChildrenCount() : 0;
    m_ownOutputs.resize(static_cast<size_t>(children));
    for (int32_t i = 0; i < children; ++i) {
        auto& own = m_ownOutputs[static_cast<size_t>(i)];
        if (i == m_summingIndex) {
            own.reset();
            continue;
        }
        if (!own)
            own = std::make_unique<COwnOutputs>();
        // As many as the shared scratch holds, so that a child put in after set-up finds as many
        // streams as it would have found there.
        own->streams.GetVector().SetCount(m_scratchCount, true);
        own->room.LayOut(own->streams.GetVector(), capacity);
    }
}

// The agent is also kept in a member, so that Setup can hand it to commands it creates later.
void CFilterParallelizer::SetLatencyRoomAgent(Core::ICommand* agent)
{
    std::lock_guard<std::mutex> guard(m_roomLock);
    m_roomAgent = agent;
    for (auto& command : m_commands)
        if (command)
            command->roomAgent = agent;
}

// Makes the room that AlignLatency asked for when a delay did not fit. The block path takes no
// lock for this; the lock here keeps Setup from replacing the commands meanwhile.
void CFilterParallelizer::PrepareLatencyRoom()
{
    std::lock_guard<std::mutex> guard(m_roomLock);
    for (auto& command : m_commands)
        if (command)
            command->latencyRoom.Prepare();
}

bool CFilterParallelizer::WantsLatencyRoom()
{
    std::lock_guard<std::mutex> guard(m_roomLock);
    return std::any_of(m_commands.begin(), m_commands.end(),
                       [](const auto& command) { return command && command->latencyRoom.IsWanted(); });
}

// Parallel children wait for the slowest, so the target is a maximum: latencies of 64, 256 and 0
// give 256. Inactive children count too, so a change of the active count alone does not move the
// target.
int32_t CFilterParallelizer::ComputeTargetLatency() const
{
    int32_t target = 0;
    for (int32_t i = 0; i < GetChildrenCount(); ++i) {
        if (i == m_summingIndex)
            continue;
        if (const IFilter* child = GetItem(i).GetFilter())
            target = std::max(target, child->GetLatency());
    }
    return target;
}

int32_t CFilterParallelizer::SummingLatency() const
{
    const IFilter* summing = m_summingIndex >= 0 ? GetItem(m_summingIndex).GetFilter() : nullptr;
    return summing != nullptr ? summing->GetLatency() : 0;
}

// The summing child works on the aligned outputs, so its latency adds to the target: 256 and 32
// give 288. The children are walked here only while the reading is dirty; a finished block
// refreshes it through StoreBlockLatency.
int32_t CFilterParallelizer::GetLatency() const
{
    if (m_latencyDirty) {
        m_latency = ComputeTargetLatency() + SummingLatency();
        m_latencyDirty = false;
    }
    return m_latency;
}

// Walks the children only when a set-up or property change made the target stale; otherwise the
// target that the last block stored stands.
int32_t CFilterParallelizer::PrepareTargetLatency() noexcept
{
    if (!m_targetStale)
        return m_targetLatency;
    int32_t target = 0;
    for (int32_t i = 0; i < GetCommandsCount(); ++i) {
        CFilterProcessCommand* command = GetCommand(i);
        const IFilter* child = command != nullptr ? GetItem(i).GetFilter() : nullptr;
        if (child == nullptr)
            continue;
        // Stored per command as well, because StoreBlockLatency reads this value even for an
        // inactive command that did not run in the block.
        command->childLatency = child->GetLatency();
        target = std::max(target, command->childLatency);
    }
    m_targetLatency = target;
    m_targetStale = false;
    return target;
}

// Takes what the commands recorded after their runs. A latency that changed during this block
// therefore becomes part of the target when the next block is prepared.
void CFilterParallelizer::StoreBlockLatency() noexcept
{
    int32_t target = 0;
    for (int32_t i = 0; i < GetCommandsCount(); ++i) {
        const CFilterProcessCommand* command = GetCommand(i);
        if (command != nullptr && GetItem(i).GetFilter() != nullptr)
            target = std::max(target, command->childLatency);
    }
    m_targetLatency = target;
    m_latency = target + SummingLatency();
    m_latencyDirty = false;
}

// Parallel tails overlap, so the longest counts, and the summing child's follows it: tails of 100
// and 400 with a summing tail of 50 give 450. A negative tail from a child that is asked makes the
// whole answer -1.
int32_t CFilterParallelizer::GetTailSize() const
{
    int32_t tail = 0;
    const int32_t limit = std::min(GetActiveCount(), GetChildrenCount());
    for (int32_t i = 0; i < limit; ++i) {
        if (i == m_summingIndex)
            continue;
        const IFilter* child = GetItem(i).GetFilter();
        if (child == nullptr)
            continue;
        const int32_t t = child->GetTailSize();
        if (t < 0)
            return -1;
        tail = std::max(tail, t);
    }
    if (tail > 0 && m_summingIndex >= 0) {
        if (const IFilter* summing = GetItem(m_summingIndex).GetFilter()) {
            const int32_t t = summing->GetTailSize();
            if (t < 0)
                return -1;
            tail += t;
        }
    }
    return tail;
}

bool CFilterParallelizer::IsSpilloverEnabled() const
{
    const int32_t limit = std::min(GetActiveCount(), GetChildrenCount());
    for (int32_t i = 0; i < limit; ++i) {
        const CFilterItem& item = GetItem(i);
        if (item.GetFilter() == nullptr)
            continue;
        // Where a child has a bypass manager, the manager's answer replaces the filter's own.
        if (item.bypassManager ? item.bypassManager->IsSpilloverEnabled() : item.GetFilter()->IsSpilloverEnabled())
            return true;
    }
    // The summing child runs even when it lies beyond the active limit, where the loop did not
    // reach it. Below the limit it was already asked, and an index of -1 fails this test.
    if (m_summingIndex >= limit) {
        const CFilterItem& item = GetItem(m_summingIndex);
        if (item.GetFilter() != nullptr)
            return item.bypassManager ? item.bypassManager->IsSpilloverEnabled() : item.GetFilter()->IsSpilloverEnabled();
    }
    return false;
}

// A plain Process counts as processed from the start; ProcessIfNeeded begins with false and lets
// the children raise it while they are mixed.
void CFilterParallelizer::PrepareBlock(const CProcessData& data, bool processedFlag)
{
    SetProcessed(processedFlag);
    // Children with outputs of their own leave the scratch to the idle pass-through, which
    // rules such outputs out.
    if (m_ownOutputs.empty())
        ResizeStreams(m_scratchStreams, std::max(data.samplesCount, 0));
}

// Starts the block's sums as silence and makes them the place where children are added. A null
// m_ending.sums means that this has not happened yet in the block.
void CFilterParallelizer::PrepareSums() noexcept
{
    const int32_t n = m_ending.data != nullptr ? std::max(m_ending.data->samplesCount, 0) : 0;
    ResizeStreams(m_sumStreams, n);
    for (CDynamicAudioStream& stream : m_sumStreams.GetVector())
        stream.SetSilent(true);
    m_ending.sums = &m_sumStreams;
}

// Called once for each ordinary child that is ended, with that child's outputs as the inputs; the
// summing child adds them up over the calls of one block.
void CFilterParallelizer::CallSummingChild(int32_t index, const CProcessData& data, bool enabled, bool ifNeeded)
{
    CFilterItem& summing = GetItem(m_summingIndex);
    CFilterProcessCommand& command = *GetCommand(index);
    const int32_t n = data.samplesCount;
    bool changed = false;
    if (data.variations != nullptr)
        changed = summing.UpdateChildVariations(*data.variations, GetChildVariations());

    // The count read at Setup holds while the item still has the same filter; one exchanged since
    // is asked now.
    const int32_t summingInputs =
        summing.GetFilter() == m_summingLayoutFilter ? m_summingLayoutInputs : InputsOf(summing.GetFilter());
    m_silence.SetSamplesCount(n);
    StreamMap& inputs = MapSummingInputs(index, command, summingInputs);
    IAudioStreams* outputs = m_ending.sums;
    // A disabled child still makes its call, so that the summing child's count of children stays
    // in step. What it writes for that child goes to streams nobody reads.
    if (!enabled) {
        ResizeStreams(m_discardStreams, n);
        for (CDynamicAudioStream& stream : m_discardStreams.GetVector())
            stream.SetSilent(true);
        outputs = &m_discardStreams;
    }
    CProcessData summingData = data;
    summingData.inputs = &inputs;
    summingData.outputs = outputs;
    summingData.variations = changed ? &GetChildVariations() : nullptr;
    // The child itself produced nothing, but the summing child may still have output for it. Its
    // answer goes into the command, where MixChildIfProcessed looks next.
    if (ifNeeded && !command.processed)
        command.processed = summing.ProcessIfNeeded(summingData);
    else
        summing.Process(summingData);
    if (data.variations != nullptr)
        ClearDirty(GetChildVariations());
}

// Summing inputs beyond the child's outputs read silence: one output on a two-input summing child
// gives that output and a silent entry. MixOutputs differs here, since it repeats the last output.
CFilterParallelizer::StreamMap& CFilterParallelizer::MapSummingInputs(int32_t index, CFilterProcessCommand& command,
                                                                      int32_t summingInputs) noexcept
{
    // Set-up made one map for every child, as it made their commands.
    VESK_ASSERT(static_cast<size_t>(index) < m_summingInputs.size());
    CSummingInputs& kept = m_summingInputs[static_cast<size_t>(index)];
    StreamMap& map = kept.map;
    // Each child has its own map, so successive calls for different children do not displace one
    // another's entries, and an unchanged one is reused from block to block.
    if (map.GetCount() == summingInputs && kept.made.Matches(&command.outputMap))
        return map;
    const int32_t shared = std::min(summingInputs, command.outputMap.GetCount());
    map.SetCount(summingInputs);
    for (int32_t j = 0; j < summingInputs; ++j) {
        if (j < shared)
            map.SetResolvedItem(j, &command.outputMap, j);
        else
            map.SetResolvedItem(j, &m_silence, 0, m_silence.GetAt(0));
    }
    kept.made.Take(&command.outputMap);
    return map;
}

void CFilterParallelizer::ExecuteInactiveCommands(const CProcessData& data) noexcept
{
    if (m_activeLimit < 0)
        return;
    // Beyond the active limit a child only follows its parameters: a block that changes none
    // leaves each command's run nothing but the mark that it produced nothing.
    const bool follow = data.variations != nullptr;
    for (int32_t i = m_activeLimit; i < GetCommandsCount(); ++i) {
        CFilterProcessCommand* command = GetCommand(i);
        if (command == nullptr)
            continue;
        // PrepareCommands marked these commands inactive, so this run only applies the changed
        // parameters and produces no output.
        if (follow)
            command->Execute();
        else
            CFilterProcessCommand::UpdateIfChanged(command->processed, false);
    }
}

// Called for each ordinary child just before it is mixed, in index order. By default nothing is
// forwarded.
void CFilterParallelizer::ForwardChildMIDI(int32_t, const CProcessData&) {}

void CFilterParallelizer::RestartSummingChild(bool ifNeeded) noexcept
{
    if (m_summingIndex < 0)
        return;
    // The summing child restarts its per-child count on this call.
    CProcessData start;
    // The negative count marks a signal rather than audio. It has to precede the block's first
    // child, or the summing child would continue the count of the block before.
    start.samplesCount = -1;
    start.reservedValue = -1;
    if (ifNeeded)
        GetItem(m_summingIndex).ProcessIfNeeded(start);
    else
        GetItem(m_summingIndex).Process(start);
}

void CFilterParallelizer::PrepareCommands(const CProcessData& data, int32_t limit) noexcept
{
    const int32_t target = PrepareTargetLatency();
    // Comparing the address is enough: the commands read the block through the pointer when they
    // execute, so new contents at the same address need no rewriting.
    if (m_prepared.block == &data && m_prepared.target == target && m_prepared.limit == limit)
        return;
    m_prepared = SPrepared{&data, target, limit};
    for (int32_t i = 0; i < GetCommandsCount(); ++i) {
        if (CFilterProcessCommand* command = GetCommand(i)) {
            // Written only when changed: a command's line that this thread only reads stays in
            // the caches of the worker that runs it.
            CFilterProcessCommand::UpdateIfChanged(command->targetLatency, target);
            CFilterProcessCommand::UpdateIfChanged(command->block, &data);
            CFilterProcessCommand::UpdateIfChanged(command->active, i < limit);
        }
    }
}

// The next child that still has to be ended, or -1 when none is left. It passes over the summing
// child's empty slot and does not advance the progress itself.
int32_t CFilterParallelizer::NextChildToEnd() const noexcept
{
    for (int32_t i = m_ending.next; i < m_ending.limit; ++i) {
        if (GetCommand(i) != nullptr)
            return i;
    }
    return -1;
}

// Ends the children up to index that are not ended yet. Progress is kept in m_ending.next, so
// calls with 0 and then 2 end child 0, then children 1 and 2, each once and in order. The commands
// up to index must have finished before the call.
void CFilterParallelizer::EndChildrenThrough(int32_t index) noexcept
{
    // Outside a block there is no data and the call does nothing.
    if (m_ending.data == nullptr)
        return;
    const CProcessData& data = *m_ending.data;
    // ProcessBlock may already have chosen the caller's outputs as the sums; otherwise they are
    // made here for the first child ended.
    if (m_ending.sums == nullptr)
        PrepareSums();
    for (; m_ending.next <= index && m_ending.next < m_ending.limit; ++m_ending.next) {
        const int32_t i = m_ending.next;
        CFilterProcessCommand* command = GetCommand(i);
        if (command == nullptr)
            continue; // the summing child
        ForwardChildMIDI(i, data);
        if (m_ending.ifNeeded)
            MixChildIfProcessed(i, *command, data);
        else if (MixChild(i, *command, data))
            ++m_ending.producing;
    }
}

bool CFilterParallelizer::MixChild(int32_t index, CFilterProcessCommand& command, const CProcessData& data) noexcept
{
    const bool enabled = IsChildEnabled(index);
    const CFilterItem& item = GetItem(index);
    // Enabled and running differ while a bypassed child is not yet idle: it is still mixed but no
    // longer counts as producing, so the idle pass-through can be brought in meanwhile.
    const bool running = !item.bypassManager || !item.bypassManager->IsBypassed();
    if (m_summingIndex < 0)
        MixOutputs(command, enabled ? data.samplesCount : 0);
    else
        CallSummingChild(index, data, enabled, false);
    return enabled && running;
}

void CFilterParallelizer::MixChildIfProcessed(int32_t index, CFilterProcessCommand& command, const CProcessData& data) noexcept
{
    const bool enabled = IsChildEnabled(index);
    if (m_summingIndex < 0) {
        if (enabled && command.processed)
            MixOutputs(command, data.samplesCount);
    } else {
        // Called even for a disabled or silent child, because the summing child counts one call
        // per child.
        CallSummingChild(index, data, enabled, true);
    }
    // Tested after the summing call, which may have raised the flag for a child that did not run.
    if (command.processed)
        SetProcessed(true);
}

// Adds one child's outputs to the sums. When each map entry still names the command's own stream
// at the same place, the streams are added directly; any other arrangement goes through the maps.
void CFilterParallelizer::MixOutputs(const CFilterProcessCommand& command, int32_t n) noexcept
{
    const int32_t sources = command.outputMap.GetCount();
    const int32_t sums = m_sumStreams.GetCount();
    if (n < 1 || sources == 0 || sums == 0)
        return;
    const int32_t owned = command.outputs != nullptr ? command.outputs->GetCount() : 0;
    for (int32_t j = 0; j < sources; ++j) {
        const StreamMap::Item& item = command.outputMap.GetItem(j);
        if (j >= owned || item.source != command.outputs || item.index != j) {
            MixStreams(&command.outputMap, &m_sumStreams, n);
            return;
        }
    }
    // As MixStreams: sums beyond the child's outputs receive its last one.
    const auto& outputs = command.outputs->GetVector();
    auto& sum = m_sumStreams.GetVector();
    // With two outputs and four sums the sources are 0, 1, 1 and 1.
    for (int32_t i = 0; i < sums; ++i)
        AddOwnedStream(outputs[std::min(i, sources - 1)], sum[i], n);
}

void CFilterParallelizer::MixIdlePassThrough(const CProcessData& data, int32_t producing) noexcept
{
    if (!m_idlePassThrough || !m_passThrough)
        return;
    // Set before the idle test, so that a block in which the last child stopped producing already
    // starts the pass-through.
    m_passThroughManager.SetBypassed(producing > 0);
    if (m_passThroughManager.IsIdle())
        return;
    const int32_t outs = GetCurrentIOConfiguration().GetOutputs().GetCount();
    m_streamMap.SetCount(outs);
    // The scratch is free again here, because every child of the block has been mixed by now.
    for (int32_t j = 0; j < outs; ++j)
        m_streamMap.SetItem(j, &m_scratchStreams, j);
    CProcessData passData = data;
    passData.outputs = &m_streamMap;
    passData.variations = nullptr;
    m_passThroughManager.Process(passData);
    MixStreams(&m_streamMap, &m_sumStreams, data.samplesCount);
}

// Runs a block in one of three ways: a subclass runs the children, each child writes to streams of
// its own, or all share the scratch. ifNeeded is the variant in which silent children may be
// skipped.
void CFilterParallelizer::ProcessBlock(const CProcessData& data, bool ifNeeded) noexcept
{
    PrepareBlock(data, !ifNeeded);
    RestartSummingChild(ifNeeded);
    const int32_t limit = std::min(GetActiveCount(), GetChildrenCount());
    PrepareCommands(data, limit);
    // Set before the children run, since an override of RunChildren may end children while others
    // are still working.
    m_ending = SEndingBlock{&data, nullptr, limit, 0, 0, ifNeeded};
    if (RunChildren()) {
        EndChildrenThrough(limit - 1);
    } else if (!m_ownOutputs.empty()) {
        // Every child reads the inputs before the first is summed, so that the sums may be made
        // in the caller's outputs even where those are the inputs' own streams.
        for (int32_t i = 0; i < limit; ++i)
            if (CFilterProcessCommand* command = GetCommand(i))
                command->Execute();
        // When the caller's outputs can be taken, the children are summed straight into them and
        // the copy at the end falls away.
        if (m_outputSums.TakeSilenced(data.outputs, data.samplesCount))
            m_ending.sums = data.outputs;
        EndChildrenThrough(limit - 1);
        ExecuteInactiveCommands(data);
    } else {
        for (int32_t i = 0; i < limit; ++i) {
            if (CFilterProcessCommand* command = GetCommand(i))
                command->Execute();
            // Children on the shared scratch write to the same streams, so each must be mixed
            // before the next one runs over its output.
            EndChildrenThrough(i);
        }
        ExecuteInactiveCommands(data);
    }
    // Worked out before m_ending is cleared, as the comparison is lost afterwards.
    const bool summedInPlace = m_ending.sums != nullptr && m_ending.sums == data.outputs;
    // If no child was ended, the sums are still made, so that the caller receives silence and not
    // leftovers of an earlier block.
    if (m_ending.sums == nullptr)
        PrepareSums();
    const int32_t producing = m_ending.producing;
    // Drops the pointers to the caller's block and leaves EndChildrenThrough without effect until
    // the next one.
    m_ending = SEndingBlock{};

    if (data.outputs != nullptr && !summedInPlace) {
        if (!ifNeeded)
            MixIdlePassThrough(data, producing);
        CopyOwnedStreamsOrClear(m_sumStreams.GetVector().GetItems(), m_sumStreams.GetCount(), data.outputs, data.samplesCount);
    }
    // Comes last, once every command has recorded its latency and the summing child has run.
    StoreBlockLatency();
}

void CFilterParallelizer::Process(const CProcessData& data) noexcept
{
    ProcessBlock(data, false);
}

bool CFilterParallelizer::ProcessIfNeeded(const CProcessData& data) noexcept
{
    // A skipped block still passes its parameter changes on, start values before end values so
    // that the later state remains, and clears the outputs so that the caller reads silence.
    if (!NeedsProcessing(data)) {
        if (data.variations != nullptr) {
            SetInputProperties(data.variations->GetStartProperties());
            SetInputProperties(data.variations->GetEndProperties());
        }
        if (data.outputs != nullptr)
            ClearStreams(*data.outputs, data.samplesCount);
        return false;
    }
    ProcessBlock(data, true);
    // True when at least one child, or the summing child on its behalf, produced output in this
    // block.
    return IsProcessed();
}

} // namespace Vesk::Audio::DSP
