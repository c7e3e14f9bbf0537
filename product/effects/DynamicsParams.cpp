#include "product/effects/DynamicsParams.h"

#include "framework/datamodel/objects/CFunctionPositionMapper.h"
#include "framework/datamodel/objects/CParamValueToText.h"
#include "framework/math/FunctionsLibrary.h"
#include "framework/math/TFunction.h"

namespace Vesk::Audio::DSP::Filters {

using namespace DataModel::Objects;
using Math::FunctionsLibrary;

CParamInfo MakeDynamicsTimeParam(const char* name, double defaultValue)
{
    auto* mapper = new CFunctionPositionMapper(kParamContinuous, new Math::TFunction<&FunctionsLibrary::NormExp3>(),
                                               new Math::TFunction<&FunctionsLibrary::NormLog3>(), 0.0, 1000.0);
    return CParamInfo(kParamContinuous, name, "ms", nullptr, new CParamValueToText("%.1f", false, "{value}"), 0.0, 1000.0,
                      defaultValue, mapper);
}

const CBaseCoreDSPFilter::ParamInfos& GainReductionOutputInfos()
{
    static const CBaseCoreDSPFilter::ParamInfos infos = [] {
        CBaseCoreDSPFilter::ParamInfos list;
        auto& items = list.GetVector();
        items.SetCount(1, true);
        items[0] = CParamInfo(kParamContinuous, "GR", "dB", nullptr, nullptr, -60.0, 0.0, 0.0);
        return list;
    }();
    return infos;
}

} // namespace Vesk::Audio::DSP::Filters
