/*
 * Stores an analysis as its raw matrix and rebuilds the rest on reading. DeSerialize checks the
 * announced counts against the stored length before it sizes anything, fills the matrix, then lets
 * Recompute derive the eigen results and, from them, the map. A copy takes over the eigen results
 * and rebuilds just the map, which points at the data of its own value.
 */
#include "framework/appengine/actions/CPCADataPropertyValue.h"

#include <bit>
#include <cstring>
#include <vector>

#include "framework/core/runtime/CObjectsFactory.h"
#include "framework/core/runtime/TObjectFactory.h"
#include "framework/core/serialization/IReadDataStream.h"
#include "framework/core/serialization/IWriteDataStream.h"

namespace Vesk::AppEngine::ModelActions {

namespace {

constexpr std::size_t kElementBytes = sizeof(double);

void StoreLittleEndian(double value, unsigned char* bytes)
{
    // Shifting the bit pattern gives the same bytes on any host: 1.0 is 0x3FF0000000000000, so
    // bytes 0 to 5 are 0, byte 6 is 0xF0 and byte 7 is 0x3F.
    const auto bits = std::bit_cast<std::uint64_t>(value);
    for (std::size_t i = 0; i < kElementBytes; ++i)
        bytes[i] = static_cast<unsigned char>(bits >> (8 * i));
}

double LoadLittleEndian(const unsigned char* bytes)
{
    std::uint64_t bits = 0;
    for (std::size_t i = 0; i < kElementBytes; ++i)
        bits |= static_cast<std::uint64_t>(bytes[i]) << (8 * i);
    return std::bit_cast<double>(bits);
}

// Whether the counts describe data that the stored bytes can hold (a last element held in part
// counts as held).
bool CountsFit(std::int64_t rows, std::int64_t columns, std::size_t length)
{
    if (rows < 0 || columns < 0 || columns > CPCAData::kMaxVariableCount)
        return false;
    // No elements need no bytes; this also keeps a zero column count out of the division below.
    if (rows == 0 || columns == 0)
        return true;
    // Rounded up to whole elements: 20 bytes hold (20 + 7) / 8 = 3, so with 2 columns at most 3 /
    // 2 = 1 row fits. Dividing avoids the overflow that rows times columns could cause with huge
    // counts.
    const std::uint64_t held = (length + kElementBytes - 1) / kElementBytes;
    return static_cast<std::uint64_t>(rows) <= held / static_cast<std::uint64_t>(columns);
}

} // namespace

bool CPCADataPropertyValue::Registered = Runtime::RegisterClass(
    ClassId, InterfaceId,
    &Runtime::TObjectFactory<CPCADataPropertyValue, DataModel::Objects::IDynamicPropertyValue>::GetInstance());

CPCADataPropertyValue::CPCADataPropertyValue(const CPCADataPropertyValue& other) : m_data(other.m_data)
{
    // The map member was initialised with this object's m_data, declared before it, so Build reads
    // the copied eigenvectors and no new decomposition is needed.
    m_map.Build();
}

void* CPCADataPropertyValue::GetMember(const char* id)
{
    return id != nullptr && std::strcmp(id, ClassId) == 0 ? this : nullptr;
}

const void* CPCADataPropertyValue::GetMember(const char* id) const
{
    return id != nullptr && std::strcmp(id, ClassId) == 0 ? this : nullptr;
}

DataModel::Objects::IDynamicPropertyValue* CPCADataPropertyValue::Clone() const
{
    return new CPCADataPropertyValue(*this);
}

bool CPCADataPropertyValue::Equals(const IDynamicPropertyValue& other) const
{
    // GetMember hands out this exact type as a void pointer, so the cast back must name the same
    // type and not the interface.
    const auto* pca = static_cast<const CPCADataPropertyValue*>(other.QueryInterfaceConst(ClassId));
    if (pca == nullptr)
        return false;
    const Eigen::MatrixXd& mine = m_data.GetData();
    const Eigen::MatrixXd& theirs = pca->m_data.GetData();
    // Eigen requires equal shapes for the element comparison at the end.
    if (mine.rows() != theirs.rows() || mine.cols() != theirs.cols())
        return false;
    if (mine.rows() == 0 || mine.cols() == 0)
        return true;
    return (mine.array() == theirs.array()).all();
}

bool CPCADataPropertyValue::Serialize(Serialization::IWriteDataStream& stream) const
{
    const Eigen::MatrixXd& data = m_data.GetData();
    const std::int64_t columns = data.cols();
    const std::int64_t rows = data.rows();
    std::vector<unsigned char> bytes(static_cast<std::size_t>(data.size()) * kElementBytes);
    // The linear index runs down the columns: with 3 rows, element 3 is row 0 of column 1.
    // DeSerialize fills the matrix in the same order.
    for (Eigen::Index i = 0; i < data.size(); ++i)
        StoreLittleEndian(data.data()[i], &bytes[static_cast<std::size_t>(i) * kElementBytes]);
    (void)stream.WriteInt64("variables_count", columns);
    (void)stream.WriteInt64("values_count", rows);
    (void)stream.WriteData("binary_data", bytes.data(), bytes.size());
    return true;
}

bool CPCADataPropertyValue::DeSerialize(const Serialization::IReadDataStream& stream)
{
    std::int64_t columns = m_data.GetData().cols();
    std::int64_t rows = m_data.GetData().rows();
    const bool hasColumns = stream.ReadInt64("variables_count", columns);
    const bool hasRows = stream.ReadInt64("values_count", rows);
    // A store that holds none of the three values (a partial one) leaves the data as it is.
    if (!hasColumns && !hasRows && !stream.HasValue("binary_data")) {
        Recompute();
        return true;
    }
    // A first call without a buffer asks for the length alone; a failure counts as no bytes, which
    // CountsFit accepts only for empty data.
    std::size_t length = 0;
    if (!stream.ReadDataInto("binary_data", nullptr, length))
        length = 0;
    if (!CountsFit(rows, columns, length)) {
        m_data.Reset();
        Recompute();
        return false;
    }
    if (rows != 0 && columns != 0) {
        m_data.Resize(rows, columns);
        std::vector<unsigned char> bytes(length);
        std::size_t capacity = length;
        if (length == 0 || !stream.ReadDataInto("binary_data", bytes.data(), capacity))
            capacity = 0;
        // A last element held in part is completed with zero bytes.
        bytes.resize((capacity + kElementBytes - 1) / kElementBytes * kElementBytes, 0);
        // Taken after Resize, which replaces the matrix storage and would leave an earlier pointer
        // dangling.
        double* elements = m_data.GetData().data();
        // Bytes beyond the announced elements are ignored.
        const std::size_t count = std::min<std::size_t>(bytes.size() / kElementBytes, static_cast<std::size_t>(rows * columns));
        for (std::size_t i = 0; i < count; ++i)
            elements[i] = LoadLittleEndian(&bytes[i * kElementBytes]);
    } else {
        m_data.Reset();
    }
    Recompute();
    return true;
}

void CPCADataPropertyValue::Recompute()
{
    // Elements written through GetData do not set the flag, and Compute would skip them without
    // this. Build comes last because it projects with the new eigenvectors; for empty data it
    // clears the map.
    m_data.SetDirty();
    m_data.Compute();
    m_map.Build();
}

} // namespace Vesk::AppEngine::ModelActions
