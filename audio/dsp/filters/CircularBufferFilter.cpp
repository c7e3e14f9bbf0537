#include "audio/dsp/filters/CircularBufferFilter.h"

#include <cmath>

#include "audio/dsp/core/AudioStreamUtilities.h"
#include "audio/dsp/filters/FilterMakerInfo.h"
#include "audio/dsp/filters/FrameLoop.h"

namespace Vesk::Audio::DSP::Filters {

namespace {

constexpr int32_t kDefaultBlockSize = 256;

const CBaseCoreDSPFilter::ParamInfos& DelayParamInfos()
{
    static const CBaseCoreDSPFilter::ParamInfos infos = [] {
        CBaseCoreDSPFilter::ParamInfos list;
        auto& items = list.GetVector();
        items.SetCount(1, true);
        items[0] = DataModel::Objects::CParamInfo(DataModel::Objects::kParamTrigger, "Flush", nullptr, nullptr,
                                                  nullptr, 0.0, 1.0, 0.0);
        return list;
    }();
    return infos;
}

} // namespace

template <class T>
CircularBufferFilter<T>::CircularBufferFilter(int32_t channels, double delayMs)
    : m_Rings(static_cast<size_t>(channels > 0 ? channels : 0)), m_Work(channels, channels),
      m_ProcessInfo(channels, channels), m_Delay(delayMs)
{
    AssignParamInfos(m_InputParams, DelayParamInfos());
}

template <class T>
CircularBufferFilter<T>::CircularBufferFilter(const CircularBufferFilter& other)
    : IFilter(other), CBaseCoreDSPFilter(other), m_Rings(other.m_Rings), m_Work(other.m_Work),
      m_ProcessInfo(other.m_ProcessInfo), m_Delay(other.m_Delay), m_BlockSize(other.m_BlockSize),
      m_Flush(other.m_Flush)
{
}

template <class T>
const IConstFilterProductInfo& CircularBufferFilter<T>::GetProductInfo() const
{
    static const CFilterProductInfo info(kFilterVendor, "Delay", "1.0", kFilterCopyright, nullptr);
    return info;
}

template <class T>
int32_t CircularBufferFilter<T>::GetTailSize() const
{
    return m_Rings.empty() ? 0 : m_Rings.front().GetSize();
}

template <class T>
void CircularBufferFilter<T>::SetBypassed(bool bypassed)
{
    const bool wasBypassed = m_Bypassed;
    CBaseCoreDSPFilter::SetBypassed(bypassed);
    // The history of a bypassed tap would go stale: start again from silence.
    if (bypassed && !wasBypassed)
        OnReset();
}

template <class T>
void CircularBufferFilter<T>::ClearRings()
{
    for (Ring& ring : m_Rings)
        ring.Clear();
}

template <class T>
void CircularBufferFilter<T>::OnInputParamsChanged(const Containers::IConstValueVector<double>& values)
{
    if (values.GetCount() < 1)
        return;
    // Both edges flush.
    const bool flush = values.GetAt(0) > 0.5;
    if (flush != m_Flush) {
        m_Flush = flush;
        ClearRings();
    }
}

template <class T>
void CircularBufferFilter<T>::OnSetup(const CProcessSetup& setup, bool, double newRate, double)
{
    SizeChannelWork(m_Work, m_InputsCount, m_OutputsCount);
    // Rings beyond the inputs go; new ones start empty; kept ones keep their history.
    m_Rings.resize(static_cast<size_t>(m_InputsCount));
    m_BlockSize = setup.maxBlockSize < 0 ? kDefaultBlockSize : setup.maxBlockSize;

    // The delay in samples, rounded half up, kept within what a ring can hold.
    double delay = std::floor(m_Delay * 0.001 * newRate + 0.5);
    const double limit = static_cast<double>(Ring::kMaxSize) - static_cast<double>(m_BlockSize);
    if (!(delay > 0.0))
        delay = 0.0;
    else if (delay > limit)
        delay = limit;
    const int32_t required = m_BlockSize + static_cast<int32_t>(delay);
    for (Ring& ring : m_Rings) {
        if (ring.GetSize() != Ring::RoundSize(required)) {
            ring.SetSize(required);
            ring.Clear();
        }
    }
}

template <class T>
void CircularBufferFilter<T>::OnReset()
{
    ClearRings();
}

template <class T>
void CircularBufferFilter<T>::ProcessAudio(const CProcessData& data)
{
    const int32_t n = data.samplesCount;
    if (m_Bypassed) {
        if (data.inputs && data.outputs)
            CopyStreams(data.inputs, data.outputs, n);
        else if (data.outputs)
            ClearStreams(*data.outputs, n);
        return;
    }
    if (!HasStreamsForSetup(data, m_InputsCount, m_OutputsCount))
        return;
    if (data.variations)
        SetInputProperties(data.variations->GetStartProperties());

    BindChannelCursors(m_Work, data, m_InputsCount, m_OutputsCount);
    Ring* rings = m_Rings.data();
    const int32_t ringsCount = static_cast<int32_t>(m_Rings.size());
    RunFrames(m_Work, m_InputsCount, m_OutputsCount, n, [rings, ringsCount](float* frame, auto) {
        for (int32_t j = 0; j < ringsCount; ++j) {
            // A ring left without storage (zero block size and zero delay) is skipped.
            if (rings[j].GetSize() > 0)
                rings[j].Write(static_cast<T>(frame[j]));
        }
    });

    if (data.variations)
        SetInputProperties(data.variations->GetEndProperties());
}

template class CircularBufferFilter<float>;

} // namespace Vesk::Audio::DSP::Filters
