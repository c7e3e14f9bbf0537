#include "product/effects/CSimpleDucker.h"

#include "audio/dsp/core/CFilterProductInfo.h"
#include "audio/dsp/core/FilterMakerInfo.h"
#include "framework/datamodel/objects/CParamValueToText.h"

namespace Vesk::Audio::DSP::Filters {

namespace {

using namespace DataModel::Objects;

const CBaseCoreDSPFilter::ParamInfos& DuckerParams()
{
    static const CBaseCoreDSPFilter::ParamInfos infos = [] {
        CBaseCoreDSPFilter::ParamInfos list;
        auto& items = list.GetVector();
        items.SetCount(4, true);
        items[0] = CParamInfo(kParamContinuous, "Threshold", "dB", nullptr, new CParamValueToText("%.1f", false, "{value}"),
                              -60.0, 0.0, -60.0);
        items[1] =
            CParamInfo(kParamContinuous, "Ratio", "%", nullptr, new CParamValueToText("%.0f", false, "{value}"), 0.0, 200.0, 0.0);
        items[2] = MakeDynamicsTimeParam("Attack", 10.0);
        items[3] = MakeDynamicsTimeParam("Release", 400.0);
        return list;
    }();
    return infos;
}

} // namespace

CSimpleDucker::CSimpleDucker(const Create& create) : TPeakDynamicsFilter(create, DuckerParams()) {}

const IConstFilterProductInfo& CSimpleDucker::GetProductInfo() const
{
    static const CFilterProductInfo info(kFilterVendor, "Ducker", "1.0", kFilterCopyright, "", kFilterProductCode, "");
    return info;
}

} // namespace Vesk::Audio::DSP::Filters
