/*
 * Registers the four folding operations as IFunction classes during static initialization, which
 * runs as the initializer of s_registered.
 */
#include "framework/math/TFunctionsOperation.h"

#include "framework/math/MathClassRegistration.h"

namespace Vesk::Math {

namespace Detail {
// A namespace-scope const has internal linkage by default; this declaration gives the definition
// below external linkage.
extern const char g_functionsOperationsUnit;
const char g_functionsOperationsUnit = 0;
} // namespace Detail

namespace {

bool RegisterFunctionsOperations()
{
    Detail::RegisterFunctionClass<TFunctionsOperation<&FunctionsLibrary::Difference>, IFunction>();
    Detail::RegisterFunctionClass<TFunctionsOperation<&FunctionsLibrary::Product>, IFunction>();
    Detail::RegisterFunctionClass<TFunctionsOperation<&FunctionsLibrary::Division>, IFunction>();
    Detail::RegisterFunctionClass<TFunctionsOperation<&FunctionsLibrary::Sum>, IFunction>();
    return true;
}

const bool s_registered = RegisterFunctionsOperations();

} // namespace

} // namespace Vesk::Math
