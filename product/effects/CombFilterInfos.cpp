/*
 * Supplies the descriptions of the two comb response curves, one in linear gain and one in dB,
 * from a table that all callers share.
 */
#include "framework/datamodel/objects/CCurveInfo.h"
#include "framework/datamodel/objects/IParamInfo.h"
#include "product/effects/TCombFilterBase.h"

namespace Vesk::Audio::DSP::Filters {

using namespace DataModel::Objects;

namespace {

CParamInfo FrequencyAxis()
{
    return CParamInfo(kParamContinuous, "Frequency", "Hz", "", nullptr, 20.0, 22000.0, 20.0);
}

} // namespace

const CBaseCoreDSPFilter::CurveInfos& CombResponseCurveInfos()
{
    // Created on the first call only and kept until the program ends, so the returned reference
    // stays valid.
    static const CBaseCoreDSPFilter::CurveInfos* const infos = [] {
        auto* table = new CBaseCoreDSPFilter::CurveInfos(2);
        auto& items = table->GetVector();
        items[0] = CCurveInfo("Frequency Response (Gain)", "", FrequencyAxis(),
                              CParamInfo(kParamContinuous, "Gain", "", "", nullptr, 0.0, 2.0, 1.0), nullptr);
        // Same frequency axis as the linear curve; 0 dB here corresponds to 1.0 there.
        items[1] = CCurveInfo("Frequency Response (Gain dB)", "", FrequencyAxis(),
                              CParamInfo(kParamContinuous, "Gain", "dB", "", nullptr, -40.0, 40.0, 0.0), nullptr);
        return table;
    }();
    return *infos;
}

} // namespace Vesk::Audio::DSP::Filters
