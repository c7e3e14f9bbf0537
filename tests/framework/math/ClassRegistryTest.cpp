#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "framework/core/runtime/CObjectsFactory.h"
#include "framework/core/runtime/TObjectFactory.h"
#include "framework/math/IBinaryFunction.h"
#include "framework/math/IConstant.h"
#include "framework/math/IFunction.h"
#include "framework/math/TBinaryFunction.h"
#include "framework/math/TFunction.h"

#include "tests/support/math/MathTestSupport.h"

namespace Vesk::Math {
namespace {

enum EInterface { kConstant, kFunction, kBinary };

const char* const kInterfaceIds[] = {
    "{EAD44198-7EE3-4880-BC12-476597EF40AA}",
    "{EC7456EE-AA8C-421c-B49E-3E5CA6519665}",
    "{C3FE0CFA-7AAC-413b-B803-A9B885B86EE1}",
};

struct ClassRow {
    const char* name;
    const char* classId;
    EInterface face;
};

// Every class of the function objects with its identifier and interface, as documented.
const ClassRow kClasses[] = {
    {"CConstant", "{8794ACBA-1CC8-4ab8-902F-3A2C352E66CE}", kConstant},
    {"CConstantBinaryFunction", "{D21815E0-885C-4996-B493-90E08E953055}", kBinary},
    {"CConstantComposition", "{83F37E7C-0ABF-4083-9F35-DD6310CC0951}", kConstant},
    {"CConstantFunction", "{72E2E475-5248-41cb-BBE2-9E1F1E4BAF30}", kFunction},
    {"CConstantsCombination", "{5145420A-1DCF-449e-8AC4-0006CF96D0F2}", kConstant},
    {"TBinaryFunction<Average>", "{9038848C-7E52-4f6e-AE4A-ED90434DA85A}", kBinary},
    {"TBinaryFunction<Max>", "{B48E24EF-CB0D-4bc6-B55E-370474A89CE7}", kBinary},
    {"TBinaryFunction<Min>", "{95C6E20A-3D3C-4087-AE9E-33900A0BE55C}", kBinary},
    {"TBinaryFunction<Sum>", "{A5E6BA89-DBC5-4659-BCAB-6CAD11C0FDB3}", kBinary},
    {"TBinaryFunction<Difference>", "{B32E9916-D75D-4a9f-B240-C07B49A87E16}", kBinary},
    {"TBinaryFunction<Product>", "{6CD1764A-CCA1-4872-B522-E5D286388A08}", kBinary},
    {"TBinaryFunction<Power>", "{F9BD87B6-6B43-4678-BF35-84EB34DC47C2}", kBinary},
    {"TBinaryFunction<Division>", "{B5669294-5F80-4c67-B405-5D4B61363532}", kBinary},
    {"TBinaryFunction<Module>", "{5300A115-1DD0-4694-B21A-6D6E1232AF8A}", kBinary},
    {"TBinaryFunction<Distance>", "{9704DD1D-629D-45ea-AB62-D54657D47EC9}", kBinary},
    {"TBinaryFunction<Equality>", "{63B8D979-D152-438a-87B6-B48231AA2B6E}", kBinary},
    {"TBinaryFunction<NotEqual>", "{BA4B3571-18B4-41af-90BE-C43889CFB186}", kBinary},
    {"TBinaryFunction<LowerThan>", "{A8DC6D2E-36B4-4c13-859A-A79594E40ABA}", kBinary},
    {"TBinaryFunction<LowerThanEqual>", "{AEE0F237-8EEC-43fc-B440-EFA3DC05AA2E}", kBinary},
    {"TBinaryFunction<GreaterThan>", "{7C4EE5B2-03D0-4d5c-A040-35E565535C0A}", kBinary},
    {"TBinaryFunction<GreaterThanEqual>", "{1840E00F-B2A7-46e7-B48B-79ECC2E61AEA}", kBinary},
    {"TBinaryFunction<And>", "{CB069C1A-0CF5-46e2-B43F-E0DDDCDC739F}", kBinary},
    {"TBinaryFunction<Or>", "{31547569-62DE-4f2d-817B-E272ACD7E188}", kBinary},
    {"TBinaryFunction<Modulo>", "{531FD5C1-F795-41af-8E20-BB3B4C1DAEA4}", kBinary},
    {"TBinaryFunction<X>", "{665E9CCB-3130-40d1-A010-CF45501EF826}", kBinary},
    {"TBinaryFunction<Y>", "{5B8476AC-CC3B-4cd5-9F3B-3AB71CE7E2D0}", kBinary},
    {"TBinaryFunction<BitValue>", "{4DBEFED1-6F7A-4A1A-9611-87AC7CB54F66}", kBinary},
    {"CFunctionMTRefCountProxy", "{3E3CADA2-B8CD-4360-AF31-5DD582AC4DF4}", kFunction},
    {"CBinaryFunctionComposition", "{D9BEEC6F-C530-46c7-A19C-FF009E5E2C26}", kBinary},
    {"CBinaryFunctionProxy", "{3F409A8F-20F5-4531-80DA-99441215C125}", kBinary},
    {"CBinaryFunctionsCombination", "{A8FBFEF4-0FFE-41a6-83AC-D8B94B84AABF}", kBinary},
    {"TFunction<Identity>", "{83A9F6B1-2360-44f2-9EA2-C0A75A47A554}", kFunction},
    {"TFunction<Negate>", "{69196412-EAD8-45aa-B0F6-BD128B2E5E8E}", kFunction},
    {"TFunction<Square>", "{F31A0DDB-1670-420a-AA0B-4AED41271DBC}", kFunction},
    {"TFunction<SquareRoot>", "{9BA5267D-D300-4315-8C25-BDF46423F139}", kFunction},
    {"TFunction<SignedSquare>", "{9753A270-3E4D-48B8-AA98-37483A960268}", kFunction},
    {"TFunction<SignedSquareRoot>", "{44A1E876-9610-4AF3-8684-D90A779E2E7B}", kFunction},
    {"TFunction<NormSymSquare>", "{A5C847A7-CAE4-4950-AE75-F03245ACDAD9}", kFunction},
    {"TFunction<NormSymSquareRoot>", "{4C6119FA-911C-4C11-80D8-9BA9BBE844DA}", kFunction},
    {"TFunction<Exp>", "{40211AEA-B310-4254-BE94-B7E5B99CE707}", kFunction},
    {"TFunction<Log>", "{7367BBAB-A156-48b9-A512-4F1912C56839}", kFunction},
    {"TFunction<NormExp>", "{FB1F81BF-F8E7-40ba-8EBE-403988A2E994}", kFunction},
    {"TFunction<NormLog>", "{94E073D9-BACD-49be-B08C-A70980F5E84E}", kFunction},
    {"TFunction<NormExp1>", "{8D0E0F88-5C79-4f48-AD24-1C6BE1A8904B}", kFunction},
    {"TFunction<NormLog1>", "{10DF14BD-357A-4458-905B-369AD2FD8B21}", kFunction},
    {"TFunction<NormExp2>", "{47C095AC-4502-4b60-97D3-B3D3F3A7A87A}", kFunction},
    {"TFunction<NormLog2>", "{716AB1B3-FEA8-4dec-B3EA-99B1CCDF852D}", kFunction},
    {"TFunction<NormExp3>", "{F9CA1474-22AE-400b-AFC8-D9A077738A81}", kFunction},
    {"TFunction<NormLog3>", "{7F4CF089-3DF2-40e4-83F3-736603B40160}", kFunction},
    {"TFunction<TodB>", "{9C5BC273-DBD2-4900-B2C7-BAA8A4284487}", kFunction},
    {"TFunction<FromdB>", "{18C4A2D7-BD79-486a-B12E-B21F32FBBF0F}", kFunction},
    {"TFunction<Not>", "{F6D3F1CB-9FC7-414e-A0EF-A5D60928AC52}", kFunction},
    {"TFunction<Cos>", "{8D84EA0E-1D78-4169-96A2-A6C37A8ACD46}", kFunction},
    {"TFunction<Sin>", "{50F1B4E0-13CD-42b1-AD49-4D63F0CF2432}", kFunction},
    {"TFunction<Tan>", "{4E0F4888-B561-4e5a-9563-315B667D1E18}", kFunction},
    {"TFunction<Cosh>", "{83C7C189-D7BB-4b92-899F-892D82545E44}", kFunction},
    {"TFunction<Sinh>", "{07429AE8-D018-4df8-B2F3-C9534773818F}", kFunction},
    {"TFunction<Tanh>", "{37350F24-0D6A-43ac-BAF2-EC78838DA237}", kFunction},
    {"TFunction<Floor>", "{D40F8690-718C-4618-8C0F-0557C0DE4093}", kFunction},
    {"TFunction<Ceil>", "{BC7532AE-67AC-4498-9173-B49FBADBBCD8}", kFunction},
    {"TFunction<Round>", "{D5FB4F0A-614D-422e-877F-87FB9894ADCB}", kFunction},
    {"TFunction<Abs>", "{7D162F87-5903-4052-9DE6-1A40211A5812}", kFunction},
    {"CFunctionProxy", "{709DCE8B-8C2B-44c4-AF00-EF02D7F53121}", kFunction},
    {"CFunctionsCombination", "{FA439331-DF20-4e00-8922-1FEEE83F9B39}", kFunction},
    {"CFunctionsComposition", "{C6B18AB7-10C4-46c3-975E-91255060ECA9}", kFunction},
    {"TFunctionsOperation<Difference>", "{F95377FF-6828-4a2d-8CB9-2A63C47EA65D}", kFunction},
    {"TFunctionsOperation<Product>", "{3D5E106B-C306-476c-8817-24E755168A5C}", kFunction},
    {"TFunctionsOperation<Division>", "{41B8F3B2-540C-4c85-B874-FFA435C71129}", kFunction},
    {"TFunctionsOperation<Sum>", "{B8280134-87FF-44ae-809E-1B645160B214}", kFunction},
    {"CConstantsIf", "{549EE09F-9F56-4242-88D7-AE4A6F915E8B}", kConstant},
    {"CFunctionsIf", "{73BD765D-A0CB-4069-8B58-A08ABA3A88F7}", kFunction},
    {"CBinaryFunctionsIf", "{3CBEA486-8961-436A-8448-1A70D5E80E37}", kBinary},
};

TEST(MathClassRegistryTest, InterfaceIdentifiers)
{
    EXPECT_STREQ(IConstant::InterfaceId, kInterfaceIds[kConstant]);
    EXPECT_STREQ(IFunction::InterfaceId, kInterfaceIds[kFunction]);
    EXPECT_STREQ(IBinaryFunction::InterfaceId, kInterfaceIds[kBinary]);
}

template <class I>
void CheckRoundTrip(const ClassRow& row)
{
    std::unique_ptr<I> object(static_cast<I*>(Runtime::CreateObject(row.classId, kInterfaceIds[row.face])));
    ASSERT_NE(object, nullptr) << row.name;
    EXPECT_STREQ(object->GetTypeId(), row.classId) << row.name;
    std::unique_ptr<I> read = MathTest::RoundTrip<I>(*object);
    ASSERT_NE(read, nullptr) << row.name;
    EXPECT_NE(read.get(), object.get());
    EXPECT_STREQ(read->GetTypeId(), row.classId) << row.name;
    MathTest::ExpectSameEvaluations(*object, *read);
    std::unique_ptr<I> clone(object->Clone());
    EXPECT_STREQ(clone->GetTypeId(), row.classId) << row.name;
    MathTest::ExpectSameEvaluations(*object, *clone);
}

// Each class is created only for its own interface, reports its identifier and survives a trip
// through the memory data object's byte block and the class registry.
TEST(MathClassRegistryTest, EveryClassIsCreatedForItsOwnInterfaceOnly)
{
    EXPECT_EQ(sizeof(kClasses) / sizeof(kClasses[0]), 72u);
    for (const ClassRow& row : kClasses) {
        for (int face = kConstant; face <= kBinary; ++face) {
            if (face == row.face)
                continue;
            EXPECT_FALSE(Runtime::IsClassRegistered(row.classId, kInterfaceIds[face])) << row.name;
            EXPECT_EQ(Runtime::CreateObject(row.classId, kInterfaceIds[face]), nullptr) << row.name;
        }
        EXPECT_TRUE(Runtime::IsClassRegistered(row.classId, kInterfaceIds[row.face])) << row.name;
        switch (row.face) {
        case kConstant: CheckRoundTrip<IConstant>(row); break;
        case kFunction: CheckRoundTrip<IFunction>(row); break;
        case kBinary: CheckRoundTrip<IBinaryFunction>(row); break;
        }
    }
}

TEST(MathClassRegistryTest, FactoryAnswersOnlyItsOwnPair)
{
    using CSquare = TFunction<&FunctionsLibrary::Square>;
    auto& factory = Runtime::TObjectFactory<CSquare, IFunction>::GetInstance();
    EXPECT_EQ(factory.Create(CSquare::ClassId, IConstant::InterfaceId), nullptr);
    EXPECT_EQ(factory.Create(CSquare::ClassId, IBinaryFunction::InterfaceId), nullptr);
    EXPECT_EQ(factory.Create(CAverageFunction::ClassId, IFunction::InterfaceId), nullptr);
    void* object = factory.Create(CSquare::ClassId, IFunction::InterfaceId);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(static_cast<IFunction*>(object)->Evaluate(3.0), 9.0);
    EXPECT_FALSE(factory.Destroy(IConstant::InterfaceId, object));
    EXPECT_TRUE(factory.Destroy(IFunction::InterfaceId, object));
    EXPECT_TRUE(CSquare::Registered);
}

TEST(MathClassRegistryTest, SharedInstances)
{
    using CSin = TFunction<&FunctionsLibrary::Sin>;
    const IFunction* shared = CSin::GetInstance();
    EXPECT_EQ(shared, CSin::GetInstance());
    std::unique_ptr<IFunction> clone(shared->Clone());
    EXPECT_NE(clone.get(), shared);
    EXPECT_STREQ(clone->GetTypeId(), shared->GetTypeId());

    const IBinaryFunction* x = TBinaryFunction<&FunctionsLibrary::X>::GetInstance();
    EXPECT_EQ(x, TBinaryFunction<&FunctionsLibrary::X>::GetInstance());
    EXPECT_EQ(x->Evaluate(4.0, 5.0), 4.0);
    EXPECT_EQ(TBinaryFunction<&FunctionsLibrary::Y>::GetInstance()->Evaluate(4.0, 5.0), 5.0);
    EXPECT_EQ(TBinaryFunction<&FunctionsLibrary::Difference>::GetInstance()->Evaluate(4.0, 5.0), -1.0);
    EXPECT_EQ(TBinaryFunction<&FunctionsLibrary::Division>::GetInstance()->Evaluate(4.0, 5.0), 0.8);
    EXPECT_EQ(TBinaryFunction<&FunctionsLibrary::Power>::GetInstance()->Evaluate(2.0, 3.0), 8.0);
    EXPECT_EQ(TBinaryFunction<&FunctionsLibrary::Modulo>::GetInstance()->Evaluate(7.0, 4.0), 3.0);

    // The members without a shared instance.
    EXPECT_FALSE(TFunction<&FunctionsLibrary::SignedSquare>::HasSharedInstance);
    EXPECT_FALSE(TFunction<&FunctionsLibrary::SignedSquareRoot>::HasSharedInstance);
    EXPECT_FALSE(TFunction<&FunctionsLibrary::FromdB>::HasSharedInstance);
    EXPECT_FALSE(TBinaryFunction<&FunctionsLibrary::Module>::HasSharedInstance);
    EXPECT_FALSE(TBinaryFunction<&FunctionsLibrary::Distance>::HasSharedInstance);
    EXPECT_TRUE(TFunction<&FunctionsLibrary::Abs>::HasSharedInstance);
}

// Stateless members read from any record, even one without content, incremental or not.
TEST(MathClassRegistryTest, StatelessMembersReadFromEmptyStreams)
{
    Serialization::CMemDataObject empty;
    std::unique_ptr<IFunction> unary(TFunction<&FunctionsLibrary::Exp>::GetInstance()->Clone());
    std::unique_ptr<IBinaryFunction> binary(TBinaryFunction<&FunctionsLibrary::Module>().Clone());
    EXPECT_TRUE(unary->DeSerialize(empty));
    EXPECT_TRUE(binary->DeSerialize(empty));
    EXPECT_TRUE(unary->DeSerialize(MathTest::CIncrementalView(empty)));
    EXPECT_TRUE(binary->DeSerialize(MathTest::CIncrementalView(empty)));
    Serialization::CMemDataObject written;
    EXPECT_TRUE(unary->Serialize(written));
    EXPECT_EQ(written.GetCount(), 0u);
}

} // namespace
} // namespace Vesk::Math

