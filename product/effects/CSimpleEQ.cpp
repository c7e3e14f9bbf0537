/*
 * Builds an equaliser as a filter chain of low cut, low shelf, peaks, high shelf, high cut and
 * gain, with an optional convolver and spectrum analyser behind them. The object owns the filters
 * and the chain refers to them by pointer, so both constructors create the filters first and then
 * call Build. Build registers each filter, exposes its parameters and curves, and sets up one
 * total response curve in dB. UpdateOutputData later refreshes that curve and marks it dirty when
 * a contributing response has changed.
 */
#include "product/effects/CSimpleEQ.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "audio/dsp/core/CFilterProductInfo.h"
#include "audio/dsp/core/CParamRow.h"
#include "audio/dsp/core/CProcessInfo.h"
#include "audio/dsp/core/FilterMakerInfo.h"
#include "audio/dsp/filters/CButterworthHighPassFilter.h"
#include "audio/dsp/filters/CButterworthLowPassFilter.h"
#include "audio/dsp/filters/CGain.h"
#include "audio/dsp/filters/CHighShelfFilter.h"
#include "audio/dsp/filters/CLowShelfFilter.h"
#include "audio/dsp/filters/CPeakFilter.h"
#include "audio/dsp/filters/CSpectrumAnalyzer.h"
#include "audio/dsp/filters/FilterParamInfos.h"
#include "framework/datamodel/objects/CCurveInfo.h"
#include "framework/datamodel/objects/CParamInfo.h"
#include "framework/datamodel/objects/IParamInfo.h"
#include "framework/datamodel/objects/RoundToSignificantDigits.h"
#include "framework/math/TFunction.h"
#include "product/effects/CConvolver.h"

