/*
 * Streams a flat surface as its single number, with the same helpers as the other constant
 * classes, and registers it.
 */
#include "framework/math/CConstantBinaryFunction.h"

#include "framework/math/ConstantValueIO.h"
#include "framework/math/MathClassRegistration.h"

namespace Vesk::Math {

namespace Detail {
extern const char g_constantBinaryFunctionUnit;
const char g_constantBinaryFunctionUnit = 0;
} // namespace Detail

bool CConstantBinaryFunction::Serialize(Serialization::IWriteDataStream& stream) const
{
    return Detail::WriteConstantValue(stream, m_value);
}

bool CConstantBinaryFunction::DeSerialize(const Serialization::IReadDataStream& stream)
{
    // The helper gets the member itself to fill, and its result is passed on unchanged.
    return Detail::ReadConstantValue(stream, m_value);
}

namespace {

const bool s_registered = (Detail::RegisterFunctionClass<CConstantBinaryFunction, IBinaryFunction>(), true);

} // namespace

} // namespace Vesk::Math
