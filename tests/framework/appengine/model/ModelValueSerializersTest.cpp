// Value serializers of model objects, through the faces their dynamic objects carry: one value
// written and read under a name, full and partial streams, typed values and group contents.
#include <gtest/gtest.h>

#include <memory>

#include "framework/appengine/model/ModelObjectBuilders.h"
#include "framework/appengine/model/ModelObjectFaceIds.h"
#include "framework/core/runtime/CObjectsFactory.h"
#include "framework/core/runtime/TObjectFactory.h"
#include "framework/core/serialization/CEmptyDataObject.h"
#include "framework/core/serialization/CMemDataObject.h"
#include "framework/core/serialization/CReadDataStreamAttribute.h"
#include "framework/core/serialization/CTypeSerializer.h"
#include "framework/core/serialization/CWriteDataStreamAttribute.h"
#include "framework/core/serialization/IValueSerializable.h"
#include "framework/datamodel/CObjectsGroup.h"
#include "framework/datamodel/objects/CCaptureCurve.h"
#include "framework/datamodel/objects/CCaptureCustomProperty.h"
#include "framework/datamodel/objects/CCaptureParam.h"
#include "framework/datamodel/objects/CCaptureString.h"
#include "framework/datamodel/objects/CCustomPropertyInfo.h"
#include "framework/datamodel/objects/CMTSharedMetadata.h"
#include "framework/datamodel/objects/CParamInfo.h"
#include "framework/math/CConstantFunction.h"
#include "tests/support/appengine/CPairPropertyValue.h"
#include "tests/support/serialization/CIncrementalView.h"

namespace Vesk::AppEngine {
namespace {

namespace Ids = ModelFaceIds;
using DataModel::Objects::CCaptureCurve;
using DataModel::Objects::CCaptureCustomProperty;
using DataModel::Objects::CCaptureParam;
using DataModel::Objects::CCaptureString;
using Runtime::IDynamicObject;
using Serialization::CMemDataObject;
using TestSupport::CIncrementalView;
using TestSupport::CPairPropertyValue;

// A line slope * x + offset; reads whichever of its two numbers the stream holds.
class CTestLine : public virtual Math::IFunction {
public:
    static constexpr const char* ClassId = "{5E2D9C41-7B3A-4F10-8C6E-1A2B3C4D5E6F}";
    explicit CTestLine(double slope = 0.0, double offset = 0.0) : m_slope(slope), m_offset(offset) {}
    double Evaluate(double x) const override { return m_slope * x + m_offset; }
    Math::IFunction* Clone() const override { return new CTestLine(m_slope, m_offset); }
    const char* GetTypeId() const override { return ClassId; }
    bool Serialize(Serialization::IWriteDataStream& stream) const override
    {
        return stream.WriteDouble("slope", m_slope) && stream.WriteDouble("offset", m_offset);
    }
    bool DeSerialize(const Serialization::IReadDataStream& stream) override
    {
        (void)stream.ReadDouble("slope", m_slope);
        (void)stream.ReadDouble("offset", m_offset);
        return true;
    }
    double m_slope;
    double m_offset;
};

void RegisterTestClasses()
{
    static const bool registered = [] {
        Runtime::RegisterClass(CTestLine::ClassId, Math::IFunction::InterfaceId,
                               &Runtime::TObjectFactory<CTestLine, Math::IFunction>::GetInstance());
        Runtime::RegisterClass(Math::CConstantFunction::ClassId, Math::IFunction::InterfaceId,
                               &Runtime::TObjectFactory<Math::CConstantFunction, Math::IFunction>::GetInstance());
        return CPairPropertyValue::Register();
    }();
    (void)registered;
}

bool Write(const IDynamicObject& object, Serialization::IWriteDataStream& stream, const char* name = "v")
{
    auto* face = static_cast<const Serialization::IValueSerialize*>(object.QueryInterfaceConst(Ids::kValueSerialize));
    Serialization::CWriteDataStreamAttribute holder(stream, name);
    return face != nullptr && face->Serialize(holder);
}

bool Read(IDynamicObject& object, const Serialization::IReadDataStream& stream, const char* name = "v")
{
    auto* face = static_cast<Serialization::IValueDeSerialize*>(object.QueryInterface(Ids::kValueDeSerialize));
    Serialization::CReadDataStreamAttribute holder(stream, name);
    return face != nullptr && face->DeSerialize(holder);
}

// A stream holding, under "v", only the content of a typed value (no "isNull", no "type").
class CContentOnly : public virtual Serialization::ISerialize {
public:
    CContentOnly(const char* typeId, const char* name, double value) : m_typeId(typeId), m_name(name), m_value(value) {}
    bool Serialize(Serialization::IWriteDataStream& stream) const override
    {
        return stream.WriteObject(Serialization::CTypeSerializer::GetContentName(m_typeId).GetString(), CValue(*this));
    }

private:
    class CValue : public virtual Serialization::ISerialize {
    public:
        explicit CValue(const CContentOnly& owner) : m_owner(owner) {}
        bool Serialize(Serialization::IWriteDataStream& stream) const override
        {
            return stream.WriteDouble(m_owner.m_name, m_owner.m_value);
        }

