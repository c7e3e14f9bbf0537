/*
 * Supports tests of mathematical functions and constants in two ways: storing them and comparing
 * them. Records are written either by the real type serializer or piece by piece, which lets a
 * test form partial or unusual ones. A round trip writes an object, turns the store into bytes and
 * back, and reads a new object from the copy. The comparison helpers then evaluate original and
 * copy on one shared set of inputs and demand equal bits, not merely close values.
 */
#pragma once
#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "framework/core/serialization/CMemDataObject.h"
#include "framework/core/serialization/CTypeSerializer.h"
#include "framework/core/serialization/IReadDataStream.h"
#include "framework/core/serialization/ISerializable.h"
#include "framework/core/serialization/TRuntimeDeSerializer.h"
#include "framework/math/IBinaryFunction.h"
#include "framework/math/IConstant.h"
#include "framework/math/IFunction.h"
#include "tests/support/serialization/CIncrementalView.h"
#include "tests/support/serialization/CWriter.h"

namespace Vesk::Math::MathTest {

using Serialization::CMemDataObject;
using Serialization::IReadDataStream;
using Serialization::IWriteDataStream;

using TestSupport::CIncrementalView;
using TestSupport::CWriter;

// Writes a typed record of the object under key.
inline void WriteRecord(IWriteDataStream& store, const char* key, const Serialization::ITypeSerializable* object)
{
    Serialization::CTypeSerializer serializer(object);
    (void)store.WriteObject(key, serializer);
}

// A record with the given type and a content object written by content (nothing when empty).
inline void WriteRecordByHand(CMemDataObject& store, const char* key, const char* typeId,
                              std::function<bool(IWriteDataStream&)> content = {})
{
    // The outer writer forms the record and the inner one its content object, whose key is derived
    // from the type id. This layout has to match what the type serializer reads.
    CWriter record([&](IWriteDataStream& s) {
        (void)s.WriteBool("isNull", false);
        (void)s.WriteString("type", typeId);
        // Calling an empty std::function throws std::bad_function_call, so the default argument is
        // caught here and yields an empty content object.
        CWriter body([&](IWriteDataStream& c) { return content ? content(c) : true; });
        (void)s.WriteObject(Serialization::CTypeSerializer::GetContentName(typeId).GetString(), body);
        return true;
    });
    (void)store.WriteObject(key, record);
}

// A record that holds only a content object (no "isNull", no "type"): an incremental partial update.
inline void WriteContentOnly(CMemDataObject& store, const char* key, const char* typeId,
                             std::function<bool(IWriteDataStream&)> content)
{
    CWriter record([&](IWriteDataStream& s) {
        // Unlike in WriteRecordByHand, content is called unchecked and must not be empty.
        CWriter body([&](IWriteDataStream& c) { return content(c); });
        return s.WriteObject(Serialization::CTypeSerializer::GetContentName(typeId).GetString(), body);
    });
    (void)store.WriteObject(key, record);
}

// A curve that counts its evaluations and its destruction (not registered).
class CCountingFunction : public virtual IFunction {
public:
    // Both counters belong to the caller and may be null. When given, they must outlive this
    // function and its clones, since the destructor still writes through its pointer.
    CCountingFunction(double value, int* evaluations = nullptr, int* destroyed = nullptr)
        : m_value(value), m_evaluations(evaluations), m_destroyed(destroyed)
    {
    }
    bool Serialize(IWriteDataStream&) const override { return true; }
    ~CCountingFunction() override
    {
        if (m_destroyed != nullptr)
            ++*m_destroyed;
    }
    const char* GetTypeId() const override { return "{TEST-COUNTING-FUNCTION}"; }
    double Evaluate(double) const override
    {
        if (m_evaluations != nullptr)
            ++*m_evaluations;
        return m_value;
    }
    // The clone shares the counters: evaluating original and clone once each adds 2 to the same
    // count, and destroying both adds 2 to the other. The caller owns the returned object.
    IFunction* Clone() const override { return new CCountingFunction(m_value, m_evaluations, m_destroyed); }
    // Reads nothing and reports success, just as Serialize writes nothing, so the value does not
    // travel through a store.
    bool DeSerialize(const IReadDataStream&) override { return true; }

private:
    double m_value;
    int* m_evaluations;
    int* m_destroyed;
};

// Sends the store through its byte block, as the network link does.
inline std::unique_ptr<CMemDataObject> ThroughBinary(const CMemDataObject& store)
{
    std::vector<unsigned char> block(store.GetBinarySize());
    std::size_t size = block.size();
    // EXPECT is used because ASSERT macros need a function returning void. A failure is recorded
    // and the code goes on, so the caller still gets a store.
    EXPECT_TRUE(store.WriteBinary(block.data(), size));
    auto copy = std::make_unique<CMemDataObject>();
    EXPECT_TRUE(copy->ReadBinary(block.data(), size));
    return copy;
}

// Writes the object as a typed record, passes the store through its byte block and reads it back
// through the class registry.
template <class I>
std::unique_ptr<I> RoundTrip(const I& object)
{
    CMemDataObject store;
    WriteRecord(store, "f", &object);
    auto copy = ThroughBinary(store);
    // Starts as null, so when the reader creates nothing the caller receives an empty pointer.
    // Check the result before dereferencing it.
    I* read = nullptr;
    Serialization::TRuntimeDeSerializer<I> reader(&read);
    EXPECT_TRUE(copy->ReadObject("f", reader));
    return std::unique_ptr<I>(read);
}

inline bool SameBits(double a, double b)
{
    // NaN payloads and signs may differ, so any two NaNs count as the same.
    if (std::isnan(a) && std::isnan(b))
        return true;
    // Comparing bits tells 0.0 from -0.0, which == would treat as equal, and allows no rounding
    // tolerance.
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

// Holds 16 inputs, among them both zeros, a NaN and positive infinity, where implementations tend
// to differ. The vector is built on the first call and shared afterwards.
inline const std::vector<double>& Grid()
{
    static const std::vector<double> grid = {-1000.0,
                                             -3.5,
                                             -2.0,
                                             -1.0,
                                             -0.5,
                                             -0.0,
                                             0.0,
                                             0.125,
                                             0.5,
                                             1.0,
                                             2.0,
                                             2.5,
                                             7.25,
                                             1000.0,
                                             std::numeric_limits<double>::quiet_NaN(),
                                             std::numeric_limits<double>::infinity()};
    return grid;
}

inline void ExpectSameEvaluations(const IFunction& a, const IFunction& b)
{
    // Evaluates each function 16 times, which matters when one of them counts its evaluations. A
    // mismatch does not stop the loop, so every differing input is reported.
    for (double x : Grid())
        EXPECT_TRUE(SameBits(a.Evaluate(x), b.Evaluate(x))) << "x=" << x << " " << a.GetTypeId();
}

inline void ExpectSameEvaluations(const IBinaryFunction& a, const IBinaryFunction& b)
{
    // Tries every ordered pair, 256 in all, so swapped arguments show up wherever the function is
    // not symmetric.
    for (double x : Grid())
        for (double y : Grid())
            EXPECT_TRUE(SameBits(a.Evaluate(x, y), b.Evaluate(x, y))) << "x=" << x << " y=" << y << " " << a.GetTypeId();
}

inline void ExpectSameEvaluations(const IConstant& a, const IConstant& b)
{
    EXPECT_TRUE(SameBits(a.GetValue(), b.GetValue())) << a.GetTypeId();
}

} // namespace Vesk::Math::MathTest
