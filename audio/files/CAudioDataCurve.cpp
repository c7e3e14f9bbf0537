/*
 * Evaluates audio samples as a curve, with the samples either owned outright or borrowed from a
 * reference-counted property value. Evaluation and writing go through one raw pointer, m_data,
 * which points into whichever holder is set, so pointer and holder must change together. Reading
 * from a stream turns a sharing curve into an owning or empty one.
 */
#include "audio/files/CAudioDataCurve.h"

#include <algorithm>
#include <cmath>

#include "audio/dsp/core/AudioStreamUtilities.h"
#include "audio/files/AudioDataSerialization.h"
#include "audio/files/CAudioData.h"
#include "framework/core/runtime/CObjectsFactory.h"
#include "framework/core/runtime/TObjectFactory.h"
#include "framework/datamodel/objects/IDynamicPropertyValue.h"

namespace Vesk::Audio {

CAudioDataCurve::~CAudioDataCurve()
{
    ReleaseData();
}

void CAudioDataCurve::ReleaseData()
{
    m_data = nullptr;
    m_owned.reset();
    if (m_shared != nullptr)
        m_shared->Release();
    m_shared = nullptr;
}

double CAudioDataCurve::Evaluate(double x) const
{
    if (m_data == nullptr)
        return 0.0;
    int64_t n = static_cast<int64_t>(std::min<uint64_t>(m_data->GetSamplesCount(), INT64_MAX));
    // The limit also stretches the curve: with 1000 samples and a limit of 100, x = 0.5 reads
    // sample 50, not 500.
    if (m_limit >= 0 && m_limit < n)
        n = m_limit;
    const DSP::IAudioStreams& streams = m_data->GetStreams();
    const int channels = streams.GetCount();
    // NaN has to stop here, since std::clamp lets it through and converting it to an integer is
    // undefined.
    if (n <= 0 || channels <= 0 || std::isnan(x))
        return 0.0;
    // With n = 4, x = 0.5 gives sample 2, while x = 1 gives 4 and is clamped to the last index, 3.
    const double position = std::clamp(static_cast<double>(n) * x, 0.0, static_cast<double>(n - 1));
    const auto index = static_cast<int64_t>(position);
    double sum = 0.0;
    for (int c = 0; c < channels; ++c) {
        const DSP::IAudioStream& stream = streams.GetAt(c);
        // A channel shorter than the data, or without memory, adds nothing.
        if (stream.GetSamples() != nullptr && index < stream.GetSamplesCount())
            sum += stream.GetSamples()[index * stream.GetStride()];
    }
    // Skipped channels still count in the divisor: 0.8 beside a channel without memory gives 0.4.
    return channels >= 2 ? sum / channels : sum;
}

Math::IFunction* CAudioDataCurve::Clone() const
{
    auto* clone = new CAudioDataCurve();
    clone->m_limit = m_limit;
    if (m_shared != nullptr)
        clone->SetSharedValue(m_shared);
    return clone;
}

void CAudioDataCurve::SetSharedValue(DSP::PropertyValueItem* value)
{
    // The old value is released last: were the same value passed in again, releasing it first
    // could drop the final reference before AddRef.
    DSP::PropertyValueItem* previous = m_shared;
    m_owned.reset();
    m_shared = value;
    m_data = nullptr;
    if (value != nullptr) {
        value->AddRef();
        m_data = static_cast<const DSP::IAudioData*>(value->GetConst().QueryInterfaceConst(DSP::IAudioData::InterfaceId));
    }
    if (previous != nullptr)
        previous->Release();
}

void CAudioDataCurve::SetAudioData(DSP::IAudioData* data)
{
    ReleaseData();
    m_owned.reset(data);
    m_data = data;
}

bool CAudioDataCurve::Serialize(Serialization::IWriteDataStream& stream) const
{
    if (m_data == nullptr)
        return stream.WriteBool("isNull", true);
    const bool ok = stream.WriteBool("isNull", false);
    return WriteAudioData(stream, *m_data) && ok;
}

bool CAudioDataCurve::DeSerialize(const Serialization::IReadDataStream& stream)
{
    bool isNull = m_data == nullptr;
    const bool present = stream.ReadBool("isNull", isNull);
    bool ok = present || stream.IsIncremental();
    CAudioData* read = nullptr;
    if (!isNull) {
        // The current data serves as the reference for this read, so SetAudioData, which lets go
        // of it, has to come afterwards.
        read = ReadAudioData(stream, m_data);
        ok = read != nullptr;
    }
    SetAudioData(read);
    return ok;
}

namespace {

const bool s_registered = (CAudioDataCurve::Registered =
                               Runtime::RegisterClass(CAudioDataCurve::ClassId, Math::IFunction::InterfaceId,
                                                      &Runtime::TObjectFactory<CAudioDataCurve, Math::IFunction>::GetInstance()),
                           true);

} // namespace

} // namespace Vesk::Audio