    private:
        const CContentOnly& m_owner;
    };

    const char* m_typeId;
    const char* m_name;
    double m_value;
};

// A typed record ("isNull" false, "type") whose content holds only one of the value's numbers.
class CTypedContentOnly : public CContentOnly {
public:
    CTypedContentOnly(const char* typeId, const char* name, double value) : CContentOnly(typeId, name, value), m_typeId(typeId) {}
    bool Serialize(Serialization::IWriteDataStream& stream) const override
    {
        return stream.WriteBool("isNull", false) && stream.WriteString("type", m_typeId) && CContentOnly::Serialize(stream);
    }

private:
    const char* m_typeId;
};

// Parameters and strings: a value round-trips; a value missing from a full stream resets the
// object to its default and reads as a failure; missing from a partial stream it stays.
TEST(ModelValueSerializersTest, ParamAndStringValuesFullAndPartial)
{
    CCaptureParam param;
    param.GetInfoRecord() =
        DataModel::Objects::CParamInfo(DataModel::Objects::kParamContinuous, "gain", nullptr, nullptr, nullptr, -60, 6, -6);
    CCaptureString string;
    string.GetInfoRecord().SetDefault("none");
    std::unique_ptr<IDynamicObject> paramObject(CreateParamObject({}, &param, false));
    std::unique_ptr<IDynamicObject> stringObject(CreateStringObject({}, &string, false));

    param.SetValue(3);
    string.SetValue("abc");
    CMemDataObject stream;
    ASSERT_TRUE(Write(*paramObject, stream, "p"));
    ASSERT_TRUE(Write(*stringObject, stream, "s"));
    double stored = 0;
    ASSERT_TRUE(stream.ReadDouble("p", stored));
    EXPECT_EQ(stored, 3);
    param.SetValue(-20);
    string.SetValue("xyz");
    EXPECT_TRUE(Read(*paramObject, stream, "p"));
    EXPECT_TRUE(Read(*stringObject, stream, "s"));
    EXPECT_EQ(param.GetValue(), 3);
    EXPECT_STREQ(string.GetValue(), "abc");

    Serialization::CEmptyDataObject partial(true, nullptr);
    EXPECT_TRUE(Read(*paramObject, partial, "p"));
    EXPECT_TRUE(Read(*stringObject, partial, "s"));
    EXPECT_EQ(param.GetValue(), 3);
    EXPECT_STREQ(string.GetValue(), "abc");

    Serialization::CEmptyDataObject full(false, nullptr);
    EXPECT_FALSE(Read(*paramObject, full, "p"));
    EXPECT_FALSE(Read(*stringObject, full, "s"));
    EXPECT_EQ(param.GetValue(), -6);
    EXPECT_STREQ(string.GetValue(), "none");
}

TEST(ModelValueSerializersTest, ReadOnlyObjectsWriteButDoNotRead)
{
    CCaptureParam param;
    std::unique_ptr<IDynamicObject> object(CreateConstParamObject({}, &param, false));
    CMemDataObject stream;
    EXPECT_TRUE(Write(*object, stream));
    EXPECT_FALSE(Read(*object, stream));
}

enum class EStored {
    kTypedLine,   // a typed CTestLine(5, 7)
    kContentOnly, // only the content, holding "offset" 9 of a CTestLine
    kTypedOffset, // "isNull", "type" CTestLine and a content holding only "offset" 9
};

struct CCurveCase {
    const char* name;
    bool partial;   // the stream is a partial difference
    bool reference; // the curve's record carries "is_reference" 1
    EStored stored;
    double slope, offset; // the line expected afterwards
};

// The current curve is CTestLine(2, 3). A full stream sets a new function of the stored type; a
// partial difference without "type" is read into a clone of the current function; a reference
// record reads a stored content of the current type into a clone too.
TEST(ModelValueSerializersTest, CurvesReadTheStoredTypeOrIntoAClone)
{
    RegisterTestClasses();
    const CCurveCase cases[] = {
        {"full typed", false, false, EStored::kTypedLine, 5, 7},
        {"partial without type", true, false, EStored::kContentOnly, 2, 9},
        {"full, current type, a new function", false, false, EStored::kTypedOffset, 0, 9},
        {"full, current type, reference", false, true, EStored::kTypedOffset, 2, 9},
    };
    for (const CCurveCase& c : cases) {
        SCOPED_TRACE(c.name);
        CCaptureCurve curve(new CTestLine(2, 3));
        DataModel::Objects::CMTSharedMetadata metadata;
        if (c.reference) {
            metadata.AddIsReferenceMetadata();
            curve.GetInfoRecord().AttachFactory(&metadata, false);
        }
        std::unique_ptr<IDynamicObject> object(CreateCurveObject({}, &curve, false));
        CMemDataObject stream;
        if (c.stored == EStored::kTypedLine) {
            CTestLine stored(5, 7);
            ASSERT_TRUE(stream.WriteObject("v", Serialization::CTypeSerializer(&stored)));
        } else if (c.stored == EStored::kTypedOffset) {
            ASSERT_TRUE(stream.WriteObject("v", CTypedContentOnly(CTestLine::ClassId, "offset", 9)));
        } else {
            ASSERT_TRUE(stream.WriteObject("v", CContentOnly(CTestLine::ClassId, "offset", 9)));
        }
        CIncrementalView view(stream);
        const Serialization::IReadDataStream& source =
            c.partial ? static_cast<const Serialization::IReadDataStream&>(view) : stream;
        EXPECT_TRUE(Read(*object, source));
        const auto* line = dynamic_cast<const CTestLine*>(&curve.GetValue());
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->m_slope, c.slope);
        EXPECT_EQ(line->m_offset, c.offset);
    }
}

TEST(ModelValueSerializersTest, ACurveOfAnotherStoredTypeReplacesTheFunctionAndAMissingOneResets)
{
    RegisterTestClasses();
    CCaptureCurve curve(new CTestLine(2, 3));
    std::unique_ptr<IDynamicObject> object(CreateCurveObject({}, &curve, false));
    CMemDataObject stream;
    Math::CConstantFunction stored(4);
    ASSERT_TRUE(stream.WriteObject("v", Serialization::CTypeSerializer(&stored)));
    EXPECT_TRUE(Read(*object, stream));
    EXPECT_STREQ(curve.GetValue().GetTypeId(), Math::CConstantFunction::ClassId);
    EXPECT_EQ(curve.GetValue().Evaluate(10), 4);

    // Written back in the typed form, it reads the same.
    CMemDataObject written;
    ASSERT_TRUE(Write(*object, written));
    curve.SetValue(CTestLine(1, 1));
    EXPECT_TRUE(Read(*object, written));
    EXPECT_EQ(curve.GetValue().Evaluate(10), 4);

    // An unknown type fails the read and, on a full stream, resets to the default function.
    CMemDataObject unknown;
    ASSERT_TRUE(unknown.WriteObject("v", CTypedContentOnly("{00000000-0000-0000-0000-000000000000}", "offset", 1)));
    EXPECT_FALSE(Read(*object, unknown));
    EXPECT_STREQ(curve.GetValue().GetTypeId(), curve.GetInfo().GetDefaultFunction().GetTypeId());
    EXPECT_EQ(curve.GetValue().Evaluate(10), curve.GetInfo().GetDefaultFunction().Evaluate(10));
}

// A partial difference of a custom property without "type" changes only the values it holds.
TEST(ModelValueSerializersTest, PartialPropertyDifferenceChangesOnlyItsValues)
{
    RegisterTestClasses();
    CCaptureCustomProperty property;
    property.SetValue(CPairPropertyValue(1, 2));
    std::unique_ptr<IDynamicObject> object(CreateCustomPropertyLoaderObject({}, &property, false));
    CMemDataObject stream;
    ASSERT_TRUE(stream.WriteObject("v", CContentOnly(CPairPropertyValue::ClassId, "b", 7)));
    CIncrementalView partial(stream);
    EXPECT_TRUE(Read(*object, partial));
    EXPECT_TRUE(property.GetValue().Equals(CPairPropertyValue(1, 7)));

    // The full typed form round-trips; absent from a full stream the default comes back.
    CMemDataObject written;
    ASSERT_TRUE(Write(*object, written));
    property.SetValue(CPairPropertyValue(0, 0));
    EXPECT_TRUE(Read(*object, written));
    EXPECT_TRUE(property.GetValue().Equals(CPairPropertyValue(1, 7)));
    Serialization::CEmptyDataObject full(false, nullptr);
    EXPECT_FALSE(Read(*object, full));
    EXPECT_TRUE(property.GetValue().Equals(property.GetInfo().GetDefault()));
}

// A group's content absent from a full stream resets every member; from a partial one, nothing.
TEST(ModelValueSerializersTest, GroupContentAbsentFromFullStreamResetsMembers)
{
    CCaptureParam a;
    CCaptureParam b;
    a.GetInfoRecord().SetMax(10);
    b.GetInfoRecord().SetMax(10);
    std::unique_ptr<IDynamicObject> aObject(CreateParamObject({}, &a, false));
    std::unique_ptr<IDynamicObject> bObject(CreateParamObject({}, &b, false));
    DataModel::CObjectsGroup group;
    ASSERT_TRUE(group.AddObject("a", aObject.get()));
    ASSERT_TRUE(group.AddObject("b", bObject.get()));
    std::unique_ptr<IDynamicObject> object(CreateGroupObject({}, &group, false));

    a.SetValue(4);
    b.SetValue(5);
    CMemDataObject stream;
    ASSERT_TRUE(Write(*object, stream));
    a.SetValue(1);
    b.SetValue(1);
    EXPECT_TRUE(Read(*object, stream));
    EXPECT_EQ(a.GetValue(), 4);
    EXPECT_EQ(b.GetValue(), 5);

    Serialization::CEmptyDataObject partial(true, nullptr);
    (void)Read(*object, partial);
    EXPECT_EQ(a.GetValue(), 4);
    Serialization::CEmptyDataObject full(false, nullptr);
    (void)Read(*object, full);
    EXPECT_EQ(a.GetValue(), 0);
    EXPECT_EQ(b.GetValue(), 0);
}

} // namespace
} // namespace Vesk::AppEngine
