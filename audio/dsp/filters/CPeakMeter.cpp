/*
 * Measures a peak, a held peak, a maximum and a clip flag per channel and offers them as decibel
 * output values. A block is measured at once by ProcessAudio or, when a worker task exists, queued
 * in m_buffer and measured by ProcessAsyncBlocks. Both paths publish into m_snapshot, which has
 * two halves of one entry per channel; UpdateOutputParams converts the half that starts at
 * m_currentHalf. The worker fills the other half and then switches under the results lock. OnSetup
 * has to supply the rate first, as UpdateBallistics does nothing while it is 0.
 */
#include "audio/dsp/filters/CPeakMeter.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <mutex>

#include "audio/dsp/core/CFilterProductInfo.h"
#include "audio/dsp/core/DenormalGuard.h"
#include "audio/dsp/core/FilterMakerInfo.h"
#include "audio/dsp/filters/DirtyProperties.h"
#include "framework/core/core/CCharString.h"
#include "framework/datamodel/objects/CEnumToText.h"
#include "framework/datamodel/objects/CParamValueToText.h"

namespace Vesk::Audio::DSP::Filters {

namespace {

using DataModel::Objects::CEnumToText;
using DataModel::Objects::CParamInfo;
using DataModel::Objects::CParamValueToText;
using DataModel::Objects::kParamBoolean;
using DataModel::Objects::kParamContinuous;
using DataModel::Objects::kParamTrigger;

// Dividing -1000 ln 10 by milliseconds times sample rate gives the exponent per sample of a fall
// to one tenth, 20 dB, within that time.
constexpr double kMinusThousandLn10 = -2302.5850929940457;
constexpr double kMinusLn10 = -2.302585092994046;

CParamValueToText* WholeNumbers(const char* format = "%.0f")
{
    return new CParamValueToText(format, false, "{value}");
}

// The order of these seven entries is the index order in which UpdateBallistics reads the values,
// so the two must change together.
const CBaseCoreDSPFilter::ParamInfos& MeterParamInfos()
{
    static const CBaseCoreDSPFilter::ParamInfos infos = [] {
        CBaseCoreDSPFilter::ParamInfos list;
        auto& items = list.GetVector();
        items.SetCount(7, true);
        items[0] = CParamInfo(kParamContinuous, "Attack", "ms", nullptr, WholeNumbers(), 0.0, 1000.0, 0.0);
        items[1] = CParamInfo(kParamContinuous, "Hold", "ms", nullptr, WholeNumbers(), 0.0, 500.0, 0.0);
        items[2] = CParamInfo(kParamContinuous, "Release", "ms", nullptr, WholeNumbers(), 0.0, 3000.0, 400.0);
        items[3] = CParamInfo(kParamContinuous, "Meter Hold", "ms", nullptr, WholeNumbers(), 0.0, 3000.0, 1500.0);
        items[4] = CParamInfo(kParamContinuous, "Hold Reset Speed", "dB/s", nullptr, WholeNumbers(), 0.0, 60.0, 15.0);
        items[5] =
            CParamInfo(kParamTrigger, "Clip Reset", nullptr, "Resets the Clip Memory when value changes", nullptr, 0.0, 1.0, 0.0);
        items[6] = CParamInfo(kParamTrigger, "Max Peak Reset", nullptr, "Resets the Max Value Memory when value changes", nullptr,
                              0.0, 1.0, 0.0);
        return list;
    }();
    return infos;
}

double ToDecibels(double v, double floor)
{
    // Zero has no logarithm and maps to the floor. Small positive values can still come out below
    // the floor; ComputeFromSnapshot clamps them.
    return v > 0.0 ? 20.0 * std::log10(v) : floor;
}

} // namespace

// Negative channel counts are raised to 0 before the cast to size_t, which would otherwise make
// them huge. The snapshot gets two entries per channel and the output values four; m_builtChannels
// records how many channels those output values cover, since OnSetup may change the processed
// count later.
CPeakMeter::CPeakMeter(const Create& create)
    : m_processInfo(create.channels, 0), m_peaks(static_cast<size_t>(std::max(0, create.channels))),
      m_holds(static_cast<size_t>(std::max(0, create.channels))), m_resetWhenInactive(create.resetWhenInactive),
      m_snapshot(static_cast<size_t>(2 * std::max(0, create.channels))), m_floor(create.floor),
      m_floorLinear(std::pow(10.0, create.floor * 0.05)), m_ceiling(create.ceiling), m_peakMaxCeiling(create.peakMaxCeiling),
      m_outputValues(4 * std::max(0, create.channels)), m_builtChannels(std::max(0, create.channels))
{
    DeclareSetUpOnlyLatency(); // none, ever
    ShareInputParamInfos(MeterParamInfos());
    // Common shapes borrow one static description instead of building their own; for the others,
    // privateOutputs picks the list that is filled.
    if (const ParamInfos* shared = DefaultRangeOutputInfos(create)) {
        ShareOutputParamInfos(*shared, create.privateOutputs);
        return;
    }
    BuildOutputInfos(create, create.privateOutputs ? m_outputPrivateParams : m_outputParams);
}

void CPeakMeter::BuildOutputInfos(const Create& create, ParamInfos& target)
{
    const CParamInfo peak(kParamContinuous, "Peak", "dB", nullptr, WholeNumbers("%+.1f"), create.floor, create.ceiling,
                          create.floor);
    const CParamInfo hold(kParamContinuous, "Peak Hold", "dB", nullptr, WholeNumbers("%+.1f"), create.floor, create.ceiling,
                          create.floor);
    const CParamInfo maximum(kParamContinuous, "Peak Max", "dB", nullptr, WholeNumbers("%+.1f"), create.floor,
                             create.peakMaxCeiling, create.floor);
    const CParamInfo clipped(kParamBoolean, "Clipped", nullptr, nullptr, new CEnumToText("No Clip;Clip", 0), 0.0, 1.0, 0.0);
    // This order fixes the meaning of output values 4 * c to 4 * c + 3, which ComputeFromSnapshot
    // and OnSetup write by index.
    const DataModel::Objects::IConstParamInfo* templates[4] = {&peak, &hold, &maximum, &clipped};
    BuildChannelOutputInfos(templates, target, create.channels, "(", ")");
}

const CBaseCoreDSPFilter::ParamInfos* CPeakMeter::DefaultRangeOutputInfos(const Create& create)
{
    // The static lists are built from defaults, so they fit only a record that agrees in each
    // field BuildOutputInfos uses for ranges. A further field that shapes the infos needs
    // comparing here too.
    const Create standard;
    if (create.floor != standard.floor || create.ceiling != standard.ceiling ||
        create.peakMaxCeiling != standard.peakMaxCeiling || create.channels < 1 || create.channels > 2)
        return nullptr;
    auto build = [](int32_t channels) {
        Create shape;
        shape.channels = channels;
        ParamInfos infos;
        BuildOutputInfos(shape, infos);
        return infos;
    };
    static const ParamInfos mono = build(1);
    static const ParamInfos stereo = build(2);
    return create.channels == 1 ? &mono : &stereo;
}

// m_buffer is missing from the list on purpose of ownership: it is a unique_ptr, so a copy has no
// buffer until its own OnSetup makes one.
CPeakMeter::CPeakMeter(const CPeakMeter& other)
    : IFilter(other), TFilterShell(other), m_processInfo(other.m_processInfo), m_releaseCoefficient(other.m_releaseCoefficient),
      m_attackCoefficient(other.m_attackCoefficient), m_holdLength(other.m_holdLength), m_releaseLength(other.m_releaseLength),
      m_peaks(other.m_peaks), m_holdReleaseCoefficient(other.m_holdReleaseCoefficient),
      m_holdAttackCoefficient(other.m_holdAttackCoefficient), m_meterHoldLength(other.m_meterHoldLength),
      m_holdFallLength(other.m_holdFallLength), m_holds(other.m_holds), m_clipReset(other.m_clipReset),
      m_maxReset(other.m_maxReset), m_resetWhenInactive(other.m_resetWhenInactive), m_snapshot(other.m_snapshot),
      m_currentHalf(other.m_currentHalf), m_floor(other.m_floor), m_floorLinear(other.m_floorLinear), m_ceiling(other.m_ceiling),
      m_peakMaxCeiling(other.m_peakMaxCeiling), m_outputValues(other.m_outputValues), m_channels(other.m_channels),
      m_builtChannels(other.m_builtChannels), m_rate(other.m_rate), m_levelsAtRest(other.m_levelsAtRest)
{
    // An atomic has no copy constructor, so its value is carried over by hand.
    m_tail.store(other.m_tail.load());
}

CPeakMeter::~CPeakMeter()
{
    // ProcessAsyncBlocks uses the level and snapshot vectors, so the worker has to be let go
    // before they are destroyed.
    ReleaseWorker();
}

void CPeakMeter::BuildChannelOutputInfos(const DataModel::Objects::IConstParamInfo* templates[4], ParamInfos& target, int32_t n,
                                         const char* open, const char* close)
{
    auto& items = target.GetVector();
    if (n <= 0) {
        items.SetCount(0, true);
        return;
    }
    items.SetCount(4 * n, true);
    for (int32_t k = 1; k <= n; ++k) {
        for (int j = 0; j < 4; ++j) {
            // Channel k counts from 1 for the name but from 0 for the index: k = 2 and j = 1 fill
            // item 5, named "Peak Hold(2)" with round brackets. A single channel keeps the plain
            // names.
            CParamInfo& info = items[4 * (k - 1) + j];
            info.CopyFrom(*templates[j]);
            if (n >= 2) {
                Core::CCharString name(templates[j]->GetName());
                Core::CCharString number;
                Core::IntToString(k, number);
                name.Append(open);
                name.AppendString(number);
                name.Append(close);
                info.SetName(name.GetString());
            }
        }
    }
}

void CPeakMeter::UpdateBallistics(const IConstFilterProperties& properties)
{
    const double r = m_rate;
    // Unchanged properties return here, which spares the exponentials on most calls and keeps the
    // reset triggers from being looked at.
    if (r == 0.0 || !HasDirtyProperties(properties))
        return;
    const auto& v = properties.GetParamsValues();
    if (v.GetCount() < 7)
        return;
    const double A = v.GetAt(0), H = v.GetAt(1), R = v.GetAt(2), M = v.GetAt(3), S = v.GetAt(4);
    const double C = v.GetAt(5), X = v.GetAt(6);
    const double a = A * r * 0.001;
    // Times become sample counts: 500 ms at 48000 is 24000. This one is rounded, the others below
    // are cut off.
    m_holdLength = static_cast<int32_t>(H * r * 0.001 + 0.5);
    const double q = R * r * 0.001;
    m_releaseLength = static_cast<int32_t>(q);
    // m_releaseLength is the number of samples per 20 dB of fall: 400 ms at 48000 gives 19200. A
    // time of 0 gives the coefficient 0, with which the level jumps to its target in one sample.
    m_releaseCoefficient = q != 0.0 ? std::exp(kMinusThousandLn10 / (R * r)) : 0.0;
    m_attackCoefficient = a != 0.0 ? std::exp(kMinusThousandLn10 / (A * r)) : 0.0;
    m_meterHoldLength = static_cast<int32_t>(M * r * 0.001);
    // u is the fall per sample in units of 20 dB. 15 dB/s at 48000 gives 1 / 64000, so 64000
    // samples, or 1.33 seconds, per 20 dB.
    const double u = S / (r * 20.0);
    if (u != 0.0) {
        m_holdFallLength = static_cast<int32_t>(1.0 / u);
        m_holdReleaseCoefficient = std::exp(u * kMinusLn10);
    } else {
        // Speed 0 means the hold does not fall: with coefficient 1 the formula in MeasureBlock
        // returns the held value itself.
        m_holdFallLength = 0;
        m_holdReleaseCoefficient = 1.0;
    }
    // Coefficient 0 lets the hold jump straight onto a higher peak.
    m_holdAttackCoefficient = 0.0;

    // The trigger acts on a change in either direction: 0 to 1 and 1 to 0 both clear the flags,
    // while a value that stays at 1 does nothing.
    const bool clip = C > 0.5;
    if (clip != m_clipReset) {
        m_clipReset = clip;
        for (CChannelPeak& peak : m_peaks)
            peak.clip = false;
    }
    const bool maxReset = X > 0.5;
    if (maxReset != m_maxReset) {
        m_maxReset = maxReset;
        for (CChannelPeak& peak : m_peaks)
            peak.maximum = 0.0;
    }

    // The tail is the longer of two times: hold plus fall of the peak, and hold plus fall of the
    // held peak. The lengths are per 20 dB, hence the factor 0.05 per dB. With a span of 60 dB and
    // a release length of 19200, the peak needs 19200 * 70 * 0.05 = 67200 samples.
    const double span = m_ceiling - m_floor;
    const int64_t t1 =
        m_holdLength + (m_releaseLength != 0 ? static_cast<int64_t>(m_releaseLength * std::fabs(span + 10.0) * 0.05) : 0);
    const int64_t t2 =
        m_meterHoldLength + (m_holdFallLength != 0 ? static_cast<int64_t>(m_holdFallLength * std::fabs(span) * 0.05) : 0);
    // Ten seconds at most, however slow the fall.
    const int64_t cap = static_cast<int64_t>(10.0 * r);
    const auto tail = static_cast<int32_t>(std::min(std::max(t1, t2), cap));
    // The worker may lengthen the tail of a meter whose owners sleep.
    if (m_tail.exchange(tail, std::memory_order_relaxed) != tail)
        WakeOwners();
}

void CPeakMeter::SetInputProperties(const IConstFilterProperties& properties) noexcept
{
    if (!HasWorkerTask()) {
        UpdateBallistics(properties);
        return;
    }
    // With a worker the ballistics belong to its thread, so the properties are handed over and
    // applied in ProcessAsyncBlocks.
    if (m_buffer->UpdateAsyncProperties(properties))
        m_buffer->GetWorkerTask()->Trigger();
}

namespace {

// Whether the first n samples of a stream (those it has) are all zero, either sign; the bits
// are or-ed without a branch so that the plain case vectorises.
bool HoldsZerosOnly(const IAudioStream& stream, int32_t n)
{
    const float* samples = stream.GetSamples();
    const int32_t count = std::min(n, stream.GetSamplesCount());
    if (samples == nullptr || count <= 0)
        return true;
    const int32_t stride = stream.GetStride();
    // With stride 0 each index reads the same sample, so one test answers for the block.
    if (stride == 0)
        return (std::bit_cast<uint32_t>(samples[0]) & 0x7fffffffu) == 0;
    uint32_t bits = 0;
    if (stride == 1) {
        for (int32_t i = 0; i < count; ++i)
            bits |= std::bit_cast<uint32_t>(samples[i]);
    } else {
        for (int32_t i = 0; i < count; ++i)
            bits |= std::bit_cast<uint32_t>(samples[static_cast<int64_t>(i) * stride]);
    }
    // The mask drops the sign bit, so -0.0, whose bits are 0x80000000, counts as zero.
    return (bits & 0x7fffffffu) == 0;
}

} // namespace

void CPeakMeter::MeasureBlock(const IAudioStreamVector& inputs, int32_t n)
{
    if (n < 1)
        return;
    // Cleared before any level can rise; otherwise the next ResetLevels would take the levels for
    // reset and leave them standing.
    m_levelsAtRest = false;
    const double floorLinear = m_floorLinear;
    const int32_t channels = std::min<int32_t>(static_cast<int32_t>(m_peaks.size()), inputs.GetCount());
    for (int32_t c = 0; c < channels; ++c) {
        const IAudioStream& stream = inputs.GetAt(c);
        CChannelPeak& peak = m_peaks[c];
        CChannelHold& hold = m_holds[c];
        // A silent meter that already rests at the floor costs nothing: a stream flagged silent,
        // or one whose block holds zeros only (an idle device's input).
        if (peak.value <= floorLinear && hold.value <= floorLinear && (stream.IsSilent() || HoldsZerosOnly(stream, n)))
            continue;
        // Beyond a short stream (or a silent one) the samples are zeros. The stream is asked once
        // for the block, not once per sample.
        const float* samples = stream.IsSilent() ? nullptr : stream.GetSamples();
        const int32_t stride = stream.GetStride();
        // A count of 0 does not end the work: the loop still runs n times on zeros, so hold times
        // pass and levels fall.
        const int32_t count = samples != nullptr ? std::min(n, stream.GetSamplesCount()) : 0;
        for (int32_t i = 0; i < n; ++i) {
            const float s = i < count ? samples[static_cast<int64_t>(i) * stride] : 0.0f;
            const float magnitude = std::fabs(s);
            const double x = static_cast<double>(magnitude);
            double value = peak.value;
            // A louder sample restarts the hold time and pulls the level towards it: from 0.2 to a
            // sample of 1.0 with coefficient 0.5 gives 0.6. Otherwise the hold time runs out
            // first, and then the level falls towards the current sample, not towards zero.
            if (x > value) {
                peak.counter = 0;
                value = (value - x) * m_attackCoefficient + x;
            } else if (peak.counter < m_holdLength) {
                ++peak.counter;
            } else {
                value = (value - x) * m_releaseCoefficient + x;
            }
            // Tested on the raw sample, so a slow attack cannot hide a clip. Exactly 1.0 is not
            // one, and the flag stays set until the Clip Reset trigger.
            if (magnitude > 1.0f)
                peak.clip = true;
            // An exponential fall would otherwise linger among subnormal numbers, which are slow
            // on many processors.
            value = FlushTinyDouble(value);
            peak.value = value;
            if (value > peak.maximum)
                peak.maximum = value;

            // The hold follows the smoothed peak rather than the sample, so the attack time shapes
            // both.
            const double g = value;
            double held = hold.value;
            if (g > held) {
                hold.counter = 0;
                held = (held - g) * m_holdAttackCoefficient + g;
            } else if (hold.counter < m_meterHoldLength) {
                ++hold.counter;
            } else {
                held = (held - g) * m_holdReleaseCoefficient + g;
            }
            hold.value = FlushTinyDouble(held);
        }
    }
}

void CPeakMeter::Publish(int32_t half)
{
    const size_t channels = m_peaks.size();
    // half is an offset into m_snapshot, 0 or the channel count, not a number of 0 or 1.
    for (size_t c = 0; c < channels && half + c < m_snapshot.size(); ++c) {
        CMeterSnapshot& entry = m_snapshot[half + c];
        entry.peak = m_peaks[c].value;
        entry.maximum = m_peaks[c].maximum;
        entry.hold = m_holds[c].value;
        entry.clip = m_peaks[c].clip;
    }
}

void CPeakMeter::ResetLevels()
{
    // Block after block without a listener the levels are reset already: nothing to write.
    if (m_levelsAtRest)
        return;
    m_levelsAtRest = true;
    // The maximum and the clip flag are left alone; UpdateBallistics clears them through their
    // triggers.
    for (CChannelPeak& peak : m_peaks) {
        peak.counter = 0;
        peak.value = 0.0;
    }
    for (CChannelHold& hold : m_holds) {
        hold.counter = 0;
        hold.value = 0.0;
    }
}

bool CPeakMeter::NeedsProcessing(const CProcessData& data) const noexcept
{
    // Processing goes on after the base class would stop, so that the displayed levels can finish
    // falling.
    return TFilterShell::NeedsProcessing(data) || IsFallingToTheFloor();
}

bool CPeakMeter::IsFallingToTheFloor() const noexcept
{
    // A worker's levels are its own; its tail stands for them.
    if (HasWorkerTask())
        return false;
    // The peak always falls; a hold without a fall speed stays where it is.
    const bool holdFalls = m_holdReleaseCoefficient < 1.0;
    for (size_t c = 0; c < m_peaks.size(); ++c) {
        if (m_peaks[c].value > m_floorLinear || (holdFalls && m_holds[c].value > m_floorLinear))
            return true;
    }
    return false;
}

void CPeakMeter::ProcessAudio(const CProcessData& data) noexcept
{
    if (data.inputs == nullptr || data.outputs == nullptr)
        return;
    // A block with fewer streams than metered channels is skipped whole, its property changes
    // included.
    if (data.inputs->GetCount() < static_cast<int>(m_peaks.size()))
        return;
    const bool worker = HasWorkerTask();
    // Collects whether anything was queued, so that this method wakes the worker once at the end
    // rather than per item.
    bool noted = false;
    if (data.variations) {
        if (worker) {
            // Both results are stored before they are combined: calling inside the || would skip
            // the end properties whenever the start ones were noted.
            const bool fromStart = m_buffer->UpdateAsyncProperties(data.variations->GetStartProperties());
            const bool fromEnd = m_buffer->UpdateAsyncProperties(data.variations->GetEndProperties());
            noted = fromStart || fromEnd;
        } else {
            UpdateBallistics(data.variations->GetStartProperties());
            UpdateBallistics(data.variations->GetEndProperties());
        }
    }
    if (m_resetWhenInactive && data.reservedValue == 0) {
        OnReset();
    } else if (worker) {
        // The push stands on the left of || so that the block is queued even if noted is already
        // true.
        noted = m_buffer->PushAsyncBlock(data) || noted;
    } else {
        MeasureBlock(*data.inputs, data.samplesCount);
        // Without a worker the halves are not switched: the block overwrites the current one, and
        // the new revision tells UpdateOutputParams to compute again.
        Publish(m_currentHalf);
        ++m_snapshotRevision;
    }
    if (worker && noted)
        m_buffer->GetWorkerTask()->Trigger();
}

void CPeakMeter::ProcessAsyncBlocks()
{
    m_buffer->PopAsyncBlock(0);
    // A reset requested through OnReset comes before the measurement, so the levels of this block
    // are kept.
    if (m_buffer->IsWorkerPending())
        ResetLevels();
    UpdateBallistics(m_buffer->GetWorkerProperties());
    // Otherwise the next block would find the same properties dirty and recompute the ballistics
    // for nothing.
    m_buffer->GetWorkerProperties().ClearDirtyFlags();
    const CAsyncBlock& block = m_buffer->GetWorkerBlock();
    MeasureBlock(block.streams, block.samplesCount);
    const int32_t channels = static_cast<int32_t>(m_peaks.size());
    int32_t other;
    {
        std::lock_guard<System::CCriticalSection> guard(m_buffer->GetResultsLock());
        // With 6 channels the halves start at 0 and 6.
        other = m_currentHalf == 0 ? channels : 0;
    }
    // Filled without the lock, since readers look only at the current half. The switch below takes
    // the lock, so a reader gets either the old half or the finished new one.
    Publish(other);
    std::lock_guard<System::CCriticalSection> guard(m_buffer->GetResultsLock());
    m_currentHalf = other;
}

void CPeakMeter::OnSetup(const CProcessSetup& setup, bool, double newRate, double)
{
    // The worker goes first, because the vectors it works on are resized below.
    ReleaseWorker();
    m_rate = newRate;
    const int32_t channels = m_inputsCount;
    const int32_t previous = static_cast<int32_t>(m_snapshot.size() / 2);
    m_snapshot.resize(static_cast<size_t>(2 * channels));
    m_snapshot.shrink_to_fit();
    m_peaks.resize(static_cast<size_t>(channels));
    m_peaks.shrink_to_fit();
    m_holds.resize(static_cast<size_t>(channels));
    m_holds.shrink_to_fit();
    // The offset of the second half is the channel count, so it moves when that count changes.
    if (m_currentHalf != 0)
        m_currentHalf = channels;
    for (int32_t c = 0; c < channels; ++c) {
        CMeterSnapshot& entry = m_snapshot[m_currentHalf + c];
        entry.peak = 0.0;
        entry.maximum = 0.0;
        entry.hold = 0.0;
        if (c >= previous)
            entry.clip = false;
    }
    // ComputeFromSnapshot no longer reaches channels beyond the new count, and their outputs would
    // freeze at the last reading. With 6 built and 2 in use, values 8 to 23 are put to rest.
    for (int32_t c = channels; c < m_builtChannels; ++c) {
        m_outputValues.SetValue(4 * c, m_floor);
        m_outputValues.SetValue(4 * c + 1, m_floor);
        m_outputValues.SetValue(4 * c + 2, m_floor);
        m_outputValues.SetValue(4 * c + 3, 0.0);
    }
    // These writes bypass the change test in ComputeFromSnapshot, so the flag makes the next
    // UpdateOutputParams report them.
    m_valuesWrittenAside = true;
    ++m_snapshotRevision;
    m_channels = channels;
    if (channels >= kWorkerChannels) {
        if (!m_buffer)
            m_buffer = std::make_unique<CAsyncBlockBuffer>();
        // Storage and starting properties have to be in place before the task starts using them.
        m_buffer->SetupAsyncBlockBuffer(channels, setup.maxBlockSize, 2);
        m_buffer->InitAsyncProperties(*this);
        m_buffer->StartWorkerTask(m_command);
    } else if (m_buffer) {
        m_buffer->SetupAsyncBlockBuffer(0, 0, 0);
    }
}

void CPeakMeter::OnReset()
{
    if (HasWorkerTask()) {
        // The levels belong to the worker, so the reset is only marked here and carried out in
        // ProcessAsyncBlocks.
        if (m_buffer->TrySetPending())
            m_buffer->GetWorkerTask()->Trigger();
        return;
    }
    ResetLevels();
}

bool CPeakMeter::ComputeFromSnapshot()
{
    // The output values were sized at construction, so channels added by a later setup are
    // measured but have no output.
    const int32_t channels = std::min<int32_t>(m_channels, m_builtChannels);
    const double floor = m_floor;
    // Limits to the floor and the given ceiling: a peak of 0.5 gives about -6.02 dB, while 2.0
    // with a ceiling of 6 gives 6 instead of 6.02.
    const auto clamp = [floor](double x, double lo, double hi) { return std::max(lo, std::min(hi, std::max(floor, x))); };
    bool moved = false;
    const auto set = [&](int32_t index, double value) {
        if (m_outputValues.GetValue(index) != value) {
            m_outputValues.SetValue(index, value);
            moved = true;
        }
    };
    for (int32_t c = 0; c < channels && m_currentHalf + c < static_cast<int32_t>(m_snapshot.size()); ++c) {
        const CMeterSnapshot& e = m_snapshot[m_currentHalf + c];
        set(4 * c, clamp(ToDecibels(e.peak, floor), floor, m_ceiling));
        set(4 * c + 1, clamp(ToDecibels(e.hold, floor), floor, m_ceiling));
        set(4 * c + 2, clamp(ToDecibels(e.maximum, floor), floor, m_peakMaxCeiling));
        set(4 * c + 3, e.clip ? 1.0 : 0.0);
    }
    return moved;
}

bool CPeakMeter::UpdateOutputParams()
{
    bool moved = false;
    // The worker does not advance m_snapshotRevision, so with one the values are computed on each
    // call, under the lock that guards the switch of halves.
    if (HasWorkerTask()) {
        std::lock_guard<System::CCriticalSection> guard(m_buffer->GetResultsLock());
        moved = ComputeFromSnapshot();
    } else if (m_computedRevision != m_snapshotRevision) {
        // The values of a snapshot no block has published into since are those computed then.
        moved = ComputeFromSnapshot();
        m_computedRevision = m_snapshotRevision;
    }
    // Values written by OnSetup are reported once, then the flag is taken back.
    moved = moved || m_valuesWrittenAside;
    m_valuesWrittenAside = false;
    return moved && m_outputValues.GetCount() > 0;
}

const FilterValues::Params& CPeakMeter::GetOutputParamsValues() const
{
    // Public and private outputs share m_outputValues; whichever info list is filled decides which
    // of the two getters hands it out.
    return GetOutputParamsInfo().GetCount() > 0 ? m_outputValues : CBaseCoreDSPFilter::GetOutputParamsValues();
}

const FilterValues::Params& CPeakMeter::GetPrivateOutputParamsValues() const
{
    return GetPrivateOutputParamsInfo().GetCount() > 0 ? m_outputValues : CBaseCoreDSPFilter::GetPrivateOutputParamsValues();
}

} // namespace Vesk::Audio::DSP::Filters
