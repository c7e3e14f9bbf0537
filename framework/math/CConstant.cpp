/*
 * Streams the number of a plain constant through the shared value helpers and registers the class.
 */
#include "framework/math/CConstant.h"

#include "framework/math/ConstantValueIO.h"
#include "framework/math/MathClassRegistration.h"

namespace Vesk::Math {

namespace Detail {
extern const char g_constantUnit;
const char g_constantUnit = 0;
} // namespace Detail

bool CConstant::Serialize(Serialization::IWriteDataStream& stream) const
{
    return Detail::WriteConstantValue(stream, m_value);
}

bool CConstant::DeSerialize(const Serialization::IReadDataStream& stream)
{
    return Detail::ReadConstantValue(stream, m_value);
}

namespace {

// The comma expression runs the registration during static initialization and yields true just to
// initialize the flag.
const bool s_registered = (Detail::RegisterFunctionClass<CConstant, IConstant>(), true);

} // namespace

} // namespace Vesk::Math
