#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "framework/core/runtime/CObjectsFactory.h"
#include "framework/math/CConstant.h"
#include "framework/math/CConstantsIf.h"
#include "framework/math/TBinaryFunction.h"
#include "framework/math/TFunction.h"

#include "tests/support/math/MathTestSupport.h"

namespace Vesk::Math {
namespace {

using MathTest::CIncrementalView;
using Serialization::CMemDataObject;
using Serialization::IReadDataStream;
using CSquare = TFunction<&FunctionsLibrary::Square>;
using CSum = TBinaryFunction<&FunctionsLibrary::Sum>;

enum EFace { kConstant, kFunction, kBinary };

// A composite made by its factory (so holding borrowed shared instances), seen through its interface.
struct CObject {
    EFace face;
    std::unique_ptr<Serialization::ITypeSerializable> object;

    static CObject Create(const char* classId, EFace face)
    {
        CObject made{face, nullptr};
        switch (face) {
        case kConstant: made.object.reset(Runtime::CreateObjectAs<IConstant>(classId)); break;
        case kFunction: made.object.reset(Runtime::CreateObjectAs<IFunction>(classId)); break;
        case kBinary: made.object.reset(Runtime::CreateObjectAs<IBinaryFunction>(classId)); break;
        }
        return made;
    }
    // At x = 3 (and y = 5).
    double Value() const
    {
        switch (face) {
        case kConstant: return dynamic_cast<const IConstant&>(*object).GetValue();
        case kFunction: return dynamic_cast<const IFunction&>(*object).Evaluate(3.0);
        case kBinary: return dynamic_cast<const IBinaryFunction&>(*object).Evaluate(3.0, 5.0);
        }
        return 0;
    }
};

void ExpectSharedInstancesIntact()
{
    EXPECT_EQ(CIdentityFunction::GetInstance()->Evaluate(3.0), 3.0);
    EXPECT_EQ(CAverageFunction::GetInstance()->Evaluate(3.0, 5.0), 4.0);
    EXPECT_EQ(CSquare::GetInstance()->Evaluate(3.0), 9.0);
    CConstantsIf zeroHolder;
    EXPECT_EQ(zeroHolder.GetCondition()->GetValue(), 0.0);
}

struct EmptyRow {
    const char* name;
    const char* classId;
    EFace face;
    double value;           // before and after the read
    bool completeResult;    // reading a complete stream without any member
    bool incrementalResult; // reading an incremental one
};

// Reading nothing: a complete stream resets to the defaults and reports failure, an incremental one
// keeps everything and reports success (the constant composition reports a missing member anyway).
TEST(CompositeReadTableTest, EmptyStreams)
{
    const EmptyRow rows[] = {
        {"CFunctionProxy", "{709DCE8B-8C2B-44c4-AF00-EF02D7F53121}", kFunction, 3.0, false, true},
        {"CFunctionsCombination", "{FA439331-DF20-4e00-8922-1FEEE83F9B39}", kFunction, 3.0, false, true},
        {"CFunctionsComposition", "{C6B18AB7-10C4-46c3-975E-91255060ECA9}", kFunction, 3.0, false, true},
        {"TFunctionsOperation<Sum>", "{B8280134-87FF-44ae-809E-1B645160B214}", kFunction, 0.0, false, true},
        {"CFunctionsIf", "{73BD765D-A0CB-4069-8B58-A08ABA3A88F7}", kFunction, 3.0, false, true},
        {"CFunctionMTRefCountProxy", "{3E3CADA2-B8CD-4360-AF31-5DD582AC4DF4}", kFunction, 0.0, false, true},
        {"CConstantFunction", "{72E2E475-5248-41cb-BBE2-9E1F1E4BAF30}", kFunction, 0.0, false, true},
        {"CConstant", "{8794ACBA-1CC8-4ab8-902F-3A2C352E66CE}", kConstant, 0.0, false, true},
        {"CConstantComposition", "{83F37E7C-0ABF-4083-9F35-DD6310CC0951}", kConstant, 0.0, false, false},
        {"CConstantsCombination", "{5145420A-1DCF-449e-8AC4-0006CF96D0F2}", kConstant, 0.0, false, true},
        {"CConstantsIf", "{549EE09F-9F56-4242-88D7-AE4A6F915E8B}", kConstant, 0.0, false, true},
        {"CConstantBinaryFunction", "{D21815E0-885C-4996-B493-90E08E953055}", kBinary, 0.0, false, true},
        {"CBinaryFunctionProxy", "{3F409A8F-20F5-4531-80DA-99441215C125}", kBinary, 4.0, false, true},
        {"CBinaryFunctionsCombination", "{A8FBFEF4-0FFE-41a6-83AC-D8B94B84AABF}", kBinary, 4.0, false, true},
        {"CBinaryFunctionComposition", "{D9BEEC6F-C530-46c7-A19C-FF009E5E2C26}", kBinary, 4.0, false, true},
        {"CBinaryFunctionsIf", "{3CBEA486-8961-436A-8448-1A70D5E80E37}", kBinary, 4.0, false, true},
    };
    CMemDataObject empty;
    for (const EmptyRow& row : rows) {
        for (bool incremental : {false, true}) {
            CObject made = CObject::Create(row.classId, row.face);
            ASSERT_NE(made.object, nullptr) << row.name;
            EXPECT_EQ(made.Value(), row.value) << row.name;
            const bool result = incremental ? made.object->DeSerialize(CIncrementalView(empty)) : made.object->DeSerialize(empty);
            EXPECT_EQ(result, incremental ? row.incrementalResult : row.completeResult)
                << row.name << (incremental ? " incremental" : " complete");
            EXPECT_EQ(made.Value(), row.value) << row.name;
            made.object.reset();
            ExpectSharedInstancesIntact();
        }
    }
}

struct UpdateRow {
    const char* name;
    const char* classId;
    EFace face;
    const char* key; // the one member stored
    std::function<const Serialization::ITypeSerializable*()> member;
    double value; // after the read, both kinds of stream
    bool completeResult;
    bool incrementalResult;
};

// Reading one member only: the others take their defaults (complete stream) or are kept as owned
// copies of the borrowed shared instances (incremental stream).
TEST(CompositeReadTableTest, OneMemberStored)
{
    static const CConstant four(4.0);
    auto square = [] { return static_cast<const Serialization::ITypeSerializable*>(CSquare::GetInstance()); };
    auto sum = [] { return static_cast<const Serialization::ITypeSerializable*>(CSum::GetInstance()); };
    auto constant = [] { return static_cast<const Serialization::ITypeSerializable*>(&four); };
    const UpdateRow rows[] = {
        {"CFunctionProxy", "{709DCE8B-8C2B-44c4-AF00-EF02D7F53121}", kFunction, "value", square, 9.0, true, true},
        {"CFunctionsCombination", "{FA439331-DF20-4e00-8922-1FEEE83F9B39}", kFunction, "func1", square, 6.0, false, true},
        {"CFunctionsIf", "{73BD765D-A0CB-4069-8B58-A08ABA3A88F7}", kFunction, "func2", square, 9.0, false, true},
        {"CConstantComposition", "{83F37E7C-0ABF-4083-9F35-DD6310CC0951}", kConstant, "constFunction", constant, 4.0, false,
         false},
        {"CConstantsCombination", "{5145420A-1DCF-449e-8AC4-0006CF96D0F2}", kConstant, "func1", constant, 2.0, false, true},
        {"CConstantsIf", "{549EE09F-9F56-4242-88D7-AE4A6F915E8B}", kConstant, "func3", constant, 4.0, false, true},
        {"CBinaryFunctionProxy", "{3F409A8F-20F5-4531-80DA-99441215C125}", kBinary, "value", sum, 8.0, true, true},
        {"CBinaryFunctionsCombination", "{A8FBFEF4-0FFE-41a6-83AC-D8B94B84AABF}", kBinary, "func1", sum, 6.0, false, true},
        {"CBinaryFunctionComposition", "{D9BEEC6F-C530-46c7-A19C-FF009E5E2C26}", kBinary, "function", square, 16.0, false, true},
        {"CBinaryFunctionsIf", "{3CBEA486-8961-436A-8448-1A70D5E80E37}", kBinary, "func2", sum, 8.0, false, true},
    };
    for (const UpdateRow& row : rows) {
        CMemDataObject store;
        MathTest::WriteRecord(store, row.key, row.member());
        for (bool incremental : {false, true}) {
            CObject made = CObject::Create(row.classId, row.face);
            ASSERT_NE(made.object, nullptr) << row.name;
            const bool result = incremental ? made.object->DeSerialize(CIncrementalView(store)) : made.object->DeSerialize(store);
            EXPECT_EQ(result, incremental ? row.incrementalResult : row.completeResult)
                << row.name << (incremental ? " incremental" : " complete");
            EXPECT_EQ(made.Value(), row.value) << row.name << (incremental ? " incremental" : " complete");
            // The object now owns everything it holds: destroying it leaves the shared instances.
            made.object.reset();
            ExpectSharedInstancesIntact();
        }
    }
}

} // namespace
} // namespace Vesk::Math
