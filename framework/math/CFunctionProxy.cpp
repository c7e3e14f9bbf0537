/*
 * Holds the single instantiation of the curve proxy's template code, supplies the identity that
 * stands in when no curve is given, and registers the class during static initialisation.
 */
#include "framework/math/CFunctionProxy.h"

#include "framework/math/MathClassRegistration.h"
#include "framework/math/TFunction.h"
#include "framework/math/TFunctionProxyImpl.h"

namespace Vesk::Math {

namespace Detail {
extern const char g_functionProxyUnit;
const char g_functionProxyUnit = 0;
} // namespace Detail

template class TFunctionProxy<CFunctionProxy, IFunction>;

const IFunction* CFunctionProxy::Fallback()
{
    return CIdentityFunction::GetInstance();
}

namespace {
const bool s_registered = (Detail::RegisterFunctionClass<CFunctionProxy, IFunction>(), true);
} // namespace

} // namespace Vesk::Math