#include "framework/core/serialization/CXmlDataObject.h"
#include "framework/math/CFunctionsCombination.h"
#include "framework/math/CFunctionsComposition.h"

namespace Vesk::Math {
namespace {

// Presets store curves in XML: a nested composite survives the text form as well.
TEST(MathClassRegistryTest, NestedCompositeSurvivesTheXmlForm)
{
    CFunctionsComposition composition(2, 1);
    composition.SetAt(0, new CFunctionsCombination(new TFunction<&FunctionsLibrary::Sin>(), new CIdentityFunction(),
                                                   new TBinaryFunction<&FunctionsLibrary::Product>(), true));
    composition.SetAt(1, new TFunction<&FunctionsLibrary::Negate>());
    Serialization::CXmlDataObject document;
    MathTest::WriteRecord(document, "curve", &composition);
    char* text = nullptr;
    ASSERT_TRUE(document.SaveToText(text));
    Serialization::CXmlDataObject loaded;
    ASSERT_TRUE(loaded.LoadFromText(text));
    delete[] text;
    IFunction* read = nullptr;
    Serialization::TRuntimeDeSerializer<IFunction> reader(&read);
    ASSERT_TRUE(loaded.ReadObject("curve", reader));
    std::unique_ptr<IFunction> owned(read);
    MathTest::ExpectSameEvaluations(composition, *owned);
}

} // namespace
} // namespace Vesk::Math
