/*
 * Registers the chain of curves during static initialisation; its evaluation and cloning are
 * inline in the class.
 */
#include "framework/math/CFunctionsComposition.h"

#include "framework/math/MathClassRegistration.h"

namespace Vesk::Math {

namespace Detail {
extern const char g_functionsCompositionUnit;
const char g_functionsCompositionUnit = 0;
} // namespace Detail

namespace {
const bool s_registered = (Detail::RegisterFunctionClass<CFunctionsComposition, IFunction>(), true);
} // namespace

} // namespace Vesk::Math