namespace Vesk::Audio::DSP::Filters {

using namespace DataModel::Objects;

namespace {

// The highest order of the two cuts (120 dB/oct).
constexpr int32_t kMaxCutOrder = 20;
constexpr double kMinFrequency = 20.0;
constexpr double kMaxFrequency = 22000.0;
constexpr double kMinGainDb = -40.0;
constexpr double kMaxGainDb = 40.0;
// Inner params of the shelves and peaks.
constexpr int32_t kBandFrequency = 0;
constexpr int32_t kPeakBandwidth = 1;
constexpr int32_t kShelfGain = 1;
constexpr int32_t kPeakGain = 2;
// Inner curves of the bands: linear gain, and gain in dB.
constexpr int32_t kLinearResponse = 0;
constexpr int32_t kDbResponse = 1;
// The convolver's impulse response (its only custom property).
constexpr int32_t kImpulseResponse = 0;
// Inner curve of the analyser: "Instant Spectrum".
constexpr int32_t kInstantSpectrum = 0;

// A band runs while its control parameter is anything but exactly 0.
bool IsBandActive(double value)
{
    // The comparison is exact on purpose of the control: a gain of 0 dB bypasses the band, while
    // 0.1 dB already runs it.
    return value != 0.0;
}

const CFilterProductInfo& ProductInfo()
{
    // Built on the first call and shared by all instances afterwards.
    static const CFilterProductInfo info(kFilterVendor, "EQ", "1.0", kFilterCopyright, "Parametric Equalizer", kFilterProductCode,
                                         "");
    return info;
}

CParamInfo FrequencyInfo(const std::string& name, double defaultValue)
{
    return MakeParamInfo(FrequencyRow(name.c_str(), "Hz", kMinFrequency, kMaxFrequency, defaultValue));
}

CCurveInfo ResponseCurveInfo()
{
    return CCurveInfo("Input SimpleEQ", "",
                      CParamInfo(kParamContinuous, "Freq", "Hz", "", nullptr, kMinFrequency, kMaxFrequency, 0.0),
                      CParamInfo(kParamContinuous, "Gain", "dB", "", nullptr, kMinGainDb, kMaxGainDb, 0.0), nullptr);
}

// The default frequency of peak band `band` (1-based) of `count`: spread evenly in octaves
// between 100 Hz and 2 kHz, rounded to 2 significant digits.
double PeakDefaultFrequency(int32_t band, int32_t count)
{
    // With three bands, band 2 gets 100 * 20^(2/4), about 447, rounded to 450; bands 1 and 3 get
    // 210 and 950. Dividing by count + 1 keeps the bands off both end points.
    return RoundToSignificantDigits(2, 100.0 * std::pow(20.0, static_cast<double>(band) / (count + 1)));
}

std::unique_ptr<CSpectrumAnalyzer> MakeAnalyzer(int32_t channels)
{
    return std::make_unique<CSpectrumAnalyzer>(
        CSpectrumAnalyzer::Create{channels, kMinFrequency, kMaxFrequency, -120.0, true, -1.0, true});
}

std::string PeakPrefix(int32_t band)
{
    char text[16];
    // Sixteen bytes hold the longest case: "P", a sign and ten digits, a space and the terminator.
    std::snprintf(text, sizeof(text), "P%d ", static_cast<int>(band));
    return text;
}

} // namespace

// The 7 covers the two cuts, two shelves, gain, convolver and analyser. Those last two are created
// even when their flags are off; the flags decide only whether AddStages puts them in the chain. A
// negative peak count is taken as 0 here, and the loop below then adds none.
CSimpleEQ::CSimpleEQ(const Create& create)
    : CFilterChain((create.peakBands > 0 ? create.peakBands : 0) + 7),
      m_lowCut(std::make_unique<CButterworthHighPassFilter>(CButterworthFilter::Create{create.channels, kMaxCutOrder})),
      m_lowShelf(std::make_unique<CLowShelfFilter>(CBiquadFilter::Create{create.channels})),
      m_highShelf(std::make_unique<CHighShelfFilter>(CBiquadFilter::Create{create.channels})),
      m_highCut(std::make_unique<CButterworthLowPassFilter>(CButterworthFilter::Create{create.channels, kMaxCutOrder})),
      m_gain(std::make_unique<CGain>(CGain::Create{create.channels, kMinGainDb, kMaxGainDb, "%+.1f"})),
      m_convolver(std::make_unique<CConvolver>(create.channels)), m_analyzer(MakeAnalyzer(create.channels)),
      m_hasImpulseResponse(create.impulseResponse), m_hasAnalysis(create.analysis)
{
    const CPeakFilter prototype(CBiquadFilter::Create{create.channels});
    for (int32_t i = 0; i < create.peakBands; ++i)
        m_peaks.push_back(std::make_unique<CPeakFilter>(prototype));
    // Must come last: Build passes the raw pointers of all bands to the chain.
    Build(create.channels);
}

// Copies every filter but starts a new chain instead of copying the other's, whose pointers lead
// to the other object's filters. Build then registers the copies made here.
CSimpleEQ::CSimpleEQ(const CSimpleEQ& other)
    : CFilterChain(other.GetPeakBandsCount() + 7), m_lowCut(std::make_unique<CButterworthHighPassFilter>(*other.m_lowCut)),
      m_lowShelf(std::make_unique<CLowShelfFilter>(*other.m_lowShelf)),
      m_highShelf(std::make_unique<CHighShelfFilter>(*other.m_highShelf)),
      m_highCut(std::make_unique<CButterworthLowPassFilter>(*other.m_highCut)), m_gain(std::make_unique<CGain>(*other.m_gain)),
      m_convolver(std::make_unique<CConvolver>(*other.m_convolver)),
      m_analyzer(std::make_unique<CSpectrumAnalyzer>(*other.m_analyzer)), m_hasImpulseResponse(other.m_hasImpulseResponse),
      m_hasAnalysis(other.m_hasAnalysis)
{
    for (const auto& peak : other.m_peaks)
        m_peaks.push_back(std::make_unique<CPeakFilter>(*peak));
    Build(other.GetProcessInfo().GetInputs().GetCount());
}

// The members go before the chain that points to them; the chain only drops its pointers.
CSimpleEQ::~CSimpleEQ() = default;

IFilter* CSimpleEQ::Clone() const
{
    // The caller takes ownership of the returned object.
    return new CSimpleEQ(*this);
}

// The order of calls sets the order of filters, parameters and curves, so moving one shifts the
// indices users of the chain see. Calls that speak of the last filter act on the latest AddFilter,
// and must follow it directly. FillTotalResponse needs m_responseCurve, so it runs after
// AddOutputCurve.
void CSimpleEQ::Build(int32_t channels)
{
    SetProductInfo(ProductInfo());
    SetProcessInfo(CProcessInfo::CreateForChannels(channels));
    m_responseCurve = AddOutputCurve(ResponseCurveInfo());
    AddCut(m_lowCut.get(), "LC ");
    AddShelf(m_lowShelf.get(), "LS Frequency", 100.0, "LS ");
    AddPeaks();
    AddShelf(m_highShelf.get(), "HS Frequency", 2000.0, "HS ");
    AddCut(m_highCut.get(), "HC ");
    AddFilter(m_gain.get(), false);
    ExposeLastFilterParams();
    AddStages();
    FillTotalResponse();
}

void CSimpleEQ::AddCut(IFilter* band, const char* prefix)
{
    AddFilter(band, false);
    // The index returned here is bound as the bypass control, so a value of 0 takes the cut out of
    // the signal path.
    const int32_t slope = ExposeLastFilterParams(prefix);
    BindBypassParam(slope, &IsBandActive);
    MapLastFilterOutputCurve(kDbResponse);
}

void CSimpleEQ::AddShelf(IFilter* band, const char* frequencyName, double defaultFrequency, const char* prefix)
{
    AddFilter(band, false);
    const CParamInfo frequency = FrequencyInfo(frequencyName, defaultFrequency);
    MapLastFilterParam(kBandFrequency, &frequency);
    // The gain decides whether the shelf runs, so its index is kept for the bypass binding; the
    // frequency has no such role.
    const int32_t gain = MapLastFilterParamDecorated(kShelfGain, prefix, nullptr, nullptr);
    BindBypassParam(gain, &IsBandActive);
    MapLastFilterOutputCurve(kDbResponse);
}

void CSimpleEQ::AddPeaks()
{
    const int32_t count = GetPeakBandsCount();
    for (int32_t i = 1; i <= count; ++i) {
        const std::string prefix = PeakPrefix(i);
        // Band numbers start at 1 for the names, such as "P1 Frequency", but the vector starts at
        // 0.
        AddFilter(m_peaks[static_cast<size_t>(i - 1)].get(), false);
        const CParamInfo frequency = FrequencyInfo(prefix + "Frequency", PeakDefaultFrequency(i, count));
        MapLastFilterParam(kBandFrequency, &frequency);
        const CParamInfo bandwidth = MakeParamInfo(FrequencyRow((prefix + "Bandwidth").c_str(), "Oct", 0.01, 10.0, 1.0));
        MapLastFilterParam(kPeakBandwidth, &bandwidth);
        const int32_t gain = MapLastFilterParamDecorated(kPeakGain, prefix.c_str(), nullptr, nullptr);
        BindBypassParam(gain, &IsBandActive);
        MapLastFilterOutputCurve(kDbResponse);
    }
}

void CSimpleEQ::AddStages()
{
    // The index is kept because the analyser may become the last filter before the convolver's
    // parameters are mapped. The -1 is never used, as both blocks test the same flag.
    int32_t convolver = -1;
    if (m_hasImpulseResponse) {
        convolver = AddFilter(m_convolver.get(), false);
        MapLastFilterCustomProperty(kImpulseResponse);
    }
    if (m_hasAnalysis) {
        AddFilter(m_analyzer.get(), false);
        AddBypassParam("Analysis", false);
        MapLastFilterOutputCurve(kInstantSpectrum);
    }
    // The convolver's params follow "Analysis".
    if (m_hasImpulseResponse) {
        MapParam(convolver, CConvolver::kMixParam);
        MapParam(convolver, CConvolver::kShiftParam);
    }
}

void CSimpleEQ::FillTotalResponse()
{
    const auto response = [](const IFilter& filter) { return filter.GetOutputCurvesValues().GetAt(kLinearResponse); };
    const int32_t count = GetPeakBandsCount();
    // One entry for each peak plus six fixed ones. With three peaks there are nine: gain, low cut,
    // low shelf and convolver at 0 to 3, peaks at 4 to 6, high shelf at 7 and high cut at 8.
    m_totalGain.SetCount(count + 6);
    m_totalGain.SetAt(0, response(*m_gain));
    m_totalGain.SetAt(1, response(*m_lowCut));
    m_totalGain.SetAt(2, response(*m_lowShelf));
    // The entry stays in place as null when there is no impulse response, so the indices after it
    // do not move.
    m_totalGain.SetAt(3, m_hasImpulseResponse ? m_convolver->GetOutputCurvesValues().GetAt(CConvolver::kSpectrumCurve) : nullptr);
    for (int32_t i = 0; i < count; ++i)
        m_totalGain.SetAt(4 + i, response(*m_peaks[static_cast<size_t>(i)]));
    m_totalGain.SetAt(4 + count, response(*m_highShelf));
    m_totalGain.SetAt(5 + count, response(*m_highCut));
    // The bands enter with their linear curves, and TodB is applied once to the combined result.
    m_totalGainDb.SetAt(0, &m_totalGain);
    m_totalGainDb.SetAt(1, Math::TFunction<&Math::FunctionsLibrary::TodB>::GetInstance());
    SetOwnOutputCurveValue(m_responseCurve, &m_totalGainDb);
}

bool CSimpleEQ::TakeResponseChanges()
{
    bool changed = false;
    // Reads and clears a flag in one step, so that a change is reported once. Every contributing
    // filter is visited even after a change was found; stopping early would leave flags set for
    // the next call. The analyser is left out because it has no part in the total response.
    const auto take = [&changed](IFilter& filter, int32_t curve) {
        Core::IDirty& flag = filter.GetOutputCurvesDirtyFlags().GetAt(curve);
        if (flag.IsDirty()) {
            flag.ClearDirty();
            changed = true;
        }
    };
    // These are the flags of the linear curves, not of the dB curves that the chain exposes for
    // the single bands.
    take(*m_gain, kLinearResponse);
    take(*m_lowCut, kLinearResponse);
    take(*m_lowShelf, kLinearResponse);
    for (const auto& peak : m_peaks)
        take(*peak, kLinearResponse);
    take(*m_highShelf, kLinearResponse);
    take(*m_highCut, kLinearResponse);
    if (m_hasImpulseResponse)
        take(*m_convolver, CConvolver::kSpectrumCurve);
    return changed;
}

// The base class updates first, and the total is rebuilt only if it reports a change. The base's
// result is returned even if no response changed, for instance when only the analyser has new
// data; the total curve is then not marked dirty.
bool CSimpleEQ::UpdateOutputData()
{
    const bool changed = CFilterChain::UpdateOutputData();
    if (!changed)
        return false;
    FillTotalResponse();
    if (TakeResponseChanges())
        GetOutputCurvesDirtyFlags().GetAt(m_responseCurve).SetDirty();
    return changed;
}

} // namespace Vesk::Audio::DSP::Filters
