/*
 * Supplies the gate's parameter table and passes it to the shared dynamics base, which takes the
 * gain law from the class's static functions.
 */
#include "product/effects/CSimpleGate.h"

#include "audio/dsp/core/CFilterProductInfo.h"
#include "audio/dsp/core/FilterMakerInfo.h"
#include "framework/datamodel/objects/CParamValueToText.h"
#include "framework/datamodel/objects/CRatioToText.h"
#include "product/effects/EffectParamRows.h"
#include <iterator>

namespace Vesk::Audio::DSP::Filters {

namespace {

using namespace DataModel::Objects;

// The default ratio of 1 makes the gain exponent 0, so a new gate leaves the level unchanged until
// the ratio is raised.
constexpr CParamRow kGateParams[] = {
    NumberRow("Threshold", "dB", -80.0, 0.0, -60.0, "%.1f"),
    // Expander notation: 1 reads "1:1", 2 reads "1:2.0".
    CParamRow{
        .name = "Ratio", .min = 1.0, .max = 30.0, .defaultValue = 1.0, .text = {.kind = EParamText::kRatio, .format = "%.1f"}},
    DynamicsTimeRow("Attack", 10.0),
    DynamicsTimeRow("Release", 400.0),
};
static_assert(std::size(kGateParams) == kDynamicsParamsCount);

} // namespace

CSimpleGate::CSimpleGate(const Create& create) : TFilterShell(create, SharedParamInfos<kGateParams>()) {}

} // namespace Vesk::Audio::DSP::Filters
