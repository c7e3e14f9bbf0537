/*
 * Streams a flat curve as its single number and registers the class under the curve interface.
 */
#include "framework/math/CConstantFunction.h"

#include "framework/math/ConstantValueIO.h"
#include "framework/math/MathClassRegistration.h"

namespace Vesk::Math {

namespace Detail {
extern const char g_constantFunctionUnit;
const char g_constantFunctionUnit = 0;
} // namespace Detail

bool CConstantFunction::Serialize(Serialization::IWriteDataStream& stream) const
{
    return Detail::WriteConstantValue(stream, m_value);
}

// Returns the helper's result as it is, so the caller must check it to learn whether the value was
// read.
bool CConstantFunction::DeSerialize(const Serialization::IReadDataStream& stream)
{
    return Detail::ReadConstantValue(stream, m_value);
}

namespace {

const bool s_registered = (Detail::RegisterFunctionClass<CConstantFunction, IFunction>(), true);

} // namespace

} // namespace Vesk::Math
