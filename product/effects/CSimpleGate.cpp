#include "product/effects/CSimpleGate.h"

#include "audio/dsp/core/CFilterProductInfo.h"
#include "audio/dsp/core/FilterMakerInfo.h"
#include "framework/datamodel/objects/CParamValueToText.h"
#include "framework/datamodel/objects/CRatioToText.h"

namespace Vesk::Audio::DSP::Filters {

namespace {

using namespace DataModel::Objects;

const CBaseCoreDSPFilter::ParamInfos& GateParams()
{
    static const CBaseCoreDSPFilter::ParamInfos infos = [] {
        CBaseCoreDSPFilter::ParamInfos list;
        auto& items = list.GetVector();
        items.SetCount(4, true);
        items[0] = CParamInfo(kParamContinuous, "Threshold", "dB", nullptr, new CParamValueToText("%.1f", false, "{value}"),
                              -80.0, 0.0, -60.0);
        // Expander notation: 1 reads "1:1", 2 reads "1:2.0".
        items[1] = CParamInfo(kParamContinuous, "Ratio", "", nullptr, new CRatioToText("%.1f", false), 1.0, 30.0, 1.0);
        items[2] = MakeDynamicsTimeParam("Attack", 10.0);
        items[3] = MakeDynamicsTimeParam("Release", 400.0);
        return list;
    }();
    return infos;
}

} // namespace

CSimpleGate::CSimpleGate(const Create& create) : TPeakDynamicsFilter(create, GateParams()) {}

const IConstFilterProductInfo& CSimpleGate::GetProductInfo() const
{
    static const CFilterProductInfo info(kFilterVendor, "Gate", "1.0", kFilterCopyright, "", kFilterProductCode, "");
    return info;
}

} // namespace Vesk::Audio::DSP::Filters
