// The convolver's worker side: from the handed-over properties to prepared convolvers and
// display curves, then the hand-over to the audio thread.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <vector>

#include "audio/dsp/core/RealFFT.h"
#include "audio/dsp/filters/CBgFFTConvolver.h"
#include "audio/files/AudioFiles.h"
#include "audio/files/CAudioData.h"
#include "audio/files/CAudioDataCurve.h"
#include "framework/core/core/TConstrainedSplineInterpolator.h"
#include "framework/core/core/TLookupTable.h"
#include "framework/core/system/CWorkerThreadsPool.h"
#include "framework/datamodel/objects/IDynamicPropertyValue.h"
#include "framework/math/CConstantFunction.h"
#include "framework/math/CFunctionMTRefCountProxy.h"
#include "framework/math/TLUTFunction.h"
#include "platform/fft/TwoStageFFTConvolver.h"
#include "product/effects/CConvolver.h"
#include "product/effects/CMixFunction.h"

namespace Vesk::Audio::DSP::Filters {

namespace {

using SpectrumTable = Core::TLookupTable<double, Core::TConstrainedSplineInterpolator<double, double>>;
using SpectrumFunction = Math::TLUTFunction<SpectrumTable>;

// Trailing samples at or below this magnitude are not convolved.
constexpr float kSilenceThreshold = 1e-10f;
// Top of the displayed frequency axis in Hz, the same at each sample rate. When half the rate lies
// below it, MakeSpectrum fills the entries above that point with 0.
constexpr double kSpectrumTop = 22000.0;
// Long IRs (from here on) get longer tail partitions.
constexpr size_t kLongImpulseResponse = 32001;
// A power of two, like each head << shift, so capping a tail block here still yields a power of
// two.
constexpr size_t kLargestTailBlock = 16384;

// Replaces subnormal results by 0, since arithmetic on them can be very slow on many processors.
// Infinities and NaN pass through unchanged.
float Flush(float x)
{
    return std::fpclassify(x) == FP_SUBNORMAL ? 0.0f : x;
}

// Samples of channel c of contiguous or strided audio data.
float SampleAt(const IAudioStream& stream, size_t i)
{
    // The index counts frames, not floats: with a stride of 2, i = 3 reads element 6. The stride
    // is raised to at least 1; callers check HasSamples first, as the pointer itself is not tested
    // here.
    return stream.GetSamples()[i * static_cast<size_t>(std::max(1, stream.GetStride()))];
}

// Longer data is read only up to 2147483647 samples, so the result always fits an int32_t.
size_t CountOf(const IAudioData& data)
{
    return static_cast<size_t>(std::min<uint64_t>(data.GetSamplesCount(), std::numeric_limits<int32_t>::max()));
}

bool HasSamples(const IAudioStream& stream)
{
    return stream.GetSamples() != nullptr && stream.GetStride() != 0;
}

// The largest sum of squares of any one channel, not an average: channels {0.5, 0.5} and {1, 0}
// give 0.5 and 1, so the answer is 1. Data without channels answers 1, silent data 0; Prepare
// raises the value to at least 1 before it divides by it.
double LargestEnergy(const IAudioData& data)
{
    const auto& streams = data.GetStreams();
    if (streams.GetCount() == 0)
        return 1.0;
    const size_t n = CountOf(data);
    double largest = 0.0;
    for (int c = 0; c < streams.GetCount(); ++c) {
        if (!HasSamples(streams.GetAt(c)))
            continue;
        double sum = 0.0;
        for (size_t i = 0; i < n; ++i) {
            const double x = SampleAt(streams.GetAt(c), i);
            sum += x * x;
        }
        largest = std::max(largest, sum);
    }
    return largest;
}

// One peak over all channels, so that normalising by it keeps their balance. It is 0 for silent or
// empty data, which the caller must check before dividing.
double Peak(const IAudioData& data)
{
    const auto& streams = data.GetStreams();
    const size_t n = CountOf(data);
    double peak = 0.0;
    for (int c = 0; c < streams.GetCount(); ++c)
        if (HasSamples(streams.GetAt(c)))
            for (size_t i = 0; i < n; ++i)
                peak = std::max(peak, static_cast<double>(std::fabs(SampleAt(streams.GetAt(c), i))));
    return peak;
}

// The index after the last sample above the threshold.
size_t NonSilentLength(const IAudioStream& stream, size_t n)
{
    if (!HasSamples(stream))
        return 0;
    // Only the end is cut; silence inside the response stays, because it is timing. {0.5, 0, 0.2,
    // 0, 0} gives 3, and an all-silent channel gives 0.
    while (n > 0 && std::fabs(SampleAt(stream, n - 1)) <= kSilenceThreshold)
        --n;
    return n;
}

// True when shaping would leave the samples as they are, so Prepare can use the IR without a
// private copy. The fade rates are not compared because they have no effect while the fade lengths
// are 0. Any new shaping step in ShapeWorkData needs its neutral value tested here, or it would be
// skipped.
bool IsIdentity(const CConvolver::CSettings& s, float scale)
{
    return scale == 1.0f && s.start == 0.0 && s.fadeIn == 0.0 && s.length >= 1.0 && s.fadeOut == 0.0 && s.mix == 1.0 &&
           !s.reverse;
}

// Applies the trim, reverse, scale and fades to a private copy with separate channels; answers
// the length the trim leaves.
size_t ShapeWorkData(CAudioData& data, const CConvolver::CSettings& s, double scale)
{
    size_t length = CountOf(data);
    // Start is a fraction of the whole IR, length a fraction of what remains after the start. With
    // 1000 samples, start 0.25 and length 0.5, the offset is 250, 750 samples are kept and 375
    // remain after the trim.
    const auto offset = static_cast<size_t>(std::clamp(s.start, 0.0, 1.0) * static_cast<double>(length));
    const size_t kept = length - std::min(offset, length);
    const size_t trimmed =
        s.length < 1.0 ? static_cast<size_t>(std::clamp(s.length, 0.0, 1.0) * static_cast<double>(kept)) : kept;
    for (int c = 0; c < data.GetChannelsCount(); ++c) {
        float* x = data.GetStream(c).GetSamplesForWriting();
        if (x == nullptr)
            continue;
        // Source and destination overlap, hence memmove. A start of 1 keeps nothing and leaves
        // nothing to move.
        if (offset != 0 && kept != 0)
            std::memmove(x, x + offset, kept * sizeof(float));
        // Reversing comes after the trim, so the selected stretch is the one turned round, and
        // before the fades, so the fade-in shapes the beginning as it will be heard.
        if (s.reverse)
            std::reverse(x, x + trimmed);
        // The wet share of the mix is baked into the samples here; the matching dry share is added
        // later by AddDryImpulse, untouched by gain and fades.
        for (size_t i = 0; i < trimmed; ++i)
            x[i] = Flush(static_cast<float>(static_cast<double>(x[i]) * scale * s.mix));
        if (s.fadeIn != 0.0) {
            // The fade length is a fraction of the trimmed length: 0.25 of 400 samples gives a
            // step of 0.01 and shapes samples 0 to 99. With nothing left after the trim the step
            // is infinite, but the loop does not run.
            const double step = 1.0 / (s.fadeIn * static_cast<double>(trimmed));
            const CMixFunction shape = CMixFunction::ForRate(s.fadeInRate);
            for (size_t i = 0; i < trimmed && static_cast<double>(i) * step < 1.0; ++i)
                x[i] = static_cast<float>(x[i] * shape.Evaluate(static_cast<double>(i) * step));
        }
        if (s.fadeOut != 0.0) {
            const double step = 1.0 / (s.fadeOut * static_cast<double>(trimmed));
            const CMixFunction shape = CMixFunction::ForRate(s.fadeOutRate);
            // The mirror of the fade-in: k counts back from the last sample, so the end gets the
            // shape's value at 0. Where both fades overlap, their factors multiply.
            for (size_t k = 0; k < trimmed && static_cast<double>(k) * step < 1.0; ++k) {
                float& y = x[trimmed - 1 - k];
                y = static_cast<float>(y * shape.Evaluate(static_cast<double>(k) * step));
            }
        }
    }
    data.SetSamplesCount(trimmed);
    return trimmed;
}

// The dry part of the mix rides on a unit impulse at the IR's start. An IR trimmed to nothing
// keeps that impulse, so the dry signal is never lost.
bool AddDryImpulse(CAudioData& data, double mix)
{
    // An empty IR has no sample to carry the impulse, so room for one is made first. On failure
    // the caller drops the copy and goes on without work data.
    if (data.GetSamplesCount() == 0) {
        data.SetSamplesCount(1);
        if (!data.AllocateSeparate())
            return false;
    }
    // With a mix of 0.3 the samples were already scaled by 0.3, and 0.7 is added to the first one.
    // At a mix of 1 this adds 0.
    for (int c = 0; c < data.GetChannelsCount(); ++c)
        if (float* x = data.GetStream(c).GetSamplesForWriting())
            x[0] = static_cast<float>(x[0] + (1.0 - mix));
    return true;
}

// The smallest power of two that holds the block, and at least 2: 500 gives 512, 512 stays 512,
// and 0 or a negative size gives 2.
size_t HeadSize(int32_t blockSize)
{
    size_t h = 2;
    while (h < static_cast<size_t>(std::max(blockSize, 2)))
        h <<= 1;
    return h;
}

// Small heads get a larger multiple, so that their tail blocks do not become tiny. A head of 512
// gives 4096 for 20000 samples; for 100000 samples 512 << 5 is 16384, just at the cap. A head of
// 16 gives 256 for a short IR.
size_t TailBlockSize(size_t head, size_t effectiveLength)
{
    int shift = 0;
    if (effectiveLength < kLongImpulseResponse)
        shift = head < 32 ? 4 : 3;
    else
        shift = head < 32 ? 7 : (head < 128 ? 6 : 5);
    return std::min(head << shift, kLargestTailBlock);
}

// Averages the channels into one signal, pads it with zeros to a power of two, transforms it in
// place and stores the bin magnitudes in a lookup table. The caller must pass at least one
// channel, since the average divides by their count, and owns the returned function.
Math::IFunction* MakeSpectrum(const IAudioData& data, size_t longest, double rate)
{
    size_t size = 2;
    while (size < longest)
        size <<= 1;
    std::vector<float> buffer(size, 0.0f);
    const auto& streams = data.GetStreams();
    const size_t n = std::min(CountOf(data), longest);
    const float share = 1.0f / static_cast<float>(streams.GetCount());
    for (int c = 0; c < streams.GetCount(); ++c)
        if (HasSamples(streams.GetAt(c)))
            for (size_t i = 0; i < n; ++i)
                buffer[i] += SampleAt(streams.GetAt(c), i) * share;
    RealFFT(static_cast<int32_t>(size), 1, buffer.data());

    auto* function = new SpectrumFunction();
    SpectrumTable& table = function->GetTable();
    // One entry per bin from 0 to the bin nearest the top frequency. A size of 4096 at 44100 Hz
    // gives 4096 * 22000 / 44100 = 2043.4, so 2044 entries. A rate of 0 gives an empty table
    // instead of a division by zero.
    const int count =
        rate > 0.0 ? static_cast<int>(std::min<double>(std::trunc(static_cast<double>(size) * kSpectrumTop / rate + 0.5) + 1.0,
                                                       SpectrumTable::kMaxCount))
                   : 0;
    table.SetMin(0.0);
    table.SetMax(kSpectrumTop);
    table.SetCount(count);
    double* values = table.GetValues();
    const size_t half = size / 2;
    // The transform packs two real values into the first pair: buffer[0] is bin 0 and buffer[1] is
    // the bin at half the rate. The other bins are real and imaginary pairs. At 32000 Hz a size of
    // 4096 asks for 2817 entries, and those past bin 2048 become 0.
    for (int k = 0; k < count; ++k) {
        const auto bin = static_cast<size_t>(k);
        if (bin == 0)
            values[k] = std::fabs(buffer[0]);
        else if (bin < half)
            values[k] = std::hypot(static_cast<double>(buffer[2 * bin]), static_cast<double>(buffer[2 * bin + 1]));
        else if (bin == half)
            values[k] = std::fabs(buffer[1]);
        else
            values[k] = 0.0;
    }
    // The guards lie outside the entries, so they are written once the values stand. The leading
    // one is set last, so that its 0 is what remains.
    table.WriteGuards();
    if (count > 0)
        values[-1] = 0.0; // the leading guard
    return new Math::CFunctionMTRefCountProxy(function);
}

// Null items are harmless, and each pointer is nulled after deletion while the vector keeps its
// size, so a second pass deletes nothing twice.
template <class T>
void DeleteAll(std::vector<T*>& items)
{
    for (T*& item : items) {
        delete item;
        item = nullptr;
    }
}

} // namespace

// Frees whatever was built when a preparation ends early, for instance on a failed allocation.
// After a hand-over the members are empty and nothing is deleted here.
CConvolver::CPrepared::~CPrepared()
{
    DeleteAll(convolvers);
    delete waveform;
    delete spectrum;
}

// Makes one slot per processed channel. A slot stays null where the IR has no matching channel,
// and all stay null without data; such a set is still handed over and replaces the pending one.
void CConvolver::BuildConvolvers(const IAudioData* data, CPrepared& prepared) const
{
    const int32_t channels = std::max(GetInputsCount(), GetOutputsCount());
    prepared.convolvers.assign(static_cast<size_t>(std::max(channels, 0)), nullptr);
    if (data == nullptr)
        return;
    const size_t head = HeadSize(m_blockSize);
    const size_t count = CountOf(*data);
    const auto& streams = data->GetStreams();
    for (int32_t u = 0; u < channels && u < streams.GetCount(); ++u) {
        const IAudioStream& stream = streams.GetAt(u);
        // Each channel is cut to its own audible length, so its tail size and convolver kind can
        // differ from its neighbours'. The longest one also sets the transform size in
        // BuildDisplays.
        const size_t length = NonSilentLength(stream, count);
        prepared.longest = std::max(prepared.longest, length);
        const size_t tail = TailBlockSize(head, length);
        // The background kind is used only when enough remains beyond two tail blocks. A tail of
        // 256 needs at least 512 + 1024 = 1536 samples, a tail of 4096 needs 16384. The first test
        // below also keeps the unsigned subtraction from wrapping.
        const size_t floor = 2 * tail <= 1024 ? 1024 : 2 * tail;
        fftconvolver::TwoStageFFTConvolver* convolver = nullptr;
        if (length < 2 * tail || length - 2 * tail < floor)
            convolver = new fftconvolver::TwoStageFFTConvolver();
        else
            convolver = new CBgFFTConvolver(m_processingPool);
        const float* samples = HasSamples(stream) ? stream.GetSamples() : nullptr;
        // If the response cannot be set up, a second Init with no samples gives the channel an
        // empty response in place of a failed one.
        if (!convolver->Init(static_cast<size_t>(m_blockSize), tail, samples, samples != nullptr ? length : 0,
                             static_cast<size_t>(std::max(1, stream.GetStride()))))
            convolver->Init(static_cast<size_t>(m_blockSize), tail, nullptr, 0, 1);
        prepared.convolvers[static_cast<size_t>(u)] = convolver;
    }
    // A mono IR: the other channels copy what channel 0 prepared. Copies of a background
    // convolver keep their tail work off the audio thread too.
    if (streams.GetCount() != 1 || channels < 2 || prepared.convolvers[0] == nullptr)
        return;
    const fftconvolver::TwoStageFFTConvolver& first = *prepared.convolvers[0];
    const bool background = dynamic_cast<const CBgFFTConvolver*>(&first) != nullptr;
    for (size_t u = 1; u < prepared.convolvers.size(); ++u) {
        fftconvolver::TwoStageFFTConvolver* copy = nullptr;
        // Assignment through the base class cannot change an object's type, so the copy is created
        // as the same kind as channel 0 before it takes over its state.
        if (background)
            copy = new CBgFFTConvolver(m_processingPool);
        else
            copy = new fftconvolver::TwoStageFFTConvolver();
        *copy = first;
        prepared.convolvers[u] = copy;
    }
}

void CConvolver::BuildDisplays(const IAudioData* data, std::unique_ptr<CAudioData>& copy, PropertyValueItem* value,
                               CPrepared& prepared) const
{
    if (data == nullptr) {
        prepared.waveform = new Math::CConstantFunction(0.0);
        prepared.spectrum = new Math::CConstantFunction(1.0);
        return;
    }
    // The spectrum is made first, while copy still owns the data it may read; the release further
    // down gives that ownership away. Silent data gets the constant 1 instead of a transform.
    if (data->GetStreams().GetCount() > 0 && prepared.longest > 0)
        prepared.spectrum = MakeSpectrum(*data, prepared.longest, m_rate);
    else
        prepared.spectrum = new Math::CConstantFunction(1.0);
    auto* curve = new CAudioDataCurve();
    curve->SetLengthLimit(prepared.length);
    // A private copy passes to the curve, which then keeps the shaped samples. An IR used
    // unchanged has no copy, so the curve refers to the property value that holds it.
    if (copy)
        curve->SetAudioData(copy.release());
    else
        curve->SetSharedValue(value);
    prepared.waveform = new Math::CFunctionMTRefCountProxy(curve);
}

// Exchanges the pending set and displays under the lock and deletes what they replace afterwards.
// The prepared object gives up ownership of everything it held.
void CConvolver::HandOver(CPrepared& prepared)
{
    Convolvers dropped;
    std::vector<Math::IFunction*> displays;
    {
        std::lock_guard<System::CCriticalSection> lock(m_buffer.GetResultsLock());
        // Two entries per slot are reserved, one pending and one retired, so the pushes in the
        // loop do not reallocate. The loop indexes m_retired with m_pending's size, so both must
        // be kept the same length.
        dropped.reserve(2 * m_pending.size());
        for (size_t u = 0; u < m_pending.size(); ++u) {
            dropped.push_back(m_pending[u]); // never taken
            dropped.push_back(m_retired[u]);
            m_retired[u] = nullptr;
            m_pending[u] = u < prepared.convolvers.size() ? prepared.convolvers[u] : nullptr;
        }
        // Convolvers beyond the pending slots have no place and are deleted: four prepared for two
        // slots leaves two of them dropped. Slots without a prepared convolver were set to null
        // above.
        for (size_t u = m_pending.size(); u < prepared.convolvers.size(); ++u)
            dropped.push_back(prepared.convolvers[u]);
        // Counted up even when all slots are null, so a set without an IR is as much a new set as
        // any other.
        ++m_pendingGeneration;
        displays = {m_pendingWaveform, m_pendingSpectrum};
        m_pendingWaveform = prepared.waveform;
        m_pendingSpectrum = prepared.spectrum;
        m_irLength = prepared.length;
        m_irMaxValue = prepared.maxValue;
        m_outputsChange.fetch_add(1, std::memory_order_release);
    }
    // Must come before prepared is destroyed, or its destructor would delete objects the pending
    // state now owns.
    prepared.convolvers.clear();
    prepared.waveform = nullptr;
    prepared.spectrum = nullptr;
    // Deletion waits until the lock is released, because the audio thread only tries that lock and
    // would miss its turn while it is held.
    DeleteAll(dropped);
    DeleteAll(displays);
}

void CConvolver::DeleteRetired()
{
    Convolvers dropped;
    std::vector<Math::IFunction*> displays;
    {
        std::lock_guard<System::CCriticalSection> lock(m_buffer.GetResultsLock());
        dropped.swap(m_retired);
        // The list is refilled with nulls to its old size, since HandOver indexes it slot by slot.
        m_retired.assign(dropped.size(), nullptr);
        for (Math::IFunction*& retired : m_retiredDisplays) {
            displays.push_back(retired);
            retired = nullptr;
        }
        // Emptying the retired displays counts as a change too, so the next output refresh looks
        // under the lock again.
        m_outputsChange.fetch_add(1, std::memory_order_release);
    }
    DeleteAll(dropped);
    DeleteAll(displays);
}

// One worker pass: takes the latest properties, prepares the IR if they changed, then frees what
// the audio side dropped. The cleanup runs even when nothing changed.
void CConvolver::PrepareFromProperties()
{
    m_buffer.PopAsyncBlock(0);
    CFilterProperties& properties = m_buffer.GetWorkerProperties();
    const auto& values = properties.GetCustomPropertiesValues();
    PropertyValueItem* value = values.GetCount() > 0 ? values.GetAt(0) : nullptr;
    if (properties.IsAnyDirty() && value != nullptr) {
        // Cleared before the work starts, so a preparation that runs out of memory is not repeated
        // until a property changes again.
        properties.ClearDirtyFlags();
        const CSettings settings = ReadSettings(properties.GetParamsValues());
        const auto* ir = static_cast<const IAudioData*>(value->GetConst().GetMember(IAudioData::InterfaceId));
        // The worker keeps its reference to the IR, so that a later change of the params alone
        // prepares it again.
        try {
            Prepare(ir, value, settings);
        } catch (const std::bad_alloc&) {
            // No memory for this IR: the current one stays.
        }
    }
    DeleteRetired();
    m_buffer.RunPostedCalls();
}

// Turns one IR and its settings into a complete set and hands it over. A null IR or a failed
// resampling takes the same path with no work data, which yields null convolvers and constant
// displays.
void CConvolver::Prepare(const IAudioData* ir, PropertyValueItem* value, const CSettings& settings)
{
    CPrepared prepared;
    std::unique_ptr<CAudioData> copy;
    const IAudioData* work = nullptr;
    double energy = 1.0;
    double ratio = 1.0;
    if (ir != nullptr) {
        // Measured on the IR before resampling; the ratio in the energy factor below makes up for
        // the changed number of samples.
        energy = LargestEnergy(*ir);
        // The pitch shift is done by resampling: a factor of 2 at 48000 Hz makes data for 96000
        // Hz, which then plays at 48000 Hz, twice as long and an octave lower. A target of 0
        // leaves the IR as it is.
        const double target = m_rate * settings.shiftFactor;
        if (target != 0.0 && target != ir->GetSampleRate()) {
            ratio = target / ir->GetSampleRate();
            copy.reset(ResampleAudioData(*ir, 1, target)); // null when it fails: no work data
            work = copy.get();
        } else {
            work = ir;
        }
    }
    if (work != nullptr) {
        // Taken before trim and fades, so moving the start or length does not change the
        // normalisation.
        const double peak = Peak(*work);
        // By amplitude, a peak of 0.25 gives a factor of 4. By energy, an energy of 8 at a ratio
        // of 2 gives 1/16, while energies below 1 count as 1, so a quiet IR is not raised on their
        // account.
        double factor = 1.0;
        if (settings.normalize == kNormalizeAmplitude)
            factor = peak > 0.0 ? 1.0 / peak : 1.0;
        else if (settings.normalize == kNormalizeEnergy)
            factor = 1.0 / (ratio * std::max(energy, 1.0));
        if (std::fpclassify(factor) == FP_SUBNORMAL)
            factor = 0.0;
        const auto scale = static_cast<float>(factor * settings.gain);
        prepared.length = static_cast<int64_t>(CountOf(*work));
        if (!IsIdentity(settings, scale)) {
            // Shaping writes into the samples, so the property's own data is copied first; a
            // resampled IR is already private.
            if (!copy)
                copy = std::make_unique<CAudioData>(*work);
            // The length is noted before the dry impulse is added, so an IR trimmed to nothing
            // reports 0 although its data then holds one sample.
            prepared.length = static_cast<int64_t>(ShapeWorkData(*copy, settings, scale));
            if (!AddDryImpulse(*copy, settings.mix))
                copy.reset();
            work = copy.get();
        }
        prepared.maxValue = static_cast<double>(scale) * peak;
    }
    // The convolvers come first because they find the longest channel length, which the spectrum
    // needs.
    BuildConvolvers(work, prepared);
    BuildDisplays(work, copy, value, prepared);
    HandOver(prepared);
}

} // namespace Vesk::Audio::DSP::Filters
