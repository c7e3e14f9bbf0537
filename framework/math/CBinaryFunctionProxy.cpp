/*
 * Holds the surface proxy's fallback, its registration and the instantiation of its template base.
 */
#include "framework/math/CBinaryFunctionProxy.h"

#include "framework/math/MathClassRegistration.h"
#include "framework/math/TBinaryFunction.h"
#include "framework/math/TFunctionProxyImpl.h"

namespace Vesk::Math {

namespace Detail {
extern const char g_binaryFunctionProxyUnit;
const char g_binaryFunctionProxyUnit = 0;
} // namespace Detail

// Pairs with the extern template declaration in the header, which stops including files from
// instantiating the class themselves.
template class TFunctionProxy<CBinaryFunctionProxy, IBinaryFunction>;

const IBinaryFunction* CBinaryFunctionProxy::Fallback()
{
    return CAverageFunction::GetInstance();
}

namespace {
const bool s_registered = (Detail::RegisterFunctionClass<CBinaryFunctionProxy, IBinaryFunction>(), true);
} // namespace

} // namespace Vesk::Math
