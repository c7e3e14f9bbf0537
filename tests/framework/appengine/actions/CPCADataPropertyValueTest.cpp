// The PCA value: the analysis of its data (ascending eigenvalues, orthonormal axes, explained
// variance, the normalised projection), its stored form byte for byte, the checks of a stored
// form's counts against its bytes, equality, cloning and its class registration.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "framework/appengine/actions/CPCADataPropertyValue.h"
#include "framework/core/runtime/CObjectsFactory.h"
#include "framework/core/serialization/CMemDataObject.h"

namespace Vesk::AppEngine::ModelActions {
namespace {

using Rows = std::vector<std::vector<double>>;

// The variable count comes from the first row and must be set before rows are appended. AppendRow
// gets a bare pointer, so rows must not be empty and every row needs as many values as the first.
void Fill(CPCAData& data, const Rows& rows)
{
    data.SetVariableCount(static_cast<std::int32_t>(rows.front().size()));
    for (const auto& row : rows)
        data.AppendRow(row.data());
}

// Shifts the bits out lowest byte first, so the expected bytes do not depend on the byte order of
// the machine: 1.0 gives six zero bytes, then F0 and 3F.
std::vector<unsigned char> LittleEndian(std::initializer_list<double> values)
{
    std::vector<unsigned char> bytes;
    for (const double value : values) {
        const auto bits = std::bit_cast<std::uint64_t>(value);
        for (int i = 0; i < 8; ++i)
            bytes.push_back(static_cast<unsigned char>(bits >> (8 * i)));
    }
    return bytes;
}

// Reads in two steps: a null buffer asks for the size alone, then the bytes are fetched into a
// vector of that size. Empty data skips the second read.
std::vector<unsigned char> ReadBytes(const Serialization::CMemDataObject& stream, const char* name)
{
    std::size_t size = 0;
    EXPECT_TRUE(stream.ReadDataInto(name, nullptr, size));
    std::vector<unsigned char> bytes(size);
    EXPECT_TRUE(size == 0 || stream.ReadDataInto(name, bytes.data(), size));
    return bytes;
}

TEST(CPCADataTest, TheAnalysisFindsOrthonormalAxesWithAscendingVariances)
{
    CPCAData data;
    EXPECT_TRUE(data.IsDirty());
    Fill(data, {{1.0, 2.0, 0.0}, {2.0, 4.1, 1.0}, {3.0, 5.9, 0.0}, {4.0, 8.0, 1.0}});
    data.Compute();
    EXPECT_FALSE(data.IsDirty());
    const Eigen::VectorXd& values = data.GetEigenValues();
    ASSERT_EQ(values.size(), 3);
    EXPECT_LE(values(0), values(1));
    EXPECT_LE(values(1), values(2));
    // The axes are the columns, in the order of the eigenvalues, so the axis of greatest variance
    // is the last column, index 2. Its sign is arbitrary, which is why the slope below is compared
    // as an absolute value.
    const Eigen::MatrixXd& axes = data.GetEigenVectors();
    EXPECT_TRUE((axes.transpose() * axes).isIdentity(1e-12));
    // The first axis follows the line y = 2x.
    EXPECT_NEAR(std::fabs(axes(1, 2) / axes(0, 2)), 2.0, 0.05);
    EXPECT_NEAR(data.GetExplainedVariance(3), 1.0, 1e-12);
    // A count above the number of axes acts like all of them. Counting starts at the largest
    // eigenvalue, so 1 means values(2) over the sum.
    EXPECT_NEAR(data.GetExplainedVariance(99), 1.0, 1e-12);
    EXPECT_NEAR(data.GetExplainedVariance(1), values(2) / values.sum(), 1e-12);
    EXPECT_EQ(data.GetExplainedVariance(0), 0.0);

    // Projection and back-projection are inverse; the normalised projection spans [0, 1].
    std::vector<double> row{2.0, 4.1, 1.0};
    // Both calls overwrite the row in place, so the second one starts from the projected values.
    data.ProjectRow(row.data());
    data.BackProjectRow(row.data());
    EXPECT_NEAR(row[1], 4.1, 1e-12);
    const Eigen::MatrixXd p = data.GetNormalizedProjection();
    for (Eigen::Index column = 0; column < 3; ++column) {
        EXPECT_DOUBLE_EQ(p.col(column).minCoeff(), 0.0);
        EXPECT_DOUBLE_EQ(p.col(column).maxCoeff(), 1.0);
    }
}

TEST(CPCADataTest, OneRowGivesNoVarianceAndAnUnscaledProjection)
{
    CPCAData data;
    Fill(data, {{0.25, 0.75}});
    data.Compute();
    // With one row all variances are 0, and the share must come out as 0 rather than as 0 divided
    // by 0.
    EXPECT_EQ(data.GetExplainedVariance(2), 0.0);
    // In a single row each column's minimum equals its maximum, so there is no range to scale by
    // and the plain product of data and axes remains.
    const Eigen::MatrixXd p = data.GetNormalizedProjection();
    EXPECT_TRUE(p.isApprox(data.GetData() * data.GetEigenVectors()));
    // Nothing computed: an items × 0 projection, and rows stay as they are.
    CPCAData empty;
    empty.SetVariableCount(2);
    EXPECT_EQ(empty.GetNormalizedProjection().size(), 0);
    double row[2] = {1.0, 2.0};
    empty.ProjectRow(row);
    EXPECT_EQ(row[1], 2.0);
}

TEST(CPCADataPropertyValueTest, TheStoredFormIsTheCountsAndTheDataColumnByColumn)
{
    CPCADataPropertyValue value;
    Fill(value.GetData(), {{1.0, 2.0}, {3.0, 4.5}, {-5.0, 0.125}});
    Serialization::CMemDataObject stream;
    ASSERT_TRUE(value.Serialize(stream));
    std::int64_t variables = 0, values = 0;
    ASSERT_TRUE(stream.ReadInt64("variables_count", variables));
    ASSERT_TRUE(stream.ReadInt64("values_count", values));
    // values_count is the number of rows, not of elements: 3 rows of 2 variables make 6 doubles,
    // or 48 bytes. The first variable's three values come first, then the second's.
    EXPECT_EQ(variables, 2);
    EXPECT_EQ(values, 3);
    EXPECT_EQ(ReadBytes(stream, "binary_data"), LittleEndian({1.0, 3.0, -5.0, 2.0, 4.5, 0.125}));

    CPCADataPropertyValue read;
    ASSERT_TRUE(read.DeSerialize(stream));
    EXPECT_TRUE(read.Equals(value));
    EXPECT_TRUE(value.Equals(read));
    EXPECT_EQ(read.GetData().GetVariableCount(), 2);
    // The analysis and the map are recomputed after a read.
    EXPECT_FALSE(read.GetData().IsDirty());
    // Reading also builds the map: one point for each of the 3 items and one for each of the 4
    // corners of the square.
    EXPECT_EQ(read.GetMap().GetPoints().rows(), 3 + 4);
}

// Writes the counts and the bytes as given, without comparing them, so that a test can store
// counts that contradict the data.
Serialization::CMemDataObject StoredForm(std::int64_t variables, std::int64_t values, const std::vector<unsigned char>& bytes)
{
    Serialization::CMemDataObject stream;
    EXPECT_TRUE(stream.WriteInt64("variables_count", variables));
    EXPECT_TRUE(stream.WriteInt64("values_count", values));
    EXPECT_TRUE(stream.WriteData("binary_data", bytes.data(), bytes.size()));
    return stream;
}

TEST(CPCADataPropertyValueTest, CountsThatTheBytesCannotHoldAreRefused)
{
    // 32 bytes, enough for four elements. 3 variables by 2 values would need 48, and 2^32 times
    // 2^32 wraps to 0 in 64 bits, so a check on the bare product would let it pass. The last case
    // has 0 values and needs no bytes at all, so only the cap can refuse it.
    const std::vector<unsigned char> four = LittleEndian({1.0, 2.0, 3.0, 4.0});
    const struct {
        const char* name;
        std::int64_t variables, values;
    } refused[] = {
        {"negative values", 2, -2},
        {"negative variables", -2, 2},
        {"2^40 values", 2, std::int64_t{1} << 40},
        {"2^40 variables", std::int64_t{1} << 40, 1},
        {"a product that wraps", std::int64_t{1} << 32, std::int64_t{1} << 32},
        {"more elements than bytes", 3, 2},
        {"more variables than the cap", CPCAData::kMaxVariableCount + 1, 0},
    };
    for (const auto& c : refused) {
        CPCADataPropertyValue value;
        // The value starts with a row of its own, which shows that a refused read empties the data
        // and the map instead of keeping the old content.
        Fill(value.GetData(), {{9.0, 9.0}});
        Serialization::CMemDataObject stream = StoredForm(c.variables, c.values, four);
        EXPECT_FALSE(value.DeSerialize(stream)) << c.name;
        EXPECT_EQ(value.GetData().GetData().size(), 0) << c.name;
        EXPECT_EQ(value.GetMap().GetPoints().size(), 0) << c.name;
    }
}

TEST(CPCADataPropertyValueTest, APartialLastElementIsZeroFilledAndEmptyCountsGiveAnEmptyValue)
{
    std::vector<unsigned char> bytes = LittleEndian({1.0, 2.0, 3.0, 4.0});
    bytes.resize(bytes.size() - 2); // the top two bytes of 4.0 are missing
    CPCADataPropertyValue value;
    // The 30 bytes left still count as four elements, the last one incomplete.
    ASSERT_TRUE(value.DeSerialize(StoredForm(2, 2, bytes)));
    const Eigen::MatrixXd& data = value.GetData().GetData();
    EXPECT_EQ(data(0, 0), 1.0);
    // 4.0 is 0x4010000000000000, so clearing its top two bytes leaves 0.0.
    EXPECT_EQ(data(1, 1), std::bit_cast<double>(std::bit_cast<std::uint64_t>(4.0) & 0x0000FFFFFFFFFFFFu));

    // More bytes than announced: only the leading elements are read.
    ASSERT_TRUE(value.DeSerialize(StoredForm(1, 2, LittleEndian({5.0, 6.0, 7.0}))));
    EXPECT_EQ(value.GetData().GetData(), (Eigen::MatrixXd(2, 1) << 5.0, 6.0).finished());

    // A store without any of the three values leaves the data.
    Serialization::CMemDataObject nothing;
    // Missing entries are not an error: the read succeeds and the two rows of the previous step
    // stay. A stored count of 0, as in the next read, does clear the data.
    ASSERT_TRUE(value.DeSerialize(nothing));
    EXPECT_EQ(value.GetData().GetData().rows(), 2);

    ASSERT_TRUE(value.DeSerialize(StoredForm(2, 0, {})));
    EXPECT_EQ(value.GetData().GetData().size(), 0);
}

TEST(CPCADataPropertyValueTest, EqualityComparesTheDataAlone)
{
    CPCADataPropertyValue a, b, empty, otherEmpty;
    Fill(a.GetData(), {{1.0, 2.0}, {3.0, 4.0}});
    Fill(b.GetData(), {{1.0, 2.0}, {3.0, 4.0}});
    // Only a is analysed, so the two differ in their computed state and must still be equal.
    a.GetData().Compute();
    EXPECT_TRUE(a.Equals(b));
    EXPECT_TRUE(empty.Equals(otherEmpty));
    EXPECT_FALSE(a.Equals(empty));
    b.GetData().GetData()(1, 0) = std::numeric_limits<double>::quiet_NaN();
    EXPECT_FALSE(a.Equals(b));
    // NaN is unequal to itself, so a value that contains one does not even equal itself.
    EXPECT_FALSE(b.Equals(b));
}

TEST(CPCADataPropertyValueTest, AClonedValueBuildsItsOwnMap)
{
    CPCADataPropertyValue value;
    Fill(value.GetData(), {{0.0, 0.0}, {1.0, 0.5}, {0.2, 1.0}});
    value.GetData().Compute();
    // The caller owns the clone, hence the unique_ptr.
    std::unique_ptr<DataModel::Objects::IDynamicPropertyValue> clone(value.Clone());
    const auto* copy = static_cast<const CPCADataPropertyValue*>(clone->QueryInterfaceConst(CPCADataPropertyValue::ClassId));
    // The cast above relies on the value answering to its own ClassId; the interface's identifier
    // and null both give null, as checked below.
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->Equals(value));
    // The source was computed but BuildMap was never called on it, so these triangles can only
    // come from the cloning.
    EXPECT_FALSE(copy->GetMap().GetTriangles().empty());
    EXPECT_TRUE(value.GetMap().GetTriangles().empty()); // the original's map was never built
    EXPECT_EQ(clone->QueryInterfaceConst(DataModel::Objects::IDynamicPropertyValue::InterfaceId), nullptr);
    EXPECT_EQ(clone->QueryInterfaceConst(nullptr), nullptr);
}

TEST(CPCADataPropertyValueTest, TheClassRegistryMakesEmptyValuesForItsIdentifiersOnly)
{
    EXPECT_TRUE(CPCADataPropertyValue::Registered);
    std::unique_ptr<DataModel::Objects::IDynamicPropertyValue> made(
        Runtime::CreateObjectAs<DataModel::Objects::IDynamicPropertyValue>("{8A0BC79F-ADAB-4435-9537-FBEF9CBB138C}"));
    ASSERT_NE(made, nullptr);
    EXPECT_STREQ(made->GetTypeId(), "{8A0BC79F-ADAB-4435-9537-FBEF9CBB138C}");
    // A known class identifier is not enough: the object must also answer to the interface asked
    // for in the second argument, or nothing is returned.
    EXPECT_EQ(Runtime::CreateObject("{8A0BC79F-ADAB-4435-9537-FBEF9CBB138C}", "{00000000-0000-0000-0000-000000000000}"), nullptr);
}

} // namespace
} // namespace Vesk::AppEngine::ModelActions
