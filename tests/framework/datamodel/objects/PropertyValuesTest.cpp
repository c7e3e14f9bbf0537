// Custom property values: factories, equality, shared function holders and their stream form.
#include <gtest/gtest.h>

#include <memory>

#include "framework/core/runtime/CObjectsFactory.h"
#include "framework/core/runtime/TObjectFactory.h"
#include "framework/core/serialization/CMemDataObject.h"
#include "framework/datamodel/objects/CConstantToCaptureParamAdapter.h"
#include "framework/datamodel/objects/CEmptyDynamicPropertyValue.h"
#include "framework/datamodel/objects/GenericPropertyValueWrapper.h"
#include "framework/math/CConstant.h"
#include "framework/math/CConstantBinaryFunction.h"
#include "framework/math/CConstantFunction.h"

namespace {

using namespace Vesk;
using namespace Vesk::DataModel::Objects;

TEST(PropertyValuesTest, FactoriesAreRegistered)
{
    for (const char* id :
         {CEmptyDynamicPropertyValue::ClassId, CFunctionPropertyValue::ClassId, CBinaryFunctionPropertyValue::ClassId}) {
        std::unique_ptr<IDynamicPropertyValue> value(
            static_cast<IDynamicPropertyValue*>(Runtime::CreateObject(id, IDynamicPropertyValue::InterfaceId)));
        ASSERT_NE(value, nullptr) << id;
        EXPECT_STREQ(value->GetTypeId(), id);
        EXPECT_EQ(Runtime::CreateObject(id, Math::IFunction::InterfaceId), nullptr);
    }
    auto& factory = Runtime::TObjectFactory<CEmptyDynamicPropertyValue, IDynamicPropertyValue>::GetInstance();
    EXPECT_TRUE(factory.Destroy(IDynamicPropertyValue::InterfaceId, nullptr));
    EXPECT_FALSE(factory.Destroy(Math::IFunction::InterfaceId, nullptr));
}

TEST(PropertyValuesTest, EqualityAndSharedHolders)
{
    CEmptyDynamicPropertyValue empty1, empty2;
    EXPECT_TRUE(empty1.Equals(empty2));
    Math::CConstantFunction f(3);
    auto* wrapper = new CFunctionPropertyValue(f);
    EXPECT_FALSE(empty1.Equals(*wrapper));
    EXPECT_FALSE(wrapper->Equals(empty1));
    std::unique_ptr<IDynamicPropertyValue> clone(wrapper->Clone());
    EXPECT_TRUE(clone->Equals(*wrapper));
    EXPECT_FALSE(CFunctionPropertyValue(f).Equals(*wrapper)); // identical but separate
    EXPECT_EQ(wrapper->QueryInterfaceConst(Math::IBinaryFunction::InterfaceId), nullptr);
    EXPECT_EQ(wrapper->QueryInterfaceConst(nullptr), nullptr);
    delete wrapper;
    auto* function = static_cast<const Math::IFunction*>(clone->QueryInterfaceConst(Math::IFunction::InterfaceId));
    ASSERT_NE(function, nullptr);
    EXPECT_EQ(function->Evaluate(0), 3); // alive after the first wrapper went
}

TEST(PropertyValuesTest, StreamRoundTrip)
{
    Math::CConstantFunction f(4);
    CFunctionPropertyValue value(f);
    CFunctionPropertyValue clone(value);
    Serialization::CMemDataObject stream;
    ASSERT_TRUE(value.Serialize(stream));
    CFunctionPropertyValue read;
    ASSERT_TRUE(read.DeSerialize(stream));
    ASSERT_NE(read.GetFunction(), nullptr);
    EXPECT_EQ(read.GetFunction()->Evaluate(1), 4);

    // Reading another function into a clone separates it from its source.
    Math::CConstantFunction g(5);
    Serialization::CMemDataObject other;
    ASSERT_TRUE(CFunctionPropertyValue(g).Serialize(other));
    ASSERT_TRUE(clone.DeSerialize(other));
    EXPECT_FALSE(clone.Equals(value));
    EXPECT_EQ(clone.GetFunction()->Evaluate(0), 5);

    // No function: "isNull" true, read back as no function.
    CBinaryFunctionPropertyValue none;
    Serialization::CMemDataObject empty;
    ASSERT_TRUE(none.Serialize(empty));
    CBinaryFunctionPropertyValue back(Math::CConstantBinaryFunction(1));
    EXPECT_TRUE(back.DeSerialize(empty));
    EXPECT_EQ(back.GetFunction(), nullptr);
}

TEST(ConstantAdapterTest, ShowsTheConstantAsAParameter)
{
    CConstantToCaptureParamAdapter adapter(new Math::CConstant(1.0 / 3.0), true);
    EXPECT_EQ(adapter.GetValue(), 1.0 / 3.0);
    std::unique_ptr<char[]> text(adapter.GetValueText());
    EXPECT_STREQ(text.get(), "0.33");
    EXPECT_FALSE(adapter.IsCapturing());
    CConstantToCaptureParamAdapter zero;
    EXPECT_EQ(zero.GetValue(), 0);
    Math::CConstant kept(2);
    {
        CConstantToCaptureParamAdapter borrowed(&kept, false);
        EXPECT_EQ(borrowed.GetValue(), 2);
    }
    EXPECT_EQ(kept.GetValue(), 2);
}

} // namespace
