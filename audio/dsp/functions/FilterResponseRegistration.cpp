/*
 * Registers four filter response classes under the IFunction interface identifier while static
 * objects are initialised, and defines the anchor that the header refers to.
 */
#include "audio/dsp/functions/CBiquadGain.h"
#include "audio/dsp/functions/CBiquadPhaseShift.h"
#include "audio/dsp/functions/CCombFilterGain.h"
#include "audio/dsp/functions/CFilterCascadeGainResponse.h"
#include "framework/core/runtime/CObjectsFactory.h"
#include "framework/core/runtime/TObjectFactory.h"

namespace Vesk::Audio::DSP::Functions {

namespace Detail {
const char g_filterResponseAnchor = 0;
} // namespace Detail

namespace {

template <class C>
bool Register()
{
    return Runtime::RegisterClass(C::ClassId, Math::IFunction::InterfaceId,
                                  &Runtime::TObjectFactory<C, Math::IFunction>::GetInstance());
}

const bool s_registered = [] {
    bool ok = Register<CBiquadGain>();
    // The call stands left of && so that it still runs after an earlier registration returned
    // false.
    ok = Register<CBiquadPhaseShift>() && ok;
    ok = Register<CCombFilterGain>() && ok;
    ok = Register<CFilterCascadeGainResponse>() && ok;
    return ok;
}();

} // namespace

} // namespace Vesk::Audio::DSP::Functions
