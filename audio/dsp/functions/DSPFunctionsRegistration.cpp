/*
 * Registers the response and wave-shaping classes by class and interface identifier while static
 * objects are initialised, before any explicit call is made. It also defines the anchor whose
 * address the class headers refer to, which pulls this unit and its initialiser into a statically
 * linked program. A new class needs its own Register line here to be found by its identifier.
 */
#include "audio/dsp/functions/CAsymWaveShapingFunction.h"
#include "audio/dsp/functions/CCombFilterIIRGain.h"
#include "audio/dsp/functions/CMonoQuadGain.h"
#include "audio/dsp/functions/CMonoQuadPhaseShift.h"
#include "audio/dsp/functions/CWaveShapingFunction.h"
#include "framework/core/runtime/CObjectsFactory.h"
#include "framework/core/runtime/TObjectFactory.h"

// The wave-shaping classes are also registered as themselves: their own class identifier is the
// interface half of that key, although they inherit the function interface's identifier.
namespace Vesk::Runtime {
// An explicit specialisation has to be declared before anything instantiates the template for that
// type, so these precede the registrations.
template <>
struct TInterfaceIdentifier<Audio::DSP::Functions::CWaveShapingFunction> {
    static const char* Get() { return Audio::DSP::Functions::CWaveShapingFunction::ClassId; }
};
template <>
struct TInterfaceIdentifier<Audio::DSP::Functions::CAsymWaveShapingFunction> {
    static const char* Get() { return Audio::DSP::Functions::CAsymWaveShapingFunction::ClassId; }
};
} // namespace Vesk::Runtime

namespace Vesk::Audio::DSP::Functions {

namespace Detail {
// The extern declaration in the anchor header gives this const external linkage; only its address
// is used.
const char g_dspFunctionsAnchor = 0;
} // namespace Detail

namespace {

template <class C, class I>
bool Register(const char* interfaceId)
{
    return Runtime::RegisterClass(C::ClassId, interfaceId, &Runtime::TObjectFactory<C, I>::GetInstance());
}

// Register is called before && ok, so one failure does not skip the classes after it.
const bool s_registered = [] {
    const char* function = Math::IFunction::InterfaceId;
    bool ok = Register<CWaveShapingFunction, Math::IFunction>(function);
    ok = Register<CWaveShapingFunction, CWaveShapingFunction>(CWaveShapingFunction::ClassId) && ok;
    ok = Register<CAsymWaveShapingFunction, Math::IFunction>(function) && ok;
    ok = Register<CAsymWaveShapingFunction, CAsymWaveShapingFunction>(CAsymWaveShapingFunction::ClassId) && ok;
    ok = Register<CMonoQuadGain, Math::IFunction>(function) && ok;
    ok = Register<CMonoQuadPhaseShift, Math::IFunction>(function) && ok;
    ok = Register<CCombFilterIIRGain, Math::IFunction>(function) && ok;
    return ok;
}();

} // namespace

} // namespace Vesk::Audio::DSP::Functions
