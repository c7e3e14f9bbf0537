#include "framework/core/serialization/CTypeDeSerializerTester.h"

#include "framework/core/serialization/IReadDataStream.h"

namespace Vesk::Serialization {

bool CTypeDeSerializerTester::DeSerialize(const IReadDataStream& stream)
{
    m_found = true;
    m_incremental = stream.IsIncremental();
    if (m_incremental) {
        bool isNull = false;
        m_hasIsNull = stream.ReadBool("isNull", isNull);
        char* type = nullptr;
        m_hasType = stream.ReadString("type", type);
        delete[] type;
    }
    return true;
}

} // namespace Vesk::Serialization
