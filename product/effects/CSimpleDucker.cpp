/*
 * Supplies the ducker's four parameter rows and hands them to the shared dynamics base, which uses
 * the gain formulas of this class.
 */
#include "product/effects/CSimpleDucker.h"

#include "audio/dsp/core/CFilterProductInfo.h"
#include "audio/dsp/core/FilterMakerInfo.h"
#include "framework/datamodel/objects/CParamValueToText.h"
#include "product/effects/EffectParamRows.h"
#include <iterator>

namespace Vesk::Audio::DSP::Filters {

namespace {

using namespace DataModel::Objects;

constexpr CParamRow kDuckerParams[] = {
    NumberRow("Threshold", "dB", -60.0, 0.0, -60.0, "%.1f"),
    NumberRow("Ratio", "%", 0.0, 200.0, 0.0, "%.0f"),
    DynamicsTimeRow("Attack", 10.0),
    DynamicsTimeRow("Release", 400.0),
};
// The base takes a fixed number of parameters, so a row added or removed here must stop the build.
static_assert(std::size(kDuckerParams) == kDynamicsParamsCount);

} // namespace

CSimpleDucker::CSimpleDucker(const Create& create) : TFilterShell(create, SharedParamInfos<kDuckerParams>()) {}

} // namespace Vesk::Audio::DSP::Filters
